#include "app/QtLabel.h"

#include <QFontMetrics>

#include <algorithm>

namespace tarvel {

QtLabel::QtLabel(QWidget* parent) : QtControl(parent) {
    setTextFormat(Qt::PlainText);
}

int QtLabel::CaptionWidth() const {
    // The size hint polishes first: a style may change the font.
    ensurePolished();
    // Only the simple case is measured here; the size hint knows the rest
    // (an empty label is as wide as an average character).
    if (text().isEmpty() || wordWrap() || frameWidth() != 0 || margin() != 0 || indent() > 0 ||
        buddy())
        return sizeHint().width();
    if (MeasuredWidth < 0 || MeasuredCaption != text() || MeasuredFont != font())
        Measure();
    return std::max(MeasuredWidth, minimumWidth());
}

void QtLabel::Measure() const {
    // As the size hint measures it: within 2000 pixels, tabs expanded,
    // horizontal centring left out.
    const int flags = static_cast<int>((alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
                                       Qt::TextExpandTabs);
    MeasuredCaption = text();
    MeasuredFont = font();
    const QMargins margins = contentsMargins();
    MeasuredWidth = fontMetrics().boundingRect(0, 0, 2000, 2000, flags, MeasuredCaption).width() +
                    margins.left() + margins.right();
}

void QtLabel::SetCaption(std::u16string_view caption) {
    setText(QString::fromStdU16String(std::u16string(caption)));
    if (CaptionChanged)
        CaptionChanged();
}

} // namespace tarvel
