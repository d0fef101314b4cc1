#include "app/QtLabel.h"

namespace tarvel {

QtLabel::QtLabel(QWidget* parent) : QtControl(parent) {
    setTextFormat(Qt::PlainText);
}

void QtLabel::SetCaption(std::u16string_view caption) {
    setText(QString::fromStdU16String(std::u16string(caption)));
}

} // namespace tarvel
