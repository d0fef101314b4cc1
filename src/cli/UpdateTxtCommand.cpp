// `update-txt -o FILE`: what Create "Update.txt" does, byte for byte, with
// the What's New text broken into lines as the window's box breaks it.
#include "cli/Commands.h"

#include "cli/ConsoleDialogs.h"
#include "cli/Preview.h"
#include "cli/Project.h"
#include "cli/Tarvel.h"
#include "cli/WhatsNewLayout.h"
#include "core/Captions.h"
#include "core/SingleLineText.h"
#include "generators/CodePageLosses.h"
#include "generators/UpdateTxt.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"

#include <cerrno>
#include <ostream>

namespace tarvel::cli {

namespace {

constexpr std::string_view kStandardOutput = "-";

// Where -o leads, checked before anything is read or built.
struct Output {
    std::u16string Path;       // absolute; "-" for standard output
    bool Stdout = false;       // "-"
    bool Stream = false;       // a terminal, pipe, device or open descriptor: written in place
    bool SharesStdout = false; // our own messages would land in the file
};

Output outputOf(const std::string& given) {
    Output output;
    if (given == kStandardOutput) {
        output.Path = FileNameFromBytes(given);
        output.Stdout = output.Stream = output.SharesStdout = true;
        return output;
    }
    output.Path = FullPath(FileNameFromBytes(given));
    if (DirectoryExists(output.Path))
        throw CommandError("-o \"" + given + "\" is a folder", kExitFailure);
    output.Stream = IsStreamOutput(output.Path);
    if (!output.Stream)
        RequireRegularOrMissing(output.Path, "-o");
    output.SharesStdout = IsStandardOutput(output.Path);
    return output;
}

// The system's reason, with what it means here where that is not plain.
std::u16string reasonOf(const Output& output, const SystemError& error) {
    if (error.Errno == ENOENT && !output.Stream)
        return error.Message + u" (the folder \"" + ExtractFileDir(output.Path) +
               u"\" does not exist)";
    // On Windows a pipe that no program serves is not found.
    if ((error.Errno == ENXIO || error.Errno == ENOENT) && output.Stream)
        return error.Message + u" (a named pipe that nothing reads from)";
    return error.Message;
}

Result<void> write(const Output& output, std::string_view bytes, std::ostream& out) {
    if (output.Stdout) {
        out.flush();
        return WriteStandardOutput(bytes);
    }
    // A stream is written where it stands; a file is replaced whole, so
    // that the old one or the new one is there whatever happens.
    return output.Stream ? WriteStream(output.Path, bytes) : WriteWholeFile(output.Path, bytes);
}

std::string inQuotes(std::u16string_view text) {
    return "\"" + Utf8(text) + "\"";
}

// A character the code page lacks would reach the updater as '?': another
// version, a broken link, garbled notes. Refused unless --lossy, before
// anything is generated.
void refuseCodePageLosses(const TProductSettings& s, const CodePageChoice& page) {
    const std::vector<CodePageLoss> losses =
        UpdateTxtCodePageLosses(s.NewVersion, s.DownloadLink, s.Changes, page.Page);
    if (losses.empty())
        return;
    std::string where;
    for (const CodePageLoss& loss : losses) {
        where += where.empty() ? "" : "; ";
        if (loss.Field == SettingField::Changes) {
            where += "What's New line";
            where += loss.Lines.size() == 1 ? " " : "s ";
            for (size_t i = 0; i < loss.Lines.size(); ++i)
                where += (i ? ", " : "") + std::to_string(loss.Lines[i]);
        } else {
            where += Utf8(SingleLineFieldName(loss.Field));
        }
        where += ": " + inQuotes(loss.Characters);
    }
    throw CommandError("update.txt is written in code page " + std::to_string(page.Page) + " (" +
                           page.Source + "), which cannot hold " + where +
                           "; nothing was written. Choose a page that holds them with "
                           "--codepage, or write \"?\" in their place with --lossy",
                       kExitFailure);
}

} // namespace

int RunUpdateTxt(const Arguments& args, std::ostream& out, std::ostream& err) {
    RequireOneProject(args);
    if (!args.Output || args.Output->empty())
        throw UsageError("update-txt needs -o FILE");
    if (args.Diff && *args.Output == kStandardOutput)
        throw UsageError("--diff compares with the file -o names; standard output holds none");
    const Output output = outputOf(*args.Output);

    const Project project = LoadProjectOf(ProjectPlaceOf(args));
    const TProductSettings& s = project.Settings;
    const CodePageChoice page = ChooseCodePage(args);
    if (!args.Lossy)
        refuseCodePageLosses(s, page);
    // Where the bytes go to standard output, this goes beside them.
    if (!args.Quiet)
        (args.DryRun || args.Diff || output.SharesStdout ? err : out)
            << "code page " << page.Page << " (" << page.Source << ")\n";
    const UpdateTxtRequest request = UpdateTxtRequestFor(
        s, args.Wrap == "none" ? ParagraphLines(s.Changes) : BoxLines(s.Changes),
        std::u16string(kMainWindowCaption));

    ConsoleDialogs dialogs(out, err);
    // -q: the window's success text goes with the list of files.
    dialogs.Quiet = args.Quiet;
    // Each warning of the generator ends its run.
    dialogs.WarningsFail = true;
    if (std::optional<UpdateTxtProblem> problem = CheckUpdateTxt(request)) {
        ShowWarning(dialogs, request.WindowCaption, problem->Text);
        return kExitFailure;
    }
    // The file is built whole in memory, so the preview is what a real run
    // writes, and a real run writes it in one step.
    const std::string bytes = UpdateTxtBytes(request);
    if (args.DryRun || args.Diff) {
        Preview(args, out, {{output.Path, bytes}});
        return kExitOk;
    }
    if (Result<void> written = write(output, bytes, out); !written) {
        ShowError(dialogs, request.WindowCaption,
                  UnableToSaveText(output.Path) + u"\r\n" + reasonOf(output, written.error()));
        return kExitFailure;
    }
    // Nothing more goes where the file went.
    if (output.SharesStdout)
        return kExitOk;
    ShowInformation(dialogs, request.WindowCaption,
                    UpdateTxtSavedText(output.Path, request.UpdateUrl));
    ReportWritten(args, out, {{output.Path, bytes}});
    return kExitOk;
}

} // namespace tarvel::cli
