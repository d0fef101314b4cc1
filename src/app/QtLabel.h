// A label: a QLabel showing its caption as plain text.
#pragma once

#include "app/QtControl.h"
#include "form/Label.h"

#include <QLabel>

namespace tarvel {

class QtLabel : public QtControl<QLabel, Label> {
  public:
    explicit QtLabel(QWidget* parent);

    std::u16string Caption() const override { return text().toStdU16String(); }
    void SetCaption(std::u16string_view caption) override;
};

} // namespace tarvel
