// The window's What's New box (Memo1) as far as its wrapping goes: its
// designed size at 96 dpi, its vertical scroll bar and the window's font.
// The windows place the box with these numbers; the command line breaks
// update.txt's lines as a box of this size and font breaks them.
#pragma once

#include <string_view>

namespace tarvel {

inline constexpr int kWhatsNewBoxWidth = 308;
inline constexpr int kWhatsNewBoxHeight = 188;
inline constexpr bool kWhatsNewBoxScrollBar = true;

// Tahoma 8 pt: 11 pixels at 96 dpi.
inline constexpr std::u16string_view kWindowFontFamily = u"Tahoma";
inline constexpr int kWindowFontPixels = 11;

} // namespace tarvel
