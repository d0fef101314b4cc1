/*
 * Carries out the project operations over one folder: listing the .ini entries, loading a project
 * with its companion, saving with a check against what was last loaded, and removing. Loads take
 * the folder lock shared and go on without it; saves take it exclusively and let lock errors
 * raise. Each load and save yields a ProjectFilesState, which can be passed back to SaveProject as
 * `known`. SaveProject then detects a change by another program before overwriting it.
 */
#include "store/Projects.h"

#include "core/Captions.h"
#include "core/SingleLineText.h"
#include "platform/CharUpper.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/TextUtil.h"
#include "platform/Unicode.h"
#include "store/ProjectFile.h"

#include <cerrno>

namespace tarvel {

namespace {

void plainMessage(Dialogs& dialogs, std::u16string_view text) {
    ShowPlainMessage(dialogs, kApplicationTitle, text);
}

// The outcome of a save that wrote nothing: Written stays empty and CompanionEncoding keeps its
// default.
SaveOutcome notSaved(SaveResult result, std::optional<SettingField> focus = std::nullopt) {
    SaveOutcome outcome;
    outcome.Result = result;
    outcome.Focus = focus;
    return outcome;
}

} // namespace

std::u16string ProjectLockPath(std::u16string_view projectFolder) {
    return JoinPath(projectFolder, u".tarvel.lock");
}

namespace {

std::u16string lockProblem(std::u16string_view projectFolder, const SystemError& error) {
    const std::u16string lock = ProjectLockPath(projectFolder);
    // EWOULDBLOCK is the case where waiting kProjectLockPatience ran out. Any other error means
    // the lock file itself could not be used, and the system's message is appended.
    if (error.Errno == EWOULDBLOCK)
        return u"The project files in \"" + std::u16string(projectFolder) +
               u"\" are still locked by another run of the tool after " +
               U16(std::to_string(kProjectLockPatience.count())) + u" seconds (lock file \"" +
               lock + u"\").";
    return u"The project files in \"" + std::u16string(projectFolder) +
           u"\" cannot be locked: the lock file \"" + lock + u"\" cannot be used. " + error.Message;
}

} // namespace

std::optional<FileLock> LockProjects(std::u16string_view projectFolder, FileLock::Mode mode) {
    Result<FileLock> lock =
        FileLock::Acquire(ProjectLockPath(projectFolder), mode, kProjectLockPatience);
    if (lock)
        return std::move(*lock);
    // These errors mean the folder cannot hold a lock file (missing, not a folder, not writable).
    // They give no lock rather than an error, so the file operation that follows reports its own
    // failure. Anything else, a timeout included, raises.
    switch (lock.error().Errno) {
    case ENOENT:
    case ENOTDIR:
    case EACCES:
    case EPERM:
    case EROFS:
        return std::nullopt;
    default:
        throw Exception(lockProblem(projectFolder, lock.error()));
    }
}

ProjectList ListProjects(std::u16string_view projectFolder, std::u16string_view name) {
    ProjectList list;
    if (!DirectoryExists(projectFolder))
        return list;
    for (std::u16string& entry : FindFiles(projectFolder, u"*.ini")) {
        // FindFiles names end in ".ini", so cutting four characters leaves the project name.
        entry.resize(entry.size() - 4);
        list.Names.push_back(std::move(entry));
    }
    // Selected stays -1 when nothing is listed or no name is asked for.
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
    // A lock that cannot be had (another run that does not let go, a lock
    // file that is unusable) does not stop a read: at worst one of the two
    // files is a step ahead of the other.
    std::optional<FileLock> lock;
    try {
        lock = LockProjects(projectFolder, FileLock::Mode::Shared);
    } catch (const Exception&) {
    }
    LoadedProject loaded;
    loaded.Settings = ReadProjectFile(path);
    loaded.WhatsNewEncoding = whatsNewEncoding;
    // Without a companion, Changes stays empty as ReadProjectFile left it, and the passed encoding
    // is kept.
    if (std::optional<CompanionText> companion = ReadCompanion(path, whatsNewEncoding)) {
        loaded.Settings.Changes = std::move(companion->Text);
        loaded.WhatsNewEncoding = companion->Encoding;
        loaded.CompanionProblem = std::move(companion->Problem);
    }
    // The state is read after both files while the shared lock, if any, is still held; it is
    // released on return.
    loaded.State = ReadProjectFilesState(path);
    return loaded;
}

std::u16string ChangedOnDiskQuestion(std::u16string_view file) {
    return u"\"" + std::u16string(file) +
           u"\" was changed by another program since it was loaded. Overwrite it?";
}

SaveOutcome SaveProject(std::u16string_view projectFolder, const TProductSettings& settings,
                        TextEncoding whatsNewEncoding, Dialogs& dialogs,
                        const ProjectFilesState* known) {
    const std::u16string& name = settings.Name;
    // The name is tested trimmed but used untrimmed for the path.
    if (Trim(name).empty())
        return notSaved(SaveResult::NoName);
    const std::u16string path = ProjectFilePath(projectFolder, name);
    if (std::optional<SettingField> field = FieldWithLineBreak(settings, SingleLineFields())) {
        ShowWarning(dialogs, kMainWindowCaption, LineBreakRefusal(*field, u"the project file"));
        return notSaved(SaveResult::Refused, field);
    }
    if (std::u16string problem = ProductNameProblem(name); !problem.empty()) {
        ShowWarning(dialogs, kMainWindowCaption, problem);
        return notSaved(SaveResult::Refused, SettingField::Name);
    }
    if (!DirectoryExists(projectFolder) && !CreateDir(projectFolder)) {
        plainMessage(dialogs, u"Cannot create folder: " + std::u16string(projectFolder));
        return notSaved(SaveResult::Refused);
    }
    // The exclusive lock, when there is one, is held from here through the write and released when
    // `lock` is destroyed on return.
    std::optional<FileLock> lock = LockProjects(projectFolder, FileLock::Mode::Exclusive);
    // The on-disk check runs only when `known` describes this same path, compared without regard
    // to case. A save under a new name skips it.
    if (known && SameTextIgnoringCase(known->ProjectFile, path)) {
        const ProjectFilesState now = ReadProjectFilesState(path);
        if (now != *known) {
            // Nobody waits on the lock while the user thinks it over.
            lock.reset();
            // The question names the INI file when it changed, otherwise the companion.
            const std::u16string changed = now.Ini != known->Ini ? path : CompanionPath(path);
            if (!AskYesNo(dialogs, kMainWindowCaption, ChangedOnDiskQuestion(changed)))
                return notSaved(SaveResult::Refused);
            // After a Yes the lock is taken again and the files are written without checking once
            // more.
            lock = LockProjects(projectFolder, FileLock::Mode::Exclusive);
        }
    }
    // WriteProjectFiles raises on a failed write, so an exception leaves here with nothing
    // reported as saved.
    const ProjectFilesWrite written = WriteProjectFiles(path, settings, whatsNewEncoding);
    SaveOutcome saved;
    saved.CompanionEncoding = written.CompanionEncoding;
    saved.Written = written.State;
    return saved;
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
    // The companion is removed only after the project file is gone and "Done" has been shown; a
    // failure to delete it is ignored.
    const std::u16string companion = CompanionPath(path);
    if (FileExists(companion))
        static_cast<void>(DeleteFile(companion));
    return true;
}

void OpenProjectFolder(std::u16string_view projectFolder, const OpenFolderFunction& open) {
    // A missing folder is passed over without a message.
    if (DirectoryExists(projectFolder))
        open(std::u16string(projectFolder));
}

} // namespace tarvel
