// An item of the popup menu, by its command identifier; its event is the
// click, which the menu runs once TrackPopupMenu returns the item.
#pragma once

#include "form/MenuItem.h"

#include <windows.h>

#include <functional>

namespace tarvel {

class Win32MenuItem : public MenuItem {
  public:
    Win32MenuItem(HMENU menu, UINT id) : Menu(menu), Id(id) {}

    std::u16string Caption() const override;
    bool Enabled() const override;
    void SetEnabled(bool enabled) override;

    HMENU Menu;
    UINT Id;
    std::function<void()> OnClick;
};

} // namespace tarvel
