/*
 * Utf8ToUtf16 on Linux is the strict DecodeUtf8 itself.
 */
#include "platform/Unicode.h"

namespace tarvel {

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
    return DecodeUtf8(bytes);
}

} // namespace tarvel
