// The context menu of the product list: a Win32 popup menu with the form's
// items, opened with TrackPopupMenu; the chosen item's event runs after the
// menu has closed.
#pragma once

#include "app_win32/Win32MenuItem.h"
#include "form/PopupMenu.h"

#include <memory>
#include <string_view>
#include <vector>

namespace tarvel {

class Win32PopupMenu : public PopupMenu {
  public:
    explicit Win32PopupMenu(HWND owner);
    ~Win32PopupMenu() override;
    Win32PopupMenu(const Win32PopupMenu&) = delete;
    Win32PopupMenu& operator=(const Win32PopupMenu&) = delete;

    Win32MenuItem& Add(std::u16string_view caption);
    void Popup(int x, int y) override;

    std::vector<std::unique_ptr<Win32MenuItem>> Items;

  private:
    HWND Owner;
    HMENU Menu;
};

} // namespace tarvel
