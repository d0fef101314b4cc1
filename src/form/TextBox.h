// A single-line edit box (a Win32 EDIT). Its modified flag is set only by
// the user's typing (EM_GETMODIFY); text the program puts in clears it.
#pragma once

#include "form/Control.h"

#include <string>
#include <string_view>

namespace tarvel {

class TextBox : public Control {
  public:
    virtual std::u16string Text() const = 0;
    // The program's text: clears the modified flag and raises the box's
    // change event; a box that already shows `text` is left alone, its flag
    // and event included.
    virtual void SetText(std::u16string_view text) = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool modified) = 0;
};

} // namespace tarvel
