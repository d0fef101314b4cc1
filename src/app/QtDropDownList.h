// A drop-down list: a QComboBox, whose activated signal is the user's pick
// only. Where typing is allowed, what is typed never grows the list.
#pragma once

#include "app/QtControl.h"
#include "form/DropDownList.h"

#include <QComboBox>

namespace tarvel {

class QtDropDownList : public QtControl<QComboBox, DropDownList> {
  public:
    QtDropDownList(QWidget* parent, bool typingAllowed);

    int Count() const override { return count(); }
    std::u16string Item(int index) const override;
    void AddItem(std::u16string_view text) override;
    void RemoveItem(int index) override { removeItem(index); }
    void Clear() override { clear(); }
    int ItemIndex() const override { return currentIndex(); }
    void SetItemIndex(int index) override;
    std::u16string Text() const override;
};

} // namespace tarvel
