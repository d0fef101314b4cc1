// The operations on the projects of the project folder: listing, loading,
// saving, creating and removing. They take settings, names and folders,
// return what happened as data, and reach the user through Dialogs; a front
// end applies the results to whatever shows them.
#pragma once

#include "core/ProductSettings.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileLock.h"
#include "store/ProjectFile.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// The tool's processes take turns over the project files of a folder: a
// change is read, made and written under one lock, so that two runs never
// lose each other's changes. One lock for the folder, since a save may write
// another project than it read (a renamed product).
std::u16string ProjectLockPath(std::u16string_view projectFolder);

// How long a run waits for another to let go of the lock; the runs hold it
// for a read and a write only.
inline constexpr std::chrono::seconds kProjectLockPatience{15};

// The lock. Nothing where the folder cannot hold a lock file because it is
// missing or may not be written: nobody can write the project files there,
// so the reading or writing that follows fails with its own message (as it
// did before there was a lock). Raises, naming the lock file and the
// reason, when another run keeps it too long or the lock file is unusable.
std::optional<FileLock> LockProjects(std::u16string_view projectFolder, FileLock::Mode mode);

struct ProjectList {
    // The names of the folder's "*.ini" entries, in the order the folder
    // gives them.
    std::vector<std::u16string> Names;
    // The entry equal to the name asked for without regard to case; -1 for
    // none.
    int Selected = -1;
};

// The projects of the folder (none when it does not exist), with `name`
// selected when it is listed.
ProjectList ListProjects(std::u16string_view projectFolder, std::u16string_view name);

struct LoadedProject {
    TProductSettings Settings; // Changes holds the companion's text
    // The encoding the What's New text is saved with from now on.
    TextEncoding WhatsNewEncoding = TextEncoding::Ansi;
    // Why the companion could not be read, to tell the user once the
    // project is shown; empty when it was read or there is none.
    std::u16string CompanionProblem;
    // What the two files held, for the save that may later go over them.
    ProjectFilesState State;
};

// The project `name`: nothing for an empty name, and nothing after the
// plain message "File not found: <path>" when it has no file. Raises the
// INI document's errors for a file that cannot be read. Both files are read
// under the folder's lock when it can be had.
std::optional<LoadedProject> LoadProject(std::u16string_view projectFolder,
                                         std::u16string_view name, TextEncoding whatsNewEncoding,
                                         Dialogs& dialogs);

enum class SaveResult {
    Saved,
    // The name is empty after trimming: nothing to save, and nothing said.
    NoName,
    // Nothing was written and the user was told why.
    Refused,
};

struct SaveOutcome {
    SaveResult Result = SaveResult::Saved;
    // The setting at fault, for the focus, after a refusal.
    std::optional<SettingField> Focus;
    // After a save: the companion's encoding from now on, and what the files
    // hold.
    TextEncoding CompanionEncoding = TextEncoding::Ansi;
    std::optional<ProjectFilesState> Written;

    // False only when the user's edits are still unsaved: switching or
    // closing must not go on.
    bool GoOn() const { return Result != SaveResult::Refused; }
};

// Saves the settings as project `settings.Name` (untrimmed): the project
// file and the companion together, under the folder's lock, so that a
// failed write leaves both as they were. A name that would lie outside the
// folder, or a single-line value holding a line break, is refused with a
// warning; a folder that cannot be created with the plain message "Cannot
// create folder: <folder>". When `known` is what the files of that same
// project held when they were last loaded or saved, and they hold something
// else now, the user is asked before they are overwritten; a No refuses the
// save. A failed write, or a lock that cannot be had, raises.
SaveOutcome SaveProject(std::u16string_view projectFolder, const TProductSettings& settings,
                        TextEncoding whatsNewEncoding, Dialogs& dialogs,
                        const ProjectFilesState* known = nullptr);

// The question asked before files another program changed are overwritten.
std::u16string ChangedOnDiskQuestion(std::u16string_view file);

// "Save changes for "<name>"?", asked before the settings shown are left.
bool AskSaveChanges(Dialogs& dialogs, std::u16string_view name);

// The name of a new project, asked in a one-line input; nothing when
// cancelled.
std::optional<std::u16string> AskNewProjectName(Dialogs& dialogs);

// Removes project `name` after asking; true when its project file is gone.
// The companion goes only with its project file.
bool RemoveProject(std::u16string_view projectFolder, std::u16string_view name, Dialogs& dialogs);

// Shows a folder in the file manager.
using OpenFolderFunction = std::function<void(const std::u16string& folder)>;
// Opens the project folder when it exists.
void OpenProjectFolder(std::u16string_view projectFolder, const OpenFolderFunction& open);

} // namespace tarvel
