// A multi-line box (a Win32 EDIT with ES_MULTILINE). Its change event is
// raised by every change of its text, the program's included.
#pragma once

#include "form/Control.h"
#include "form/DisplayedText.h"

#include <string>
#include <string_view>

namespace tarvel {

class MultiLineBox : public Control {
  public:
    // The paragraphs joined with CR LF, none after the last.
    virtual std::u16string Text() const = 0;
    // Every line break (CR LF, lone CR, lone LF) starts a paragraph; every
    // other unit is kept. A box that already shows `text` is left alone.
    virtual void SetText(std::u16string_view text) = 0;
    // The lines as the box shows them at its current width
    // (EM_GETLINECOUNT, EM_LINEINDEX, EM_LINELENGTH).
    virtual DisplayedText DisplayedLines() = 0;
};

} // namespace tarvel
