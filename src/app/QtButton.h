// A push button: a QPushButton, whose clicked signal is its event.
#pragma once

#include "app/QtControl.h"
#include "form/Button.h"

#include <QPushButton>

namespace tarvel {

class QtButton : public QtControl<QPushButton, Button> {
  public:
    using QtControl::QtControl;

    std::u16string Caption() const override { return text().toStdU16String(); }
};

} // namespace tarvel
