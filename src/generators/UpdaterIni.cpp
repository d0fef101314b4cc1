/*
 * Runs Updater.ini generation in two phases. CheckUpdaterIni gathers file-system facts, hands them
 * to the pure checks and shows each warning. WriteUpdaterIni builds the file in memory, replaces
 * the old one whole, then copies Updater.exe and, when used, Downloader.exe from the tool's
 * folder. The implied downloader rule is applied to a copy of the settings, so the request stays
 * as the user stated it. The write phase needs the folder the check phase derived, and
 * CreateUpdaterIni chains the two only when the checks let the run go on.
 */
#include "generators/UpdaterIni.h"

#include "core/Captions.h"
#include "core/IniFiles.h"
#include "generators/UpdaterIniDocument.h"
#include "generators/UpdaterIniMessages.h"
#include "generators/UpdaterIniPaths.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"

namespace tarvel {

UpdaterIniCheck CheckUpdaterIni(const UpdaterIniRequest& request, Dialogs& dialogs) {
    const TProductSettings& s = request.Settings;
    // Derived before any check runs; it is handed out only when the verdict says the checks got
    // far enough to derive it.
    const std::u16string target = TargetFolder(s.MainExe);
    UpdaterIniFacts facts;
    // Empty paths are tested first, so the file system is never asked about an empty name; both
    // facts otherwise stay false.
    facts.MainExeExists = !s.MainExe.empty() && FileExists(s.MainExe);
    facts.TargetFolderExists = !target.empty() && DirectoryExists(target);
    const UpdaterIniVerdict verdict =
        CheckUpdaterIniInput(s, request.VersionBoxText, target, facts);

    UpdaterIniCheck check;
    if (verdict.TargetFolderDerived)
        check.TargetFolder = target;
    // Warnings are shown in the verdict's order and their focus fields are pushed in that same
    // order, so the i-th focus belongs to the i-th message.
    for (const UpdaterIniWarning& warning : verdict.Warnings) {
        ShowWarning(dialogs, request.WindowCaption, warning.Text);
        check.Focus.push_back(warning.Focus);
    }
    check.Proceed = verdict.Proceed;
    // A stopped run never reports the tick, even when the settings imply the downloader.
    check.TickDownloader = verdict.Proceed && DownloaderImplied(s);
    return check;
}

namespace {

// Taken by value so the caller's settings are untouched; it can only turn CheckUseDownloader on,
// never off.
TProductSettings withImpliedDownloader(TProductSettings settings) {
    if (DownloaderImplied(settings))
        settings.CheckUseDownloader = true;
    return settings;
}

// A failed copy as the command line reports it: both paths and the reason.
std::u16string copyFailure(std::u16string_view text, std::u16string_view from,
                           std::u16string_view to, const SystemError& error) {
    // With text "Cannot copy", paths a and b and reason r this gives: Cannot copy from "a" to "b":
    // r.
    return std::u16string(text) + u" from \"" + std::u16string(from) + u"\" to \"" +
           std::u16string(to) + u"\": " + error.Message;
}

} // namespace

std::optional<TMemIniFile> ReadLanguageStrings(const UpdaterIniRequest& request, Dialogs& dialogs) {
    std::optional<std::u16string> path =
        FindLanguageFile(request.AppFolder, request.Settings.Language);
    if (!path) {
        ShowPlainMessage(dialogs, kApplicationTitle, kLanguageFileNotFoundMessage);
        return std::nullopt;
    }
    // FindLanguageFile picks the file and a missing one is reported above, so callers only test
    // for an empty result; the file is read as UTF-8.
    return TMemIniFile(*path, TextEncoding::Utf8);
}

std::string UpdaterIniBytes(const UpdaterIniRequest& request, const TMemIniFile* language) {
    // Starts from an empty in-memory document with no path, so nothing on disk is merged in; only
    // the keys written below reach the bytes.
    TMemIniFile ini = TMemIniFile::FromBytes(u"", {}, TextEncoding::Utf8);
    WriteGeneralSection(ini, withImpliedDownloader(request.Settings), request.VersionBoxText);
    // Without a language document the output holds only the [General] keys.
    if (language)
        CopyLanguageStrings(*language, ini, request.Settings.Name);
    return ini.Serialize();
}

UpdaterIniWrite WriteUpdaterIni(const UpdaterIniRequest& request,
                                const std::u16string& targetFolder, Dialogs& dialogs) {
    const TProductSettings settings = withImpliedDownloader(request.Settings);
    const std::u16string& caption = request.WindowCaption;
    UpdaterIniWrite result;
    // Set before anything can fail, so a CannotWrite result still names the file.
    result.IniPath = TargetFile(targetFolder, u"Updater.ini");
    // The file is built whole and replaces the old one in one step; the old
    // one is never deleted first. One that cannot be replaced is what the
    // document would have started from: what keeps it from being read ends
    // the run, as loading it would.
    Result<void> replaceable =
        FileExists(result.IniPath) ? MayReplaceFile(result.IniPath) : Result<void>();
    if (!replaceable)
        static_cast<void>(TMemIniFile(result.IniPath, TextEncoding::Utf8));
    // Read before the write result is known, so a missing language file is flagged and reported
    // even when the write then fails.
    const std::optional<TMemIniFile> language = ReadLanguageStrings(request, dialogs);
    result.LanguageFileMissing = !language;
    // When the old file cannot be replaced, its error is carried into written as is, so the one
    // error path below reports it and no bytes are built.
    Result<void> written =
        replaceable ? WriteWholeFile(result.IniPath,
                                     UpdaterIniBytes(request, language ? &*language : nullptr))
                    : replaceable;
    if (!written) {
        ShowError(dialogs, caption,
                  request.ExplainFailures ? u"Cannot create file:\r\n" + result.IniPath + u"\r\n" +
                                                written.error().Message
                                          : CannotCreateUpdaterIniMessage(result.IniPath));
        result.Status = UpdaterIniStatus::CannotWrite;
        return result;
    }
    // Updater.ini is listed first, and stays written even when a later step stops the run.
    result.Written.push_back(result.IniPath);

    // AppFolder ends in a separator, so plain concatenation gives the path.
    const std::u16string updaterSource = request.AppFolder + u"Updater.exe";
    if (!FileExists(updaterSource)) {
        ShowError(dialogs, caption, kUpdaterExeNotFoundMessage);
        result.Status = UpdaterIniStatus::NoUpdater;
        return result;
    }
    const std::u16string updaterTarget = TargetFile(targetFolder, u"Updater.exe");
    // A failed Updater.exe copy ends the run with CannotCopy; the success message is not shown.
    if (Result<void> copied = CopyFile(updaterSource, updaterTarget, false); !copied) {
        ShowError(dialogs, caption,
                  request.ExplainFailures ? copyFailure(kErrorCopyingUpdaterMessage, updaterSource,
                                                        updaterTarget, copied.error())
                                          : std::u16string(kErrorCopyingUpdaterMessage));
        result.Status = UpdaterIniStatus::CannotCopy;
        return result;
    }
    result.Written.push_back(updaterTarget);
    // A failed downloader copy is reported but does not stop the run: the status stays Written and
    // the flag is set. A missing Downloader.exe shows up here as a copy error.
    if (settings.CheckUseDownloader) {
        const std::u16string source = request.AppFolder + u"Downloader.exe";
        const std::u16string target = TargetFile(targetFolder, u"Downloader.exe");
        if (Result<void> copied = CopyFile(source, target, false); !copied) {
            ShowError(dialogs, caption,
                      request.ExplainFailures ? copyFailure(kErrorCopyingDownloaderMessage, source,
                                                            target, copied.error())
                                              : std::u16string(kErrorCopyingDownloaderMessage));
            result.DownloaderCopyFailed = true;
        } else {
            result.Written.push_back(target);
        }
    }
    // Shown also when the downloader copy failed.
    ShowInformation(dialogs, caption, UpdaterIniSuccessMessage(targetFolder));
    return result;
}

UpdaterIniOutcome CreateUpdaterIni(const UpdaterIniRequest& request, Dialogs& dialogs) {
    UpdaterIniOutcome outcome;
    outcome.Check = CheckUpdaterIni(request, dialogs);
    if (outcome.Check.Proceed)
        outcome.Write = WriteUpdaterIni(request, *outcome.Check.TargetFolder, dialogs);
    return outcome;
}

} // namespace tarvel
