// Creating Updater.ini: checks the product's settings, writes the updater's
// configuration into the product's folder, copies the updater programs
// beside it and reports the outcome. Two steps, so that a front end can show
// the result of the checks (focus, the implied downloader tick) before
// anything is written: CheckUpdaterIni, then WriteUpdaterIni.
#pragma once

#include "core/IniFiles.h"
#include "core/ProductSettings.h"
#include "generators/UpdaterIniChecks.h"
#include "platform/Dialogs.h"

#include <optional>
#include <string>
#include <vector>

namespace tarvel {

struct UpdaterIniRequest {
    TProductSettings Settings;     // as the user states them
    std::u16string VersionBoxText; // what the version box shows
    std::u16string AppFolder;      // the tool's folder, ending in a separator
    std::u16string WindowCaption;  // caption of the message boxes
    // The command line's reports of a failed write or copy: the paths and
    // the system's reason, where the window shows its own fixed texts.
    bool ExplainFailures = false;
};

struct UpdaterIniCheck {
    // The setting each warning shown was about, in order.
    std::vector<SettingField> Focus;
    // The product's folder, derived once the name and version-box checks
    // pass, also when a later check stops the run.
    std::optional<std::u16string> TargetFolder;
    bool Proceed = false;
    // A setting needs the downloader: "Use Downloader" becomes ticked.
    bool TickDownloader = false;
};

// Shows the warnings of the checks, each with the warning icon.
UpdaterIniCheck CheckUpdaterIni(const UpdaterIniRequest& request, Dialogs& dialogs);

enum class UpdaterIniStatus {
    Written,     // Updater.ini and the programs are in place
    CannotWrite, // Updater.ini could not be written
    NoUpdater,   // the tool's folder has no Updater.exe
    CannotCopy,  // Updater.exe could not be copied
};

struct UpdaterIniWrite {
    UpdaterIniStatus Status = UpdaterIniStatus::Written;
    std::u16string IniPath;
    // The files written, Updater.ini first, in order.
    std::vector<std::u16string> Written;
    // Reported along the way; the run went on without them.
    bool LanguageFileMissing = false;
    bool DownloaderCopyFailed = false;
};

// The language document whose [Updater] strings go into Updater.ini: the
// chosen language's file, else the English one. Without either, the plain
// message "Error: Language file not found." is shown and nothing returned.
// Errors reading the file are raised.
std::optional<TMemIniFile> ReadLanguageStrings(const UpdaterIniRequest& request, Dialogs& dialogs);

// Updater.ini as bytes: the [General] keys of the settings (the implied
// rules applied) and the version box, then the strings of `language` when
// there is one.
std::string UpdaterIniBytes(const UpdaterIniRequest& request, const TMemIniFile* language);

// Writes Updater.ini into `targetFolder` in one atomic replace, copies
// Updater.exe (and Downloader.exe when used, the implied rules applied) and
// reports the outcome. An Updater.ini that cannot be replaced stays as it
// is. Errors reading the language file, or the old Updater.ini that cannot
// be replaced, are not caught here: they end the run and reach the caller.
UpdaterIniWrite WriteUpdaterIni(const UpdaterIniRequest& request,
                                const std::u16string& targetFolder, Dialogs& dialogs);

struct UpdaterIniOutcome {
    UpdaterIniCheck Check;
    std::optional<UpdaterIniWrite> Write; // when the checks passed
};

// Both steps, for callers that apply nothing in between.
UpdaterIniOutcome CreateUpdaterIni(const UpdaterIniRequest& request, Dialogs& dialogs);

} // namespace tarvel
