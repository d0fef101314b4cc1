#include "app/QtMultiLineBox.h"

#include "app/ControlText.h"
#include "app/DisplayedLines.h"

namespace tarvel {

QtMultiLineBox::QtMultiLineBox(QWidget* parent, bool readOnly, bool greyText,
                               bool verticalScrollBar)
    : QtControl(parent) {
    setReadOnly(readOnly);
    setVerticalScrollBarPolicy(verticalScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the box as it leaves every other control; a tab typed into
    // What's New would end up in the files.
    setTabChangesFocus(true);
    // A read-only box still takes the focus, to select and copy from.
    setFocusPolicy(Qt::StrongFocus);
    if (greyText) {
        QPalette grey = palette();
        grey.setColor(QPalette::Text, QColor(109, 109, 109));
        setPalette(grey);
    }
}

std::u16string QtMultiLineBox::Text() const {
    return MemoText(this);
}

void QtMultiLineBox::SetText(std::u16string_view text) {
    SetMemoText(this, text);
}

DisplayedText QtMultiLineBox::DisplayedLines() {
    return tarvel::DisplayedLines(this);
}

} // namespace tarvel
