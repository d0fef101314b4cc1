// The window's text between the form (UTF-16 strings) and the Win32 calls
// (wchar_t, the same 16-bit units on Windows).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tarvel {

inline const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A window's whole text (WM_GETTEXT), however long.
std::u16string WindowText(HWND window);

} // namespace tarvel
