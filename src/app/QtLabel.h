// A label: a QLabel showing its caption as plain text.
#pragma once

#include "app/QtControl.h"
#include "form/Label.h"

#include <QFont>
#include <QLabel>
#include <QString>

#include <functional>

namespace tarvel {

class QtLabel : public QtControl<QLabel, Label> {
  public:
    explicit QtLabel(QWidget* parent);

    std::u16string Caption() const override { return text().toStdU16String(); }
    void SetCaption(std::u16string_view caption) override;

    // The width of the caption on one line in the label's font: the width
    // of QLabel's size hint, which lays the text out three times for its
    // minimum size as well. Kept until the caption or the font changes, as
    // the window asks on every resize.
    int CaptionWidth() const;

    // Told after the program gives the label another caption, which may need
    // more room.
    std::function<void()> CaptionChanged;

  private:
    void Measure() const;

    mutable QString MeasuredCaption;
    mutable QFont MeasuredFont;
    mutable int MeasuredWidth = -1;
};

} // namespace tarvel
