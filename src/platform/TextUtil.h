// Small text rules that several layers share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Spaces and control characters (every unit up to U+0020) gone at both ends.
std::u16string_view Trim(std::u16string_view text);

// The value of one hexadecimal digit, either case; -1 for anything else.
int HexDigitValue(char16_t c);

inline bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// The lines of a text: each ends at CR LF, a lone CR or a lone LF; a break
// at the very end adds no empty line; an empty text has none. The views
// point into `text`.
std::vector<std::u16string_view> SplitLineViews(std::u16string_view text);

// Every line break (CR LF, lone CR, lone LF) as CR LF.
std::u16string WithCrLf(std::u16string_view text);

// The first item equal to `text` without regard to case; -1 for none.
int IndexIgnoringCase(const std::vector<std::u16string>& items, std::u16string_view text);

} // namespace tarvel
