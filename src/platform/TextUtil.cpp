/*
 * Stateless text helpers that work on UTF-16 units. Line splitting and CR LF conversion treat CR
 * LF, a lone CR and a lone LF alike, and the case-blind lookup defers to SameTextIgnoringCase.
 */
#include "platform/TextUtil.h"

#include "platform/CharUpper.h"

namespace tarvel {

std::u16string_view Trim(std::u16string_view text) {
    // The result is a view into `text`, so the caller's string must outlive it.
    while (!text.empty() && text.front() <= u' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() <= u' ')
        text.remove_suffix(1);
    return text;
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::vector<std::u16string_view> SplitLineViews(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        // CR followed by LF is one break, so the LF is skipped rather than ending an empty line:
        // "a\r\nb" gives "a","b", but "a\n\nb" gives "a","","b".
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last break is the final line; a trailing break leaves start equal to the size
    // and adds nothing.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

std::u16string WithCrLf(std::u16string_view text) {
    std::u16string out;
    // One extra unit per sixteen leaves room for breaks that grow from one unit to two; beyond
    // that the string simply reallocates.
    out.reserve(text.size() + text.size() / 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            out += c;
            continue;
        }
        out += u"\r\n";
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return out;
}

int IndexIgnoringCase(const std::vector<std::u16string>& items, std::u16string_view text) {
    // With duplicate items, the first match wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (SameTextIgnoringCase(items[i], text))
            return static_cast<int>(i);
    return -1;
}

} // namespace tarvel
