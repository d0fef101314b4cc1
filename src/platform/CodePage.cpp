/*
 * Reads a code page number from decimal text, accepting it only when IsSupportedCodePage does.
 */
#include "platform/CodePage.h"

namespace tarvel {

std::optional<unsigned> ParseCodePage(std::string_view text) {
    // Five digits cap the value at 99999, so the unsigned sum never overflows.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    unsigned value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (!IsSupportedCodePage(value))
        return std::nullopt;
    return value;
}

} // namespace tarvel
