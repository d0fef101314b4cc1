// UTF-8 and UTF-16 conversion. Decoding UTF-8 is strict: any ill-formed
// sequence fails the whole conversion, as MultiByteToWideChar does with
// MB_ERR_INVALID_CHARS.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// Strict decoding: overlong forms, encoded surrogates, values above U+10FFFF
// and truncated sequences give nullopt. On Windows MultiByteToWideChar with
// MB_ERR_INVALID_CHARS; on Linux DecodeUtf8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view bytes);

// The strict decoding itself, by the rules above.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

// An unpaired surrogate is written as U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Convenience for text known to be valid (literals, file names from the
// system): ill-formed bytes become U+FFFD instead of failing.
std::u16string U16(std::string_view utf8);

// File names are bytes to Linux and need not be UTF-8. A name's valid UTF-8
// sequences become their characters; each byte 0x80 to 0xFF that is no part
// of one becomes the lone surrogate U+DC80 to U+DCFF, which no valid
// sequence gives. FileNameToBytes turns those back into the same bytes, so
// every name the system gives round-trips. Text from files is not a name:
// it is decoded strictly (Utf8ToUtf16).
//
// Windows names are UTF-16 and may hold any lone surrogate: there a lone
// surrogate travels as its own three bytes (ED A0..BF 80..BF, which strict
// UTF-8 refuses) and comes back as itself, so that a name from the wide API
// (the command line, a folder's listing) reaches the wide API unchanged.
std::u16string FileNameFromBytes(std::string_view bytes);
// On Linux other lone surrogates, which no name from the system holds, are
// written as U+FFFD.
std::string FileNameToBytes(std::u16string_view name);

std::u16string Utf16LEToUtf16(std::string_view bytes);
std::u16string Utf16BEToUtf16(std::string_view bytes);
std::string Utf16ToUtf16LE(std::u16string_view text);
std::string Utf16ToUtf16BE(std::u16string_view text);

} // namespace tarvel
