// A label (a Win32 STATIC), also one that acts as a link: blue text, hand
// cursor, and a click event.
#pragma once

#include "form/Control.h"

#include <string>
#include <string_view>

namespace tarvel {

class Label : public Control {
  public:
    virtual std::u16string Caption() const = 0;
    virtual void SetCaption(std::u16string_view caption) = 0;
};

} // namespace tarvel
