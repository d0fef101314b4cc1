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
    std::optional<std::string> Folder, File, ToolFolder, Output, ChangesFile, AddChangesFile,
        CodePage;
    std::string Wrap = "box";
    std::vector<std::string> Skip; // check ids that check leaves out
    bool Json = false;
    bool Strict = false;
    bool DryRun = false;
    bool Diff = false;
    bool VersionFromExe = false;
    bool Force = false; // new replaces an existing project
    bool Lossy = false; // update.txt may hold '?' for what the code page lacks
    bool Quiet = false; // no "wrote FILE" lines, no success texts
    bool Help = false;
    bool Version = false;
};

// The subcommands, in the order the help lists them.
std::span<const char* const> Subcommands();

// One option, for the parser and the help.
struct OptionInfo {
    const char* Name;
    const char* Short = nullptr; // "-o" beside "--output"
    const char* Value = nullptr; // "FILE": takes a value; nullptr: a flag
    const char* Help = "";
    // The subcommands that take it; empty: every one.
    std::vector<const char*> Commands = {};

    bool GoesWith(const std::string& command) const;
};
std::span<const OptionInfo> Options();

// Options may come before or after the subcommand, as "--name value" or
// "--name=value"; "--" ends them. An unknown subcommand or option, or an
// option the subcommand does not take, is a usage error that names the
// nearest valid one.
Arguments ParseArguments(std::span<char* const> words);

} // namespace tarvel::cli
