// A multi-line EDIT with word wrap. Its change event is every change of its
// text, the program's included; its displayed lines are the control's own
// (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH), read as tarvel.exe reads
// its hidden box. Tab and Escape belong to the window, not to the box.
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
};

} // namespace tarvel
