#include "cli/Preview.h"

#include "cli/Project.h"
#include "cli/UnifiedDiff.h"
#include "platform/CodePage.h"
#include "platform/Encoding.h"
#include "platform/FileSystem.h"
#include "platform/Unicode.h"

#include <ostream>

namespace tarvel::cli {

namespace {

// A file's text in UTF-8 for the diff, decoded as it was written.
std::string displayText(const std::string& bytes) {
    const DetectedEncoding found = DetectEncoding(bytes);
    const std::string_view body = std::string_view(bytes).substr(found.MarkLength);
    if (found.Encoding == TextEncoding::Ansi)
        return Utf16ToUtf8(AnsiToUtf16(body, GetACP()));
    if (std::optional<std::u16string> text = DecodeText(body, found.Encoding))
        return Utf16ToUtf8(*text);
    return bytes;
}

std::string currentBytes(const std::u16string& path) {
    if (!FileExists(path))
        return {};
    return ReadWholeFile(path).value_or(std::string());
}

} // namespace

void Preview(const Arguments& args, std::ostream& out, const std::vector<PlannedFile>& files) {
    if (args.Diff) {
        for (const PlannedFile& file : files) {
            const std::string name = Utf8(file.Path);
            const bool existed = FileExists(file.Path);
            out << UnifiedDiff(displayText(currentBytes(file.Path)),
                               file.Bytes ? displayText(*file.Bytes) : std::string(),
                               existed ? name : "/dev/null", file.Bytes ? name : "/dev/null");
        }
        return;
    }
    if (!args.DryRun)
        return;
    for (const PlannedFile& file : files) {
        if (files.size() > 1)
            out << "==> " << Utf8(file.Path) << (file.Bytes ? " <==\n" : " (deleted) <==\n");
        if (file.Bytes)
            out << *file.Bytes;
    }
}

void ReportWritten(const Arguments& args, std::ostream& out,
                   const std::vector<PlannedFile>& files) {
    if (args.Quiet)
        return;
    for (const PlannedFile& file : files)
        out << (file.Bytes ? "wrote " : "deleted ") << Utf8(file.Path) << '\n';
}

} // namespace tarvel::cli
