// A single-line EDIT. Its modified flag is the control's own
// (EM_GETMODIFY): typing sets it, the program's text clears it. Text put in
// by a paste or EM_REPLACESEL keeps only what comes before its first line
// break, as a single-line box of the system does, so a value never holds a
// line break that would break the INI files it is written to.
#pragma once

#include "app_win32/Win32Control.h"
#include "form/TextBox.h"

namespace tarvel {

class Win32TextBox : public Win32Control<TextBox> {
  public:
    explicit Win32TextBox(HWND handle);

    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    bool Modified() const override;
    void SetModified(bool modified) override;

    void Notify(WORD code) override;

  private:
    static LRESULT CALLBACK Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC Original = nullptr;
    // The program is setting the text: the control's own change
    // notification is not the event, which is raised once afterwards.
    bool Setting = false;
};

} // namespace tarvel
