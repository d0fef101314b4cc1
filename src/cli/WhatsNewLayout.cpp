/*
 * Splits text into paragraphs at CR, LF or CR LF, with a variant that drops the empty paragraph a
 * trailing break leaves.
 */
#include "cli/WhatsNewLayout.h"

namespace tarvel::cli {

std::vector<std::u16string> Paragraphs(std::u16string_view text) {
    std::vector<std::u16string> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c != u'\r' && c != u'\n') {
            out.back() += c;
            continue;
        }
        // CR LF counts as one break but LF CR as two; a trailing break, or empty text, leaves an
        // empty last paragraph, which ParagraphLines drops.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        out.emplace_back();
    }
    return out;
}

void DropEmptyLast(std::vector<std::u16string>& lines) {
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
}

std::vector<std::u16string> ParagraphLines(std::u16string_view text) {
    std::vector<std::u16string> lines = Paragraphs(text);
    DropEmptyLast(lines);
    return lines;
}

} // namespace tarvel::cli
