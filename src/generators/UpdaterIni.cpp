#include "generators/UpdaterIni.h"

#include "core/Captions.h"
#include "core/IniFiles.h"
#include "generators/UpdaterIniDocument.h"
#include "generators/UpdaterIniMessages.h"
#include "generators/UpdaterIniPaths.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"

namespace tarvel {

namespace {

// False when the language file is missing: the strings are left out.
bool addLanguageStrings(const UpdaterIniRequest& request, TMemIniFile& ini, Dialogs& dialogs) {
    auto path = FindLanguageFile(request.AppFolder, request.Settings.Language);
    if (!path) {
        ShowPlainMessage(dialogs, kApplicationTitle, kLanguageFileNotFoundMessage);
        return false;
    }
    TMemIniFile language(*path, TextEncoding::Utf8);
    CopyLanguageStrings(language, ini, request.Settings.Name);
    return true;
}

} // namespace

UpdaterIniCheck CheckUpdaterIni(const UpdaterIniRequest& request, Dialogs& dialogs) {
    const TProductSettings& s = request.Settings;
    const std::u16string target = TargetFolder(s.MainExe);
    UpdaterIniFacts facts;
    facts.MainExeExists = !s.MainExe.empty() && FileExists(s.MainExe);
    facts.TargetFolderExists = !target.empty() && DirectoryExists(target);
    const UpdaterIniVerdict verdict =
        CheckUpdaterIniInput(s, request.VersionBoxText, target, facts);

    UpdaterIniCheck check;
    if (verdict.TargetFolderDerived)
        check.TargetFolder = target;
    for (const UpdaterIniWarning& warning : verdict.Warnings) {
        ShowWarning(dialogs, request.WindowCaption, warning.Text);
        check.Focus.push_back(warning.Focus);
    }
    check.Proceed = verdict.Proceed;
    check.TickDownloader = verdict.Proceed && DownloaderImplied(s);
    return check;
}

namespace {

TProductSettings withImpliedDownloader(TProductSettings settings) {
    if (DownloaderImplied(settings))
        settings.CheckUseDownloader = true;
    return settings;
}

} // namespace

TMemIniFile UpdaterIniDocument(const UpdaterIniRequest& request, const std::u16string& targetFolder,
                               Dialogs& dialogs, bool& languageMissing) {
    const std::u16string iniPath = TargetFile(targetFolder, u"Updater.ini");
    TMemIniFile ini(iniPath, TextEncoding::Utf8);
    WriteGeneralSection(ini, withImpliedDownloader(request.Settings), request.VersionBoxText);
    languageMissing = !addLanguageStrings(request, ini, dialogs);
    return ini;
}

UpdaterIniWrite WriteUpdaterIni(const UpdaterIniRequest& request,
                                const std::u16string& targetFolder, Dialogs& dialogs) {
    const TProductSettings settings = withImpliedDownloader(request.Settings);
    UpdaterIniWrite result;
    result.IniPath = TargetFile(targetFolder, u"Updater.ini");
    // A file that cannot be deleted is the starting point of the new one.
    // Through a link its target goes, and the write recreates it there.
    if (FileExists(result.IniPath))
        static_cast<void>(DeleteFile(ResolveLinks(result.IniPath)));

    TMemIniFile ini =
        UpdaterIniDocument(request, targetFolder, dialogs, result.LanguageFileMissing);
    const std::u16string& caption = request.WindowCaption;
    try {
        ini.UpdateFile();
    } catch (const Exception&) {
        ShowError(dialogs, caption, CannotCreateUpdaterIniMessage(result.IniPath));
        result.Status = UpdaterIniStatus::CannotWrite;
        return result;
    }

    const std::u16string updaterSource = request.AppFolder + u"Updater.exe";
    if (!FileExists(updaterSource)) {
        ShowError(dialogs, caption, kUpdaterExeNotFoundMessage);
        result.Status = UpdaterIniStatus::NoUpdater;
        return result;
    }
    if (!CopyFile(updaterSource, TargetFile(targetFolder, u"Updater.exe"), false)) {
        ShowError(dialogs, caption, kErrorCopyingUpdaterMessage);
        result.Status = UpdaterIniStatus::CannotCopy;
        return result;
    }
    if (settings.CheckUseDownloader &&
        !CopyFile(request.AppFolder + u"Downloader.exe",
                  TargetFile(targetFolder, u"Downloader.exe"), false)) {
        ShowError(dialogs, caption, kErrorCopyingDownloaderMessage);
        result.DownloaderCopyFailed = true;
    }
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
