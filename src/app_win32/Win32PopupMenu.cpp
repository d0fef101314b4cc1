#include "app_win32/Win32PopupMenu.h"

#include "app_win32/WideText.h"

#include <string>

namespace tarvel {

namespace {

// The items' identifiers; none is 0, which TrackPopupMenu returns for none.
constexpr UINT kFirstItem = 1;

} // namespace

Win32PopupMenu::Win32PopupMenu(HWND owner) : Owner(owner), Menu(CreatePopupMenu()) {}

Win32PopupMenu::~Win32PopupMenu() {
    if (Menu)
        DestroyMenu(Menu);
}

Win32MenuItem& Win32PopupMenu::Add(std::u16string_view caption) {
    const UINT id = kFirstItem + static_cast<UINT>(Items.size());
    const std::u16string text(caption);
    AppendMenuW(Menu, MF_STRING, id, Wide(text));
    Items.push_back(std::make_unique<Win32MenuItem>(Menu, id));
    return *Items.back();
}

void Win32PopupMenu::Popup(int x, int y) {
    // A menu closes on a click elsewhere only when its owner is in front.
    SetForegroundWindow(Owner);
    const auto id = static_cast<UINT>(
        TrackPopupMenu(Menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, x, y,
                       0, Owner, nullptr));
    for (const auto& item : Items)
        if (item->Id == id && item->OnClick)
            item->OnClick();
}

} // namespace tarvel
