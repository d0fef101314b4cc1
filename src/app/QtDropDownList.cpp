/*
 * Puts a QComboBox behind the form's drop-down interface, converting UTF-16 strings to QString. An
 * index outside the list clears the selection.
 */
#include "app/QtDropDownList.h"

namespace tarvel {

QtDropDownList::QtDropDownList(QWidget* parent, bool typingAllowed) : QtControl(parent) {
    setEditable(typingAllowed);
    // Typing picks a switch; it never grows the list.
    setInsertPolicy(QComboBox::NoInsert);
}

std::u16string QtDropDownList::Item(int index) const {
    return itemText(index).toStdU16String();
}

void QtDropDownList::AddItem(std::u16string_view text) {
    addItem(QString::fromStdU16String(std::u16string(text)));
}

void QtDropDownList::SetItemIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
}

std::u16string QtDropDownList::Text() const {
    // A fixed list with nothing picked reads as empty, not as Qt's current text.
    if (!isEditable() && currentIndex() < 0)
        return {};
    return currentText().toStdU16String();
}

} // namespace tarvel
