// What --dry-run and --diff show of a file a subcommand would write.
#pragma once

#include "cli/Arguments.h"

#include <iosfwd>
#include <optional>
#include <string>

namespace tarvel::cli {

struct PlannedFile {
    std::u16string Path;
    std::optional<std::string> Bytes; // nothing: the file is deleted
};

// --diff: the unified diff of each file against the one it replaces;
// --dry-run alone: each file's bytes (headed "==> <path> <==" when there are
// several). Nothing without either option.
void Preview(const Arguments& args, std::ostream& out, const std::vector<PlannedFile>& files);

// After a real run: "wrote <path>" (or "deleted <path>") on standard output
// for each file changed, so a pipeline's log shows what it published; -q
// leaves it out.
void ReportWritten(const Arguments& args, std::ostream& out, const std::vector<PlannedFile>& files);

} // namespace tarvel::cli
