#include "generators/UpdateTxt.h"

#include "core/ProductSettings.h"
#include "core/SingleLineText.h"
#include "core/TextFiles.h"
#include "generators/WhatsNewSections.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextUtil.h"

#include <optional>

namespace tarvel {

namespace {

// A name the file system can be given as it stands. A NUL would cut the
// name short, and a lone surrogate other than those that stand for a
// name's bytes (U+DC80 to U+DCFF, see FileNameFromBytes) has no file-system
// spelling, so either would write some other file than the one reported.
bool IsUsableFileName(std::u16string_view name) {
    if (name.empty())
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char16_t c = name[i];
        if (c == u'\0')
            return false;
        if (IsHighSurrogate(c)) {
            if (i + 1 == name.size() || !IsLowSurrogate(name[i + 1]))
                return false;
            ++i;
        } else if (IsLowSurrogate(c) && c < 0xDC80) {
            return false;
        }
    }
    return true;
}

} // namespace

void WriteUpdateDocument(TMemIniFile& ini, const UpdateTxtRequest& request) {
    ini.WriteString(u"Update", u"Version", request.NewVersion);
    ini.WriteString(u"Update", u"URL", request.DownloadLink);
    if (!request.WhatsNewEmpty)
        WriteWhatsNewSections(ini, request.WhatsNewLines);
}

std::vector<std::u16string> LegacyLines(const UpdateTxtRequest& request) {
    std::u16string whatsNew;
    if (!request.WhatsNewEmpty)
        whatsNew = WhatsNewLegacyLine(request.WhatsNewLines);
    return {request.NewVersion, request.DownloadLink, std::move(whatsNew), std::u16string()};
}

std::optional<SettingField> UpdateTxtLineBreak(const UpdateTxtRequest& request) {
    if (HoldsLineBreak(request.NewVersion))
        return SettingField::NewVersion;
    if (HoldsLineBreak(request.DownloadLink))
        return SettingField::DownloadLink;
    for (const std::u16string& line : request.WhatsNewLines)
        if (HoldsLineBreak(line))
            return SettingField::Changes;
    return std::nullopt;
}

std::string UpdateTxtBytes(const UpdateTxtRequest& request) {
    TMemIniFile ini = TMemIniFile::FromBytes(u"", {});
    WriteUpdateDocument(ini, request);
    std::string bytes = ini.Serialize();
    if (!request.SupportOldVer)
        return bytes;
    // The legacy lines go in front of the INI part as it was written, read
    // back in the encoding it was written in: so the lines are split and
    // encoded exactly as the window's two writes did.
    TextLines file;
    file.LoadFromBytes(bytes);
    std::vector<std::u16string> legacy = LegacyLines(request);
    file.Lines.insert(file.Lines.begin(), std::make_move_iterator(legacy.begin()),
                      std::make_move_iterator(legacy.end()));
    return file.SaveToBytes();
}

std::optional<UpdateTxtProblem> CheckUpdateTxt(const UpdateTxtRequest& request) {
    if (request.UpdateUrl.empty() || request.UpdateUrl == kDefaultUpdateUrl)
        return UpdateTxtProblem{UpdateUrlWarningText(), SettingField::UpdateURL};
    if (request.NewVersion.empty() || request.DownloadLink.empty())
        return UpdateTxtProblem{VersionAndLinkWarningText(), std::nullopt};
    if (std::optional<SettingField> field = UpdateTxtLineBreak(request))
        return UpdateTxtProblem{LineBreakRefusal(*field, u"\"update.txt\""), field};
    return std::nullopt;
}

UpdateTxtOutcome CreateUpdateTxt(const UpdateTxtRequest& request, Dialogs& dialogs) {
    const std::u16string& caption = request.WindowCaption;
    if (std::optional<UpdateTxtProblem> problem = CheckUpdateTxt(request)) {
        ShowWarning(dialogs, caption, problem->Text);
        return {std::nullopt, problem->Focus};
    }

    SaveFileRequest save;
    save.FileName = FileNameFromUrl(request.UpdateUrl);
    std::optional<std::u16string> chosen = dialogs.SaveFile(save);
    if (!chosen)
        return {};
    const std::u16string& name = *chosen;
    if (!IsUsableFileName(name)) {
        ShowWarning(dialogs, caption, UnableToSaveText(name));
        return {};
    }

    // The file is built whole and replaces the old one in one step, so that
    // no failure or kill leaves no file or half of one; the old file is
    // never deleted first. A name of 260 characters or more is written in
    // its long form.
    const std::u16string longName = ToLongPath(name);
    if (FileExists(longName) && !MayReplaceFile(longName)) {
        // A file that cannot be replaced is what the document would have
        // started from: what keeps it from being read is the error.
        const TMemIniFile old(longName);
        ShowWarning(dialogs, caption, UnableToSaveText(name));
        return {};
    }
    if (!WriteWholeFile(longName, UpdateTxtBytes(request))) {
        ShowWarning(dialogs, caption, UnableToSaveText(name));
        return {};
    }
    ShowInformation(dialogs, caption, UpdateTxtSavedText(name, request.UpdateUrl));
    return {name, std::nullopt};
}

std::u16string FileNameFromUrl(std::u16string_view url) {
    size_t pos = url.find_last_of(u"/\\");
    return std::u16string(pos == std::u16string_view::npos ? url : url.substr(pos + 1));
}

std::u16string WhatsNewHelpText() {
    return u"Use the following format (version number must be in square brackets):\r\n\r\n"
           u"[1.1]\r\nAdded new features\r\nFixed some bugs\r\n\r\n"
           u"[1.0]\r\nAdded new features\r\nFixed some bugs";
}

std::u16string UpdateUrlWarningText() {
    return u"Please enter the correct URL of Update Information File (location of the "
           u"\"update.txt\" file at your website).\r\nExample: " +
           std::u16string(kExampleUpdateUrl);
}

std::u16string VersionAndLinkWarningText() {
    return u"Please enter a new version number and a link to download it.";
}

std::u16string UnableToSaveText(std::u16string_view fileName) {
    return u"Unable to save the file:\r\n" + std::u16string(fileName);
}

std::u16string UpdateTxtSavedText(std::u16string_view fileName, std::u16string_view updateUrl) {
    return u"Saved in:\r\n" + std::u16string(fileName) + u"\r\n\r\n" +
           u"Now you neeed to upload this file \"" + ExtractFileName(fileName) +
           u"\" at your website:" + u"\r\n" + std::u16string(updateUrl);
}

} // namespace tarvel
