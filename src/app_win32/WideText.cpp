/*
 * Reads a window's text into a UTF-16 string. The string is sized by WM_GETTEXTLENGTH plus one
 * unit for the terminator, then trimmed to the count GetWindowTextW reports copied.
 */
#include "app_win32/WideText.h"

#include <algorithm>

namespace tarvel {

std::u16string WindowText(HWND window) {
    const auto length = static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
    const int got = GetWindowTextW(window, reinterpret_cast<wchar_t*>(text.data()),
                                   static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

} // namespace tarvel
