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
#include "platform/Unicode.h"

#include <filesystem>
#include <ostream>

#include <stdlib.h>

namespace tarvel::cli {

namespace {

// A folder of its own, removed with what it holds.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvel-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw CommandError("cannot make a temporary folder", kExitFailure);
        Path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(Path, ignored);
    }
    std::string Path;
};

UpdateTxtOutcome createAt(const UpdateTxtRequest& request, const std::u16string& file,
                          ConsoleDialogs& dialogs) {
    dialogs.SaveAnswer = file;
    return CreateUpdateTxt(request, dialogs);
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
    if (!args.Output)
        throw UsageError("update-txt needs -o FILE");
    const std::u16string output = U16(
        std::filesystem::absolute(std::filesystem::path(*args.Output)).lexically_normal().string());
    if (DirectoryExists(output))
        throw CommandError("-o \"" + *args.Output + "\" is a folder", kExitFailure);
    RequireRegularOrMissing(output, "-o");

    const Project project = LoadProjectOf(ProjectPlaceOf(args));
    const TProductSettings& s = project.Settings;
    const CodePageChoice page = ChooseCodePage(args);
    if (!args.Lossy)
        refuseCodePageLosses(s, page);
    // Where the bytes go to standard output, this goes beside them.
    if (!args.Quiet)
        (args.DryRun || args.Diff ? err : out)
            << "code page " << page.Page << " (" << page.Source << ")\n";
    UpdateTxtRequest request;
    request.UpdateUrl = s.UpdateURL;
    request.NewVersion = s.NewVersion;
    request.DownloadLink = s.DownloadLink;
    request.WhatsNewEmpty = s.Changes.empty();
    request.WhatsNewLines = args.Wrap == "none" ? ParagraphLines(s.Changes) : BoxLines(s.Changes);
    request.SupportOldVer = s.SupportOldVer;
    request.WindowCaption = std::u16string(kMainWindowCaption);

    ConsoleDialogs dialogs(out, err);
    // Each warning of the generator ends its run.
    dialogs.WarningsFail = true;
    if (args.DryRun || args.Diff) {
        // The generator itself writes a scratch copy, so the preview is
        // what the real run writes.
        ScratchFolder scratch;
        dialogs.Quiet = true;
        const std::u16string copy = U16(scratch.Path + "/update.txt");
        if (!createAt(request, copy, dialogs).Saved)
            return kExitFailure;
        std::optional<std::string> written;
        if (Result<std::string> bytes = ReadWholeFile(copy))
            written = std::move(*bytes);
        Preview(args, out, {{output, std::move(written)}});
        dialogs.Quiet = false;
        if (args.DryRun)
            return kExitOk;
    }
    return createAt(request, output, dialogs).Saved ? kExitOk : kExitFailure;
}

} // namespace tarvel::cli
