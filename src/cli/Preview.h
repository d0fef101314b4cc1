// What --dry-run and --diff show of a file a subcommand would write.
#pragma once

#include "cli/Arguments.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tarvel::cli {

struct PlannedFile {
    std::u16string Path;
    std::optional<std::string> Bytes; // nothing: the file is deleted
    // A copy of another file (Updater.exe): compared as bytes, never shown.
    std::u16string CopiedFrom = {};
};

// --diff: the unified diff of each file against the one it would replace,
// nothing for a file that would stay as it is, so that no output means no
// change; a copy or a text whose bytes alone change gets a line saying so.
// --dry-run alone: each file's bytes (headed "==> <path> <==" when there are
// several; copies are not shown). Nothing without either option. Neither
// writes anything.
void Preview(const Arguments& args, std::ostream& out, const std::vector<PlannedFile>& files);

// After a real run: "wrote <path>" (or "deleted <path>") on standard output
// for each file changed, so a pipeline's log shows what it published; -q
// leaves it out.
void ReportWritten(const Arguments& args, std::ostream& out, const std::vector<PlannedFile>& files);

} // namespace tarvel::cli
