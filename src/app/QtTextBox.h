// A single-line edit box: a QLineEdit whose modified flag is Qt's own
// (typing sets it, setText clears it), with no length limit and no line
// breaks.
#pragma once

#include "app/QtControl.h"
#include "form/TextBox.h"

#include <QLineEdit>

namespace tarvel {

class QtTextBox : public QtControl<QLineEdit, TextBox> {
  public:
    explicit QtTextBox(QWidget* parent);

    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    bool Modified() const override { return isModified(); }
    void SetModified(bool modified) override { setModified(modified); }
};

} // namespace tarvel
