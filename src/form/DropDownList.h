// A drop-down list (a Win32 COMBOBOX). Its change event is the user's pick
// only (CBN_SELCHANGE); the program's selection raises nothing. A list that
// allows typing (CBS_DROPDOWN) has the typed text as its text.
#pragma once

#include "form/Control.h"

#include <string>
#include <string_view>

namespace tarvel {

class DropDownList : public Control {
  public:
    virtual int Count() const = 0;
    virtual std::u16string Item(int index) const = 0;
    virtual void AddItem(std::u16string_view text) = 0;
    virtual void RemoveItem(int index) = 0;
    virtual void Clear() = 0;
    // -1 when nothing is selected; selecting an index the list does not have
    // selects nothing.
    virtual int ItemIndex() const = 0;
    virtual void SetItemIndex(int index) = 0;
    // The selected item's text, the typed text where typing is allowed;
    // empty when nothing is selected.
    virtual std::u16string Text() const = 0;
};

} // namespace tarvel
