// The command line's words: a subcommand, its operands and options.
#pragma once

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvel::cli {

// A command line that does not say something the program can do.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Arguments {
    std::string Command; // empty before a subcommand is named
    std::vector<std::string> Operands;
    std::optional<std::string> Folder, File, ToolFolder, Output, ChangesFile, CodePage;
    std::string Wrap = "box";
    bool Json = false;
    bool Strict = false;
    bool DryRun = false;
    bool Diff = false;
    bool VersionFromExe = false;
    bool Lossy = false; // update.txt may hold '?' for what the code page lacks
    bool Quiet = false; // no "wrote FILE" lines
    bool Help = false;
    bool Version = false;
};

// Options may come before or after the subcommand, as "--name value" or
// "--name=value"; "--" ends them. An option the subcommand does not take is
// a usage error.
Arguments ParseArguments(std::span<char* const> words);

} // namespace tarvel::cli
