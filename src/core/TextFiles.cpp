/*
 * Reads and writes whole text files and turns each failure into an exception carrying the tool's
 * message. TextLines loads a file by detecting its encoding, skipping the mark and splitting the
 * lines. It saves by writing the encoding's preamble, then each line followed by CR LF. Text for
 * the What's New box also has every line break made CR LF and must fit the box. The file's size is
 * checked before reading, and the unit count after decoding.
 */
#include "core/TextFiles.h"

#include "platform/FileSystem.h"
#include "platform/TextUtil.h"
#include "platform/Unicode.h"

#include <cerrno>

namespace tarvel {

namespace {

// The full path for messages.
std::u16string fullPath(std::u16string_view path) {
    return FullPath(path);
}

std::u16string decodeOrThrow(std::string_view bytes, TextEncoding encoding) {
    std::optional<std::u16string> text = DecodeText(bytes, encoding);
    // A failure in any encoding raises the same kNoMappingMessage.
    if (!text)
        throw Exception(std::u16string(kNoMappingMessage));
    return std::move(*text);
}

std::string bytesOrThrow(std::u16string_view path, Result<std::string> bytes) {
    if (!bytes)
        throw Exception(u"Cannot open file \"" + fullPath(path) + u"\". " + bytes.error().Message);
    return std::move(*bytes);
}

// The box's text: every line break CR LF, within the box's capacity.
std::u16string boxText(std::u16string_view decoded) {
    std::u16string text;
    // The extra sixteenth leaves room for lone breaks, each of which grows to two units.
    text.reserve(decoded.size() + decoded.size() / 16);
    for (size_t i = 0; i < decoded.size(); ++i) {
        char16_t c = decoded[i];
        if (c == u'\r' || c == u'\n') {
            text += u"\r\n";
            // CR LF is a single break, so the LF is skipped. "a\r\nb" and "a\nb" both give
            // "a\r\nb", while "a\n\rb" gives two breaks.
            if (c == u'\r' && i + 1 < decoded.size() && decoded[i + 1] == u'\n')
                ++i;
        } else {
            text += c;
        }
    }
    // Checked after the breaks have grown, so the added units count against the capacity.
    if (text.size() > kMemoCapacity)
        throw Exception(std::u16string(kMemoCapacityMessage));
    return text;
}

} // namespace

std::string ReadTextFileBytes(std::u16string_view path) {
    return bytesOrThrow(path, ReadWholeFile(path));
}

void WriteTextFileBytes(std::u16string_view path, std::string_view bytes) {
    if (Result<void> written = WriteWholeFile(path, bytes); !written)
        throw Exception(CannotCreateFileMessage(path, written.error().Message));
}

std::u16string CannotCreateFileMessage(std::u16string_view path, std::u16string_view reason) {
    return u"Cannot create file \"" + fullPath(path) + u"\". " + std::u16string(reason);
}

std::vector<std::u16string> SplitLines(std::u16string_view text) {
    const std::vector<std::u16string_view> views = SplitLineViews(text);
    return {views.begin(), views.end()};
}

void TextLines::LoadFromFile(std::u16string_view path) {
    LoadFromBytes(ReadTextFileBytes(path));
}

void TextLines::LoadFromBytes(std::string_view bytes) {
    DetectedEncoding found = DetectEncoding(bytes);
    Encoding = found.Encoding;
    // The mark's bytes are cut off before decoding, so the mark never becomes text.
    Lines = SplitLines(decodeOrThrow(bytes.substr(found.MarkLength), Encoding));
}

void TextLines::SaveToFile(std::u16string_view path) const {
    WriteTextFileBytes(path, SaveToBytes());
}

std::string TextLines::SaveToBytes() const {
    std::u16string text;
    for (const std::u16string& line : Lines) {
        text += line;
        // The last line gets CR LF as well. A file without a final break therefore gains one when
        // it is loaded and saved again.
        text += u"\r\n";
    }
    std::string bytes(EncodingPreamble(Encoding));
    bytes += EncodeText(text, Encoding);
    return bytes;
}

char16_t MemoStandIn(char16_t unit) {
    switch (unit) {
    case u'\u2029':
        return u'\u00B6'; // the pilcrow, the paragraph sign
    case u'\uFDD0':
    case u'\uFDD1':
        return u'\uFFFD';
    default:
        return 0;
    }
}

std::u16string LoadWhatsNewText(std::u16string_view path, TextEncoding& remembered) {
    Result<std::string> read = ReadWholeFile(path, kWhatsNewFileLimit);
    if (!read && read.error().Errno == EFBIG) {
        // Refused without reading it all; the mark still says the encoding.
        if (Result<std::string> head = ReadFileStart(path, 3))
            remembered = DetectEncoding(*head).Encoding;
        // remembered changes only when the first three bytes could be read, and the capacity error
        // is raised either way.
        throw Exception(std::u16string(kMemoCapacityMessage));
    }
    std::string bytes = bytesOrThrow(path, std::move(read));
    DetectedEncoding found = DetectEncoding(bytes);
    remembered = found.Encoding;
    return boxText(decodeOrThrow(std::string_view(bytes).substr(found.MarkLength), found.Encoding));
}

std::u16string WhatsNewTextFromBytes(std::string_view bytes) {
    // Checked on the raw bytes, before any decoding, against the same limit that LoadWhatsNewText
    // uses.
    if (bytes.size() > kWhatsNewFileLimit)
        throw Exception(std::u16string(kMemoCapacityMessage));
    const DetectedEncoding found = DetectEncoding(bytes);
    const std::string_view body = bytes.substr(found.MarkLength);
    // Ansi means no mark was found. UTF-8 is tried first, and the ANSI code page is used only when
    // the bytes are not valid UTF-8. After a UTF-8 mark, ill-formed bytes raise the decoding error
    // instead.
    if (found.Encoding == TextEncoding::Ansi)
        if (std::optional<std::u16string> utf8 = Utf8ToUtf16(body))
            return boxText(*utf8);
    return boxText(decodeOrThrow(body, found.Encoding));
}

void SaveWhatsNewText(std::u16string_view path, std::u16string_view text, TextEncoding encoding) {
    // Writing goes through WriteTextFileBytes, so a failure raises the "Cannot create file"
    // message.
    std::string bytes(EncodingPreamble(encoding));
    bytes += EncodeText(text, encoding);
    WriteTextFileBytes(path, bytes);
}

} // namespace tarvel
