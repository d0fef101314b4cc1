#include "cli/Preview.h"

#include "cli/Project.h"
#include "cli/Tarvel.h"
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

// What the file holds now; nothing when there is no file. A file that is
// there but cannot be read stops the preview: a diff against nothing would
// show a change that is not one.
std::optional<std::string> currentBytes(const std::u16string& path) {
    if (!FileExists(path))
        return std::nullopt;
    Result<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        throw CommandError("--diff: cannot read \"" + Utf8(path) +
                               "\": " + Utf8(bytes.error().Message),
                           kExitFailure);
    return std::move(*bytes);
}

void showDifference(std::ostream& out, const PlannedFile& file) {
    const std::optional<std::string> current = currentBytes(file.Path);
    if (current == file.Bytes)
        return;
    const std::string name = Utf8(file.Path);
    const std::string oldName = current ? name : "/dev/null";
    if (!file.CopiedFrom.empty()) {
        out << "Binary files " << oldName << " and " << Utf8(file.CopiedFrom) << " differ\n";
        return;
    }
    const std::string diff = UnifiedDiff(current ? displayText(*current) : std::string(),
                                         file.Bytes ? displayText(*file.Bytes) : std::string(),
                                         oldName, file.Bytes ? name : "/dev/null");
    if (!diff.empty()) {
        out << diff;
        return;
    }
    // The same text in other bytes (another encoding, a byte-order mark), or
    // an empty file appearing or going.
    out << "Files " << oldName << " and " << (file.Bytes ? name : "/dev/null")
        << " differ in their bytes only\n";
}

} // namespace

void Preview(const Arguments& args, std::ostream& out, const std::vector<PlannedFile>& files) {
    if (args.Diff) {
        for (const PlannedFile& file : files)
            showDifference(out, file);
        return;
    }
    if (!args.DryRun)
        return;
    std::vector<const PlannedFile*> shown;
    for (const PlannedFile& file : files)
        if (file.CopiedFrom.empty())
            shown.push_back(&file);
    for (const PlannedFile* file : shown) {
        if (shown.size() > 1)
            out << "==> " << Utf8(file->Path) << (file->Bytes ? " <==\n" : " (deleted) <==\n");
        if (file->Bytes)
            out << *file->Bytes;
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
