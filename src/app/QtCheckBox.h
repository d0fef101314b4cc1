// A check box: a QCheckBox, whose toggled signal is every change of state,
// the program's included.
#pragma once

#include "app/QtControl.h"
#include "form/CheckBox.h"

#include <QCheckBox>

namespace tarvel {

class QtCheckBox : public QtControl<QCheckBox, CheckBox> {
  public:
    using QtControl::QtControl;

    bool Checked() const override { return isChecked(); }
    void SetChecked(bool checked) override { setChecked(checked); }
};

} // namespace tarvel
