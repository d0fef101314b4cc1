// `updater-ini`: what Create "Updater.ini" does, with the same checks and
// messages, from the project's settings.
#include "cli/Commands.h"

#include "cli/ConsoleDialogs.h"
#include "cli/Preview.h"
#include "cli/Project.h"
#include "cli/Tarvel.h"
#include "core/Captions.h"
#include "generators/UpdaterIni.h"
#include "generators/UpdaterIniDocument.h"
#include "generators/UpdaterIniMessages.h"
#include "generators/UpdaterIniPaths.h"
#include "platform/FileSystem.h"

#include <ostream>

namespace tarvel::cli {

namespace {

// The files the run copies from the tool's folder must be there before
// anything is written: a pipeline should not leave an Updater.ini without
// its updater.
void requireToolFiles(const UpdaterIniRequest& request, ConsoleDialogs& dialogs) {
    if (!FileExists(request.AppFolder + u"Updater.exe")) {
        ShowError(dialogs, kMainWindowCaption, kUpdaterExeNotFoundMessage);
        throw CommandError("Updater.exe is missing from the tool folder \"" +
                               Utf8(request.AppFolder) + "\"",
                           kExitFailure);
    }
    TProductSettings settings = request.Settings;
    if ((settings.CheckUseDownloader || DownloaderImplied(settings)) &&
        !FileExists(request.AppFolder + u"Downloader.exe"))
        throw CommandError("Downloader.exe, which CheckUseDownloader needs, is missing from the "
                           "tool folder \"" +
                               Utf8(request.AppFolder) + "\"",
                           kExitFailure);
    if (!FindLanguageFile(request.AppFolder, settings.Language)) {
        ShowPlainMessage(dialogs, kApplicationTitle, kLanguageFileNotFoundMessage);
        throw CommandError("Language: no file \"" + Utf8(settings.Language) +
                               ".txt\" nor \"English.txt\" in \"" + Utf8(request.AppFolder) +
                               "Languages\"",
                           kExitFailure);
    }
}

} // namespace

int RunUpdaterIni(const Arguments& args, std::ostream& out, std::ostream& err) {
    RequireOneProject(args);
    const Project project = LoadProjectOf(ProjectPlaceOf(args));
    UpdaterIniRequest request;
    request.AppFolder = ToolFolderOf(args);
    request.Settings = AsTheWindowShows(WithMainExeFromProject(project.Place, project.Settings),
                                        request.AppFolder);
    request.VersionBoxText = VersionBoxText(request.Settings);
    request.WindowCaption = std::u16string(kMainWindowCaption);
    request.ExplainFailures = true;

    ConsoleDialogs dialogs(out, err);
    // -q: the window's success text goes with the list of files.
    dialogs.Quiet = args.Quiet;
    // A check that stops the run shows its reason as the window's last
    // warning: here that one is the error.
    dialogs.HoldWarnings = true;
    const UpdaterIniCheck check = CheckUpdaterIni(request, dialogs);
    dialogs.ReleaseWarnings(!check.Proceed);
    if (!check.Proceed)
        return kExitFailure;
    requireToolFiles(request, dialogs);
    const std::u16string& target = *check.TargetFolder;

    if (args.DryRun || args.Diff) {
        const std::optional<TMemIniFile> language = ReadLanguageStrings(request, dialogs);
        const bool downloader = check.TickDownloader || request.Settings.CheckUseDownloader;
        std::vector<PlannedFile> files{{TargetFile(target, u"Updater.ini"),
                                        UpdaterIniBytes(request, language ? &*language : nullptr)}};
        for (const std::u16string_view program : {u"Updater.exe", u"Downloader.exe"}) {
            // Copies show in the diff only: a dry run prints the text it writes.
            if (!args.Diff || (program == u"Downloader.exe" && !downloader))
                continue;
            const std::u16string from = request.AppFolder + std::u16string(program);
            Result<std::string> bytes = ReadWholeFile(from);
            if (!bytes)
                throw CommandError("cannot read \"" + Utf8(from) +
                                       "\": " + Utf8(bytes.error().Message),
                                   kExitFailure);
            files.push_back({TargetFile(target, program), std::move(*bytes), from});
        }
        Preview(args, out, files);
        if (!args.Diff)
            err << "would copy Updater.exe" << (downloader ? " and Downloader.exe" : "") << " to \""
                << Utf8(target) << "\"\n";
        return kExitOk;
    }
    const UpdaterIniWrite written = WriteUpdaterIni(request, target, dialogs);
    std::vector<PlannedFile> files;
    for (const std::u16string& file : written.Written)
        files.push_back({file, std::string()});
    ReportWritten(args, out, files);
    const bool complete = written.Status == UpdaterIniStatus::Written &&
                          !written.LanguageFileMissing && !written.DownloaderCopyFailed;
    return complete ? kExitOk : kExitFailure;
}

} // namespace tarvel::cli
