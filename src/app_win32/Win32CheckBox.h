// A BUTTON with BS_AUTOCHECKBOX. Its click event is every change of its
// state: the user's click (BN_CLICKED) and the program's tick alike, as a
// VCL check box raises OnClick; setting the state it has raises nothing.
#pragma once

#include "app_win32/Win32Control.h"
#include "form/CheckBox.h"

namespace tarvel {

class Win32CheckBox : public Win32Control<CheckBox> {
  public:
    using Win32Control::Win32Control;

    bool Checked() const override { return SendMessageW(Handle, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    void SetChecked(bool checked) override {
        if (checked == Checked())
            return;
        SendMessageW(Handle, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        Raise();
    }

    void Notify(WORD code) override {
        if (code == BN_CLICKED)
            Raise();
    }
};

} // namespace tarvel
