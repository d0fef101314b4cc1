// A push button (a Win32 BUTTON); its event is the click.
#pragma once

#include "form/Control.h"

#include <string>

namespace tarvel {

class Button : public Control {
  public:
    virtual std::u16string Caption() const = 0;
};

} // namespace tarvel
