/*
 * Wraps a Win32 combo box behind the form's DropDownList interface. Each method sends one or two
 * CB_ messages to Handle and turns CB_ERR into an empty or -1 result. Text reads the edit field
 * when typing is allowed, and the selected item otherwise.
 */
#include "app_win32/Win32DropDownList.h"

#include "app_win32/WideText.h"

#include <algorithm>

namespace tarvel {

int Win32DropDownList::Count() const {
    // CB_GETCOUNT gives CB_ERR (-1) on failure; the clamp turns that into a count of 0.
    return static_cast<int>(std::max<LRESULT>(SendMessageW(Handle, CB_GETCOUNT, 0, 0), 0));
}

std::u16string Win32DropDownList::Item(int index) const {
    const LRESULT length = SendMessageW(Handle, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR)
        return {};
    // Room for the text and its terminating NUL; the resize below keeps only the units copied, or
    // none on CB_ERR.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const LRESULT got = SendMessageW(Handle, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(got, 0)));
    return text;
}

void Win32DropDownList::AddItem(std::u16string_view text) {
    const std::u16string item(text);
    SendMessageW(Handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item)));
}

void Win32DropDownList::RemoveItem(int index) {
    SendMessageW(Handle, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void Win32DropDownList::Clear() {
    SendMessageW(Handle, CB_RESETCONTENT, 0, 0);
}

int Win32DropDownList::ItemIndex() const {
    const LRESULT index = SendMessageW(Handle, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void Win32DropDownList::SetItemIndex(int index) {
    // An index outside 0..Count()-1, such as -1 or 5 in a list of 5, becomes -1, which clears the
    // selection.
    const bool valid = index >= 0 && index < Count();
    SendMessageW(Handle, CB_SETCURSEL, valid ? static_cast<WPARAM>(index) : static_cast<WPARAM>(-1),
                 0);
}

std::u16string Win32DropDownList::Text() const {
    if (TypingAllowed())
        return WindowText(Handle);
    const int index = ItemIndex();
    return index < 0 ? std::u16string() : Item(index);
}

bool Win32DropDownList::TypingAllowed() const {
    // The low two style bits hold the combo box's kind: CBS_DROPDOWN (2) has an edit field,
    // CBS_DROPDOWNLIST (3) does not.
    return (GetWindowLongW(Handle, GWL_STYLE) & 3) == CBS_DROPDOWN;
}

} // namespace tarvel
