// What a single-line edit box of the platform's own does with a line break
// the user puts in (a paste, a drop, an input method's text): it keeps the
// inserted text up to its first line break, and the rest of the box as it
// was. A value in the box therefore never holds a line break, which would
// break the INI files the value is written to.
#pragma once

#include <QValidator>

class QLineEdit;

namespace tarvel {

class SingleLineValidator : public QValidator {
  public:
    // Takes the box's current text as the text before the next change.
    explicit SingleLineValidator(QLineEdit* box);

    // Every text is acceptable once the inserted part has been cut.
    State validate(QString& input, int& pos) const override;

  private:
    // The text the box held before the change being validated.
    mutable QString Previous;
};

} // namespace tarvel
