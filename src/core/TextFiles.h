// Whole-file text I/O with the tool's error texts, the text-lines files and
// the rules of the What's New box.
#pragma once

#include "platform/Encoding.h"
#include "platform/Error.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

inline constexpr std::u16string_view kNoMappingMessage =
    u"No mapping for the Unicode character exists in the target multi-byte code page";
inline constexpr std::u16string_view kMemoCapacityMessage = u"Text exceeds memo capacity";

// The most UTF-16 units the What's New box takes.
inline constexpr size_t kMemoCapacity = size_t{1} << 25;

// The file's bytes; raises "Cannot open file "<path>". <reason>".
std::string ReadTextFileBytes(std::u16string_view path);

// Replaces the file atomically; raises "Cannot create file "<path>". <reason>"
// and leaves an existing file untouched.
void WriteTextFileBytes(std::u16string_view path, std::string_view bytes);

// "Cannot create file "<full path>". <reason>"
std::u16string CannotCreateFileMessage(std::u16string_view path, std::u16string_view reason);

// Lines end at CR LF, lone CR or lone LF; a break at the very end adds no
// empty line; an empty text has no lines.
std::vector<std::u16string> SplitLines(std::u16string_view text);

// A text-lines file: read and written whole, remembering the encoding found
// by the last read (the ANSI code page before any).
struct TextLines {
    std::vector<std::u16string> Lines;
    TextEncoding Encoding = TextEncoding::Ansi;

    // On a UTF-8 decoding failure the lines stay as they were, but the
    // encoding has already become UTF-8.
    void LoadFromFile(std::u16string_view path);
    // The same from a file's bytes.
    void LoadFromBytes(std::string_view bytes);
    // Every line, the last included, followed by CR LF, after the mark.
    void SaveToFile(std::u16string_view path) const;
    // The bytes SaveToFile writes.
    std::string SaveToBytes() const;
};

// The What's New box holds paragraphs. A paragraph separator (U+2029), or
// one of the two units its document keeps for frames (U+FDD0, U+FDD1), would
// become a paragraph break there; the box shows each as a stand-in and keeps
// the unit itself. The stand-in of `unit`, or 0 for any other unit.
char16_t MemoStandIn(char16_t unit);

// The What's New box's text from a file: every line break becomes CR LF.
// `remembered` takes the encoding found, also when decoding then fails.
std::u16string LoadWhatsNewText(std::u16string_view path, TextEncoding& remembered);

// Text for the box from elsewhere than its companion (a release's notes, a
// pipe): a mark says the encoding; without one, text that is valid UTF-8 is
// read as UTF-8 (what Linux tools and git write), anything else in the ANSI
// code page. Every line break becomes CR LF. Raises the decoding error for
// ill-formed UTF-8 after a UTF-8 mark, and "Text exceeds memo capacity".
std::u16string WhatsNewTextFromBytes(std::string_view bytes);

// The most bytes a What's New file can have and still fit the box.
inline constexpr size_t kWhatsNewFileLimit = 3 * kMemoCapacity + 3;

// The box's text unchanged (no CR LF added), after the encoding's mark.
void SaveWhatsNewText(std::u16string_view path, std::u16string_view text, TextEncoding encoding);

} // namespace tarvel
