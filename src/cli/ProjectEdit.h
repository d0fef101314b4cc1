// What `set` and `new` do to a project: the changes the command line names,
// applied in a fixed order, and the save that follows, as the window's Save
// does it.
#pragma once

#include "cli/Arguments.h"
#include "cli/Project.h"
#include "core/ProductSettings.h"
#include "platform/Encoding.h"

#include <iosfwd>
#include <span>
#include <string>

namespace tarvel::cli {

// The KEY=VALUE operands, then --changes, then --add-changes, then
// --version-from-exe. A wrong key or value is a usage error that says what
// would be right; a value holding a control character, notes that cannot be
// read and a version that cannot be had are errors; nothing is saved after
// any of them.
void ApplyEdits(const Arguments& args, const ProjectPlace& place,
                std::span<const std::string> assignments, TProductSettings& settings);

// --version-from-exe: NewVersion from the main executable's version
// information; none, or one that is not one line, is an error.
void TakeVersionFromExe(const ProjectPlace& place, TProductSettings& settings);

struct SaveRequest {
    TProductSettings Settings;
    // The encoding the companion was read in, kept by the save.
    TextEncoding WhatsNewEncoding = TextEncoding::Ansi;
    // new: an existing project is refused rather than replaced.
    bool RefuseExisting = false;
};

// Saves the project: --file writes the files named, a project name saves
// under the settings' Name as the window does. The language takes the
// spelling of the tool folder's list (one it does not list, when named on
// the command line, is an error). --dry-run and --diff show what would be
// written and write nothing. Returns the exit status.
int SaveEdited(const Arguments& args, const ProjectPlace& place,
               std::span<const std::string> assignments, const SaveRequest& request,
               std::ostream& out, std::ostream& err);

} // namespace tarvel::cli
