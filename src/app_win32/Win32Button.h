// A push BUTTON; its event is the click (BN_CLICKED).
#pragma once

#include "app_win32/WideText.h"
#include "app_win32/Win32Control.h"
#include "form/Button.h"

namespace tarvel {

class Win32Button : public Win32Control<Button> {
  public:
    using Win32Control::Win32Control;

    std::u16string Caption() const override { return WindowText(Handle); }

    void Notify(WORD code) override {
        if (code == BN_CLICKED)
            Raise();
    }
};

} // namespace tarvel
