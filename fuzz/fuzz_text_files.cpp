// Reads arbitrary bytes as a text-lines file and as the What's New text,
// under the Windows-1252 page or UTF-8 as the ANSI code page (the first
// byte chooses). Only strict decoding may refuse the bytes; the encoding is
// taken also then. The lines hold no line breaks, the What's New text only
// CR LF pairs and the same lines; what is saved reads back the same unless
// its first bytes now look like another encoding's mark.
#include "FuzzFiles.h"

#include "core/TextFiles.h"
#include "platform/Encoding.h"
#include "platform/Error.h"
#include "platform/Unicode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tarvel;
using fuzz::check;

namespace {

std::string readBack(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

bool onlyCrLfPairs(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n'))
            return false;
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r'))
            return false;
    }
    return true;
}

void textLines(const std::string& path, std::string_view bytes) {
    const TextEncoding found = DetectEncoding(bytes).Encoding;
    TextLines lines;
    lines.Encoding = TextEncoding::Utf16BE;
    try {
        lines.LoadFromFile(U16(path));
    } catch (const Exception& e) {
        check(e.message() == kNoMappingMessage);
        check(lines.Encoding == found);
        return;
    }
    check(lines.Encoding == found);
    for (const std::u16string& line : lines.Lines)
        check(line.find_first_of(u"\r\n") == std::u16string::npos);

    const std::string saved = fuzz::folder() + "/saved.txt";
    lines.SaveToFile(U16(saved));
    if (DetectEncoding(readBack(saved)).Encoding != lines.Encoding)
        return;
    TextLines again;
    again.LoadFromFile(U16(saved));
    check(again.Encoding == lines.Encoding);
    check(again.Lines == lines.Lines);

    // The What's New text has the same lines, its breaks made CR LF.
    TextEncoding remembered = TextEncoding::Utf16BE;
    const std::u16string text = LoadWhatsNewText(U16(path), remembered);
    check(remembered == found);
    check(onlyCrLfPairs(text));
    check(SplitLines(text) == lines.Lines);

    const std::string box = fuzz::folder() + "/whatsnew.txt";
    SaveWhatsNewText(U16(box), text, remembered);
    if (DetectEncoding(readBack(box)).Encoding != remembered)
        return;
    TextEncoding reread = TextEncoding::Utf16BE;
    check(LoadWhatsNewText(U16(box), reread) == text);
    check(reread == remembered);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    ::setenv("TARVEL_ACP", (data[0] & 1) ? "65001" : "1252", 1);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    textLines(fuzz::writeFile("input.txt", bytes), bytes);
    return 0;
}
