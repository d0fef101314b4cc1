// The command line's help: what each subcommand does, its options, the keys
// a project holds and an example.
#pragma once

#include <string>

namespace tarvel::cli {

// tarvel --help: every subcommand and every option.
std::string MainHelp();

// tarvel SUBCOMMAND --help, and tarvel help SUBCOMMAND: its usage, what it
// does, its options, for new and set the keys, for check the check ids,
// and an example. The main help for an empty name.
std::string CommandHelp(const std::string& command);

} // namespace tarvel::cli
