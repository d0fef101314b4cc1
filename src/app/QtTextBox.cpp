#include "app/QtTextBox.h"

#include "app/ControlText.h"
#include "app/SingleLineValidator.h"

#include <limits>

namespace tarvel {

QtTextBox::QtTextBox(QWidget* parent) : QtControl(parent) {
    // A value of any length stays whole; Qt's default maximum would cut a
    // loaded value short without a word.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new SingleLineValidator(this));
}

std::u16string QtTextBox::Text() const {
    return EditText(this);
}

void QtTextBox::SetText(std::u16string_view text) {
    SetEditText(this, text);
}

} // namespace tarvel
