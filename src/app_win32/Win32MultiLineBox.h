// A multi-line EDIT with word wrap. Its change event is every change of its
// text, the program's included; its displayed lines are the control's own
// (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH), read as tarvel.exe reads
// its hidden box. Tab and Escape belong to the window, not to the box.
// The control's text ends at a NUL: one the program puts in is shown as
// U+FFFD, as tarvel.exe lays it out, and given back while the user has not
// changed the text, so that loading and saving a project loses nothing.
#pragma once

#include "app_win32/Win32Control.h"
#include "form/MultiLineBox.h"

namespace tarvel {

class Win32MultiLineBox : public Win32Control<MultiLineBox> {
  public:
    explicit Win32MultiLineBox(HWND handle);

    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    DisplayedText DisplayedLines() override;

    void Notify(WORD code) override;

  private:
    static LRESULT CALLBACK Subclassed(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC Original = nullptr;
    bool Setting = false;
    // The program's last text holding a NUL, and the text shown for it.
    std::u16string Given;
    std::u16string Shown;
};

} // namespace tarvel
