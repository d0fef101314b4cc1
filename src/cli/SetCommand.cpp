// `set KEY=VALUE ...`: changes settings and saves the project as the
// window's Save does.
#include "cli/Commands.h"

#include "cli/Project.h"
#include "cli/ProjectEdit.h"
#include "cli/Tarvel.h"

namespace tarvel::cli {

int RunSet(const Arguments& args, std::ostream& out, std::ostream& err) {
    const ProjectPlace place = ProjectPlaceOf(args);
    const std::vector<std::string> assignments(args.Operands.begin() + (args.File ? 0 : 1),
                                               args.Operands.end());
    if (assignments.empty() && !args.ChangesFile && !args.AddChangesFile && !args.VersionFromExe)
        throw UsageError(
            "set needs KEY=VALUE, --changes FILE, --add-changes FILE or --version-from-exe");
    // Read and written under one lock: two runs at once keep both changes.
    Project project = LoadProjectOf(place, FileLock::Mode::Exclusive);
    ApplyEdits(args, place, assignments, project.Settings);
    return SaveEdited(args, place, assignments, {project.Settings, project.WhatsNewEncoding}, out,
                      err);
}

} // namespace tarvel::cli
