// `new`: a project holding what a fresh window shows, then the given keys,
// saved as the window's Save does.
#include "cli/Commands.h"

#include "cli/Project.h"
#include "cli/ProjectEdit.h"
#include "cli/Tarvel.h"
#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"
#include "store/Projects.h"

#include <vector>

namespace tarvel::cli {

namespace {

// Creates the folder and, where `parents`, the folders above it that are
// missing; a folder that cannot be made is an error naming it.
void makeFolder(const std::u16string& folder, bool parents) {
    if (folder.empty() || DirectoryExists(folder))
        return;
    if (parents) {
        const std::u16string parent = ExtractFileDir(folder);
        if (parent != folder)
            makeFolder(parent, true);
    }
    if (Result<void> made = CreateDir(folder); !made)
        throw CommandError("cannot create the folder \"" + Utf8(folder) +
                               "\": " + Utf8(made.error().Message),
                           kExitFailure);
}

// The lock of the folder the project goes into, as set takes it.
std::optional<FileLock> lockFolder(const std::u16string& folder) {
    try {
        return LockProjects(folder, FileLock::Mode::Exclusive);
    } catch (const Exception& e) {
        throw CommandError(Utf8(e.message()), kExitFailure);
    }
}

} // namespace

int RunNew(const Arguments& args, std::ostream& out, std::ostream& err) {
    const ProjectPlace place = ProjectPlaceOf(args);
    const std::vector<std::string> assignments(args.Operands.begin() + (args.File ? 0 : 1),
                                               args.Operands.end());
    TProductSettings settings; // what a fresh window shows
    if (args.File) {
        const std::u16string name = ExtractFileName(place.File);
        settings.Name = name.substr(0, name.size() - 4);
    } else {
        settings.Name = FileNameFromBytes(args.Operands.front());
    }
    // The version is read once the folder is there: a MainExe relative to
    // the project file may pass through it ("../dist/app.exe").
    Arguments edits = args;
    edits.VersionFromExe = false;
    ApplyEdits(edits, place, assignments, settings);
    // The folder is made as a first start of the window makes it: the
    // launcher and the window the default one, the window's Save one more
    // level for a folder or a file named on the command line.
    if (!args.DryRun && !args.Diff)
        makeFolder(place.Folder, !args.File && !args.Folder);
    if (args.VersionFromExe)
        TakeVersionFromExe(place, settings);
    // Whether the project exists is asked, and the answer acted on, under
    // the folder's lock.
    const std::optional<FileLock> lock = lockFolder(place.Folder);
    SaveRequest request;
    request.Settings = std::move(settings);
    request.RefuseExisting = !args.Force;
    return SaveEdited(args, place, assignments, request, out, err);
}

} // namespace tarvel::cli
