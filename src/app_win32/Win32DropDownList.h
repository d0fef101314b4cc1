// A COMBOBOX: a drop-down list (CBS_DROPDOWNLIST) or, where typing is
// allowed, a box with its list (CBS_DROPDOWN). Its change event is the
// user's pick only (CBN_SELCHANGE); the program's selection raises nothing.
#pragma once

#include "app_win32/Win32Control.h"
#include "form/DropDownList.h"

namespace tarvel {

class Win32DropDownList : public Win32Control<DropDownList> {
  public:
    using Win32Control::Win32Control;

    int Count() const override;
    std::u16string Item(int index) const override;
    void AddItem(std::u16string_view text) override;
    void RemoveItem(int index) override;
    void Clear() override;
    int ItemIndex() const override;
    void SetItemIndex(int index) override;
    std::u16string Text() const override;

    void Notify(WORD code) override {
        if (code == CBN_SELCHANGE)
            Raise();
    }

  private:
    bool TypingAllowed() const;
};

} // namespace tarvel
