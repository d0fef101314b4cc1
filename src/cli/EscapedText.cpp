#include "cli/EscapedText.h"

#include <cstdio>

namespace tarvel::cli {

namespace {

std::string hexEscape(const char* format, unsigned value) {
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    return escape;
}

} // namespace

std::string EscapeControlCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += hexEscape("\\x%02X", byte);
        } else if (byte == 0xC2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            // U+0080 to U+009F: NEL (U+0085) ends a line for some readers.
            out += hexEscape("\\u%04X", static_cast<unsigned char>(text[++i]));
        } else if (byte == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            // E2 80 A8 and E2 80 A9 are U+2028 and U+2029; i skips the two continuation bytes here
            // and the loop's ++i moves past them.
            out += hexEscape("\\u%04X", text[i + 2] == '\xA8' ? 0x2028u : 0x2029u);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace tarvel::cli
