// A check box (a Win32 BUTTON with BS_AUTOCHECKBOX). Its click event is
// raised by every change of its state, the program's included, as a VCL
// check box raises OnClick; a state set to what it is raises nothing.
#pragma once

#include "form/Control.h"

namespace tarvel {

class CheckBox : public Control {
  public:
    virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
};

} // namespace tarvel
