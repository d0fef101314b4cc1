#include "platform/Unicode.h"

#include <climits>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes) {
    if (bytes.empty())
        return std::u16string();
    // The system counts in int; longer text than any file the tool reads
    // whole is decoded by the same rules here.
    if (bytes.size() > INT_MAX / 2)
        return DecodeUtf8(bytes);
    const int size = static_cast<int>(bytes.size());
    const int units =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (units <= 0)
        return std::nullopt; // ERROR_NO_UNICODE_TRANSLATION: ill-formed
    std::u16string out(static_cast<size_t>(units), u'\0');
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size,
                            reinterpret_cast<wchar_t*>(out.data()), units) != units)
        return std::nullopt;
    return out;
}

} // namespace tarvel
