// `update-txt -o FILE`: what Create "Update.txt" does, byte for byte, with
// the What's New text broken into lines as the window's box breaks it.
#include "cli/Commands.h"

#include "cli/ConsoleDialogs.h"
#include "cli/Preview.h"
#include "cli/Project.h"
#include "cli/Tarvel.h"
#include "cli/WhatsNewLayout.h"
#include "core/Captions.h"
#include "generators/UpdateTxt.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"

#include <filesystem>
#include <ostream>

namespace tarvel::cli {

namespace {

// A folder of its own, removed with what it holds.
class ScratchFolder {
  public:
    ScratchFolder() {
        Result<std::u16string> made = MakeTemporaryFolder();
        if (!made)
            throw CommandError("cannot make a temporary folder: " + Utf8(made.error().Message),
                               kExitFailure);
        Path = std::move(*made);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(Path), ignored);
    }
    std::u16string Path;
};

UpdateTxtOutcome createAt(const UpdateTxtRequest& request, const std::u16string& file,
                          ConsoleDialogs& dialogs) {
    dialogs.SaveAnswer = file;
    return CreateUpdateTxt(request, dialogs);
}

} // namespace

int RunUpdateTxt(const Arguments& args, std::ostream& out, std::ostream& err) {
    RequireOneProject(args);
    if (!args.Output || args.Output->empty())
        throw UsageError("update-txt needs -o FILE");
    const std::u16string output = FullPath(U16(*args.Output));
    if (DirectoryExists(output))
        throw CommandError("-o \"" + *args.Output + "\" is a folder", kExitFailure);
    RequireRegularOrMissing(output, "-o");

    const Project project = LoadProjectOf(ProjectPlaceOf(args));
    const TProductSettings& s = project.Settings;
    UpdateTxtRequest request;
    request.UpdateUrl = s.UpdateURL;
    request.NewVersion = s.NewVersion;
    request.DownloadLink = s.DownloadLink;
    request.WhatsNewEmpty = s.Changes.empty();
    request.WhatsNewLines = args.Wrap == "none" ? ParagraphLines(s.Changes) : BoxLines(s.Changes);
    request.SupportOldVer = s.SupportOldVer;
    request.WindowCaption = std::u16string(kMainWindowCaption);

    ConsoleDialogs dialogs(out, err);
    if (args.DryRun || args.Diff) {
        // The generator itself writes a scratch copy, so the preview is
        // what the real run writes.
        ScratchFolder scratch;
        dialogs.Quiet = true;
        const std::u16string copy = JoinPath(scratch.Path, u"update.txt");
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
