#include "cli/Json.h"

#include "platform/TextUtil.h"
#include "platform/Unicode.h"

#include <cstdio>

namespace tarvel::cli {

std::string JsonString(std::u16string_view text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        switch (c) {
        case u'"':
            out += "\\\"";
            continue;
        case u'\\':
            out += "\\\\";
            continue;
        case u'\n':
            out += "\\n";
            continue;
        case u'\r':
            out += "\\r";
            continue;
        case u'\t':
            out += "\\t";
            continue;
        default:
            break;
        }
        // Control characters and lone surrogates are written as escapes, so
        // the output is valid UTF-8 whatever the text holds.
        const bool high = IsHighSurrogate(c);
        const bool paired = high && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
        if (c < 0x20 || (high && !paired) || IsLowSurrogate(c)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
            out += escape;
            continue;
        }
        out += Utf16ToUtf8(text.substr(i, paired ? 2 : 1));
        if (paired)
            ++i;
    }
    out += '"';
    return out;
}

} // namespace tarvel::cli
