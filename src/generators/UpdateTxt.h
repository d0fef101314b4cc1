// The update information file update.txt: the newest version, its download
// link and the What's New text, written where the vendor chooses, for
// uploading to the address that Updater.ini gives the updater.
#pragma once

#include "core/IniFiles.h"
#include "core/ProductSettings.h"
#include "platform/Dialogs.h"

#include <optional>

#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The settings at the request.
struct UpdateTxtRequest {
    std::u16string UpdateUrl;
    std::u16string NewVersion;
    std::u16string DownloadLink;
    // The What's New text's displayed lines: word-wrapped at the box's
    // width, no empty last line.
    std::vector<std::u16string> WhatsNewLines;
    bool WhatsNewEmpty = true; // the whole text is empty
    bool SupportOldVer = false;
    std::u16string WindowCaption;
};

struct UpdateTxtOutcome {
    // The file written; nothing when the run stopped or failed.
    std::optional<std::u16string> Saved;
    // The setting a warning was about, for the focus.
    std::optional<SettingField> Focus;
};

// The first value update.txt would receive that holds a line break: the new
// version or the download link, or Changes for a What's New line that is not
// one line.
std::optional<SettingField> UpdateTxtLineBreak(const UpdateTxtRequest& request);

// Checks the values, asks where to save, writes the file in one atomic
// replace and reports the result. A file that cannot be replaced stays as
// it is; the error of loading it (as the document would start from it) is
// raised as tarvel::Exception, else "Unable to save the file" is shown.
UpdateTxtOutcome CreateUpdateTxt(const UpdateTxtRequest& request, Dialogs& dialogs);

// What keeps the values from making an update.txt: the warning the user
// sees, and the setting it is about when the focus goes there.
struct UpdateTxtProblem {
    std::u16string Text;
    std::optional<SettingField> Focus;
};

// The first check that fails, a value holding a line break last; nothing
// when the values will do.
std::optional<UpdateTxtProblem> CheckUpdateTxt(const UpdateTxtRequest& request);

// The whole file, built in memory: the INI part as a document without
// encoding writes it, preceded with SupportOldVer by the legacy lines, as
// reading that back as a text-lines file, inserting them and writing it
// again gives it.
std::string UpdateTxtBytes(const UpdateTxtRequest& request);

// [Update] Version and URL, then the What's New sections unless the box is
// empty.
void WriteUpdateDocument(TMemIniFile& ini, const UpdateTxtRequest& request);

// The four lines that updaters up to 4.4 read before the INI part: the
// version, the link, the What's New line and an empty line.
std::vector<std::u16string> LegacyLines(const UpdateTxtRequest& request);

// The text after the last slash or backslash; the whole text without one.
std::u16string FileNameFromUrl(std::u16string_view url);

// The What's New format, shown by the "?" beside the box.
std::u16string WhatsNewHelpText();

std::u16string UpdateUrlWarningText();
std::u16string VersionAndLinkWarningText();
std::u16string UnableToSaveText(std::u16string_view fileName);
std::u16string UpdateTxtSavedText(std::u16string_view fileName, std::u16string_view updateUrl);

} // namespace tarvel
