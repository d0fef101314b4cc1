// The command line `tarvel`: the project operations and the two generators
// for release pipelines, over the same project files as the window. Never
// a window, never a question: what the window would ask is a flag.
#pragma once

#include <iosfwd>

namespace tarvel::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // a failure, or a check at error level
inline constexpr int kExitUsage = 2;   // the usage is printed on standard error

int RunTarvel(int argc, char** argv, std::ostream& out, std::ostream& err);

} // namespace tarvel::cli
