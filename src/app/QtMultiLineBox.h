// A multi-line box: a QPlainTextEdit whose textChanged signal is every
// change of its text, the program's included. Tab leaves it as it leaves
// every other control.
#pragma once

#include "app/QtControl.h"
#include "form/MultiLineBox.h"

#include <QPlainTextEdit>

namespace tarvel {

class QtMultiLineBox : public QtControl<QPlainTextEdit, MultiLineBox> {
  public:
    QtMultiLineBox(QWidget* parent, bool readOnly, bool greyText, bool verticalScrollBar);

    std::u16string Text() const override;
    void SetText(std::u16string_view text) override;
    DisplayedText DisplayedLines() override;
};

} // namespace tarvel
