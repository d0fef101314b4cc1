#include "store/Projects.h"

#include "core/Captions.h"
#include "platform/CharUpper.h"
#include "platform/FileSystem.h"
#include "platform/TextUtil.h"
#include "store/ProjectFile.h"

namespace tarvel {

namespace {

void plainMessage(Dialogs& dialogs, std::u16string_view text) {
    ShowPlainMessage(dialogs, kApplicationTitle, text);
}

} // namespace

ProjectList ListProjects(std::u16string_view projectFolder, std::u16string_view name) {
    ProjectList list;
    if (!DirectoryExists(projectFolder))
        return list;
    for (std::u16string& entry : FindFiles(projectFolder, u"*.ini")) {
        entry.resize(entry.size() - 4);
        list.Names.push_back(std::move(entry));
    }
    if (!list.Names.empty() && !name.empty())
        list.Selected = IndexIgnoringCase(list.Names, name);
    return list;
}

std::optional<LoadedProject> LoadProject(std::u16string_view projectFolder,
                                         std::u16string_view name, TextEncoding whatsNewEncoding,
                                         Dialogs& dialogs) {
    if (name.empty())
        return std::nullopt;
    const std::u16string path = ProjectFilePath(projectFolder, name);
    if (!FileExists(path)) {
        plainMessage(dialogs, u"File not found: " + path);
        return std::nullopt;
    }
    LoadedProject loaded;
    loaded.Settings = ReadProjectFile(path);
    loaded.WhatsNewEncoding = whatsNewEncoding;
    if (std::optional<CompanionText> companion = ReadCompanion(path, whatsNewEncoding)) {
        loaded.Settings.Changes = std::move(companion->Text);
        loaded.WhatsNewEncoding = companion->Encoding;
        loaded.CompanionProblem = std::move(companion->Problem);
    }
    return loaded;
}

SaveOutcome SaveProject(std::u16string_view projectFolder, const TProductSettings& settings,
                        TextEncoding whatsNewEncoding, Dialogs& dialogs) {
    const std::u16string& name = settings.Name;
    if (Trim(name).empty())
        return {SaveResult::NoName, std::nullopt};
    if (std::u16string problem = ProductNameProblem(name); !problem.empty()) {
        ShowWarning(dialogs, kMainWindowCaption, problem);
        return {SaveResult::Refused, SettingField::Name};
    }
    if (!DirectoryExists(projectFolder) && !CreateDir(projectFolder)) {
        plainMessage(dialogs, u"Cannot create folder: " + std::u16string(projectFolder));
        return {SaveResult::Refused, std::nullopt};
    }
    const std::u16string path = ProjectFilePath(projectFolder, name);
    WriteProjectFiles(path, settings, whatsNewEncoding);
    return {SaveResult::Saved, std::nullopt};
}

bool AskSaveChanges(Dialogs& dialogs, std::u16string_view name) {
    return AskYesNo(dialogs, kMainWindowCaption,
                    u"Save changes for \"" + std::u16string(name) + u"\"?");
}

std::optional<std::u16string> AskNewProjectName(Dialogs& dialogs) {
    return dialogs.InputLine({u"Tarvel Updater", u"Enter Product Name:", u""});
}

bool RemoveProject(std::u16string_view projectFolder, std::u16string_view name, Dialogs& dialogs) {
    if (Trim(name).empty())
        return false;
    const std::u16string path = ProjectFilePath(projectFolder, name);
    if (!FileExists(path)) {
        plainMessage(dialogs, u"File not found: " + path);
        return false;
    }
    if (!AskYesNo(dialogs, kMainWindowCaption,
                  u"Remove settings for \"" + std::u16string(name) + u"\"?" + u"\r\r" + u"File: " +
                      path))
        return false;
    // The companion goes only with its project: removing it alone would
    // lose the What's New text of a project that is still listed.
    if (!DeleteFile(path)) {
        ShowWarning(dialogs, kMainWindowCaption,
                    u"The project \"" + std::u16string(name) +
                        u"\" could not be removed: the file \"" + path + u"\" cannot be deleted.");
        return false;
    }
    plainMessage(dialogs, u"Done");
    const std::u16string companion = CompanionPath(path);
    if (FileExists(companion))
        static_cast<void>(DeleteFile(companion));
    return true;
}

void OpenProjectFolder(std::u16string_view projectFolder, const OpenFolderFunction& open) {
    if (DirectoryExists(projectFolder))
        open(std::u16string(projectFolder));
}

} // namespace tarvel
