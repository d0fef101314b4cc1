/*
 * Reads a popup menu item's caption and state, and enables or greys it, by command identifier in
 * the menu it holds.
 */
#include "app_win32/Win32MenuItem.h"

#include <algorithm>

namespace tarvel {

std::u16string Win32MenuItem::Caption() const {
    // With a null buffer, only the length without the NUL comes back; the buffer is then made one
    // unit longer.
    const int length = GetMenuStringW(Menu, Id, nullptr, 0, MF_BYCOMMAND);
    std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
    const int got = GetMenuStringW(Menu, Id, reinterpret_cast<wchar_t*>(text.data()),
                                   static_cast<int>(text.size()), MF_BYCOMMAND);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

bool Win32MenuItem::Enabled() const {
    return (GetMenuState(Menu, Id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) == 0;
}

void Win32MenuItem::SetEnabled(bool enabled) {
    EnableMenuItem(Menu, Id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

} // namespace tarvel
