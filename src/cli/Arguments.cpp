/*
 * Parses the command line into Arguments against one table of options that also feeds the help.
 * ParseArguments walks the words once. Positional words become the subcommand and then its
 * operands. Each option is found by its long or short name, and its value is stored or its flag
 * set under the long name. Only after the whole line is read does it check the subcommand, whether
 * each option given goes with it, and the combinations that no single option can reject.
 */
#include "cli/Arguments.h"

#include "cli/Suggestions.h"

#include <algorithm>

namespace tarvel::cli {

namespace {

// The subcommands in help order; ParseArguments accepts a command only if it is one of these.
const char* const kCommands[] = {"list",  "show",       "new",         "set",
                                 "check", "update-txt", "updater-ini", "help"};

// Each project subcommand, for the options that every one of them takes.
const std::vector<const char*> kProjectCommands = {"show",  "new",        "set",
                                                   "check", "update-txt", "updater-ini"};

// Built on the first call and kept to the end of the process, so the span from Options and the
// pointers ParseArguments keeps stay valid. An entry with an empty Commands list, as for --quiet,
// --help and --version, goes with every subcommand.
const std::vector<OptionInfo>& optionTable() {
    static const std::vector<OptionInfo> options = {
        {"--file", nullptr, "FILE",
         "the project file itself, anywhere, with its What's New text in the .txt file beside "
         "it; a relative MainExe in it is taken from its folder",
         kProjectCommands},
        {"--folder",
         nullptr,
         "DIR",
         "look the project up in DIR rather than the window's project folder",
         {"list", "show", "new", "set", "check", "update-txt", "updater-ini"}},
        {"--output",
         "-o",
         "FILE",
         "the file to write; an existing one is replaced whole; - writes to standard output",
         {"update-txt"}},
        {"--tool-folder",
         nullptr,
         "DIR",
         "the updater's files (Updater.exe, Downloader.exe, Languages/*.txt); the program's own "
         "folder by default",
         {"new", "set", "check", "updater-ini"}},
        {"--changes",
         nullptr,
         "FILE",
         "the whole What's New text from FILE, or from standard input for -",
         {"new", "set"}},
        {"--add-changes",
         nullptr,
         "FILE",
         "FILE's version sections on top of the What's New text, each replacing a section of "
         "the same version; - reads standard input",
         {"new", "set"}},
        {"--version-from-exe",
         nullptr,
         nullptr,
         "NewVersion from the main executable's version information",
         {"new", "set"}},
        {"--force", nullptr, nullptr, "replace an existing project with the new one", {"new"}},
        {"--json", nullptr, nullptr, "one JSON object instead of lines", {"show", "check"}},
        {"--strict", nullptr, nullptr, "fail on warnings too, not only on errors", {"check"}},
        {"--skip", nullptr, "ID", "leave the check ID out (repeatable)", {"check"}},
        {"--wrap",
         nullptr,
         "box|none",
         "break What's New paragraphs into lines where the window's box does (box, the "
         "default), or keep each on one line (none)",
         {"update-txt"}},
        {"--lossy",
         nullptr,
         nullptr,
         "write \"?\" for characters the code page cannot hold, as the window does, rather "
         "than fail",
         {"update-txt"}},
        {"--codepage", nullptr, "N",
         "the ANSI code page of update.txt and of text files without a byte-order mark (else "
         "TARVEL_CODEPAGE, else the locale's)",
         kProjectCommands},
        {"--dry-run",
         nullptr,
         nullptr,
         "print what would be written; change nothing",
         {"new", "set", "update-txt", "updater-ini"}},
        {"--diff",
         nullptr,
         nullptr,
         "print a unified diff of what would change, nothing when nothing would; change "
         "nothing",
         {"new", "set", "update-txt", "updater-ini"}},
        {"--quiet", "-q", nullptr,
         "leave out the list of the files written and the success texts; warnings and errors "
         "are still printed"},
        {"--help", "-h", nullptr, "this help"},
        {"--version", nullptr, nullptr, "the program's version"},
    };
    return options;
}

// Both spellings find the same entry, so "-o" and "--output" are one option; a name still carrying
// "=value" finds nothing.
const OptionInfo* findOption(const std::string& name) {
    for (const OptionInfo& option : optionTable())
        if (name == option.Name || (option.Short && name == option.Short))
            return &option;
    return nullptr;
}

// Keyed on the long name, which ParseArguments passes even when the short one was typed. A
// repeated option overwrites the earlier value, so the last one wins, except --skip, which appends
// each id. A name with no branch here is dropped without a word.
void store(Arguments& args, const std::string& name, std::string value) {
    if (name == "--folder")
        args.Folder = std::move(value);
    else if (name == "--file")
        args.File = std::move(value);
    else if (name == "--tool-folder")
        args.ToolFolder = std::move(value);
    else if (name == "--output")
        args.Output = std::move(value);
    else if (name == "--changes")
        args.ChangesFile = std::move(value);
    else if (name == "--add-changes")
        args.AddChangesFile = std::move(value);
    else if (name == "--codepage")
        args.CodePage = std::move(value);
    else if (name == "--wrap")
        args.Wrap = std::move(value);
    else if (name == "--skip")
        args.Skip.push_back(std::move(value));
}

void setFlag(Arguments& args, const std::string& name) {
    if (name == "--json")
        args.Json = true;
    else if (name == "--strict")
        args.Strict = true;
    else if (name == "--dry-run")
        args.DryRun = true;
    else if (name == "--diff")
        args.Diff = true;
    else if (name == "--version-from-exe")
        args.VersionFromExe = true;
    else if (name == "--force")
        args.Force = true;
    else if (name == "--lossy")
        args.Lossy = true;
    else if (name == "--quiet")
        args.Quiet = true;
    else if (name == "--help")
        args.Help = true;
    else if (name == "--version")
        args.Version = true;
}

// DidYouMean takes strings, so the C-string table is copied into a vector.
std::vector<std::string> words(std::span<const char* const> items) {
    return {items.begin(), items.end()};
}

// The suggestion is sought among every long and every short name.
std::string unknownOption(const std::string& name) {
    std::vector<std::string> names;
    for (const OptionInfo& option : optionTable()) {
        names.push_back(option.Name);
        if (option.Short)
            names.push_back(option.Short);
    }
    return "unknown option " + name + DidYouMean(name, names);
}

} // namespace

std::span<const char* const> Subcommands() {
    return kCommands;
}

bool OptionInfo::GoesWith(const std::string& command) const {
    return Commands.empty() ||
           std::find(Commands.begin(), Commands.end(), command) != Commands.end();
}

std::span<const OptionInfo> Options() {
    return optionTable();
}

// The loop only sorts the words and stores values; the checks that depend on the subcommand wait
// until it is known, since options may come before it.
Arguments ParseArguments(std::span<char* const> given) {
    Arguments args;
    std::vector<const OptionInfo*> named; // to check against the subcommand
    bool optionsEnded = false;
    for (size_t i = 0; i < given.size(); ++i) {
        std::string word = given[i];
        // A word that is empty, lacks a leading '-', is a lone "-" or follows "--" is positional:
        // the first names the subcommand, the rest are operands.
        if (optionsEnded || word.empty() || word[0] != '-' || word == "-") {
            if (args.Command.empty())
                args.Command = word;
            else
                args.Operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = word;
        std::optional<std::string> value;
        // Only the long form splits at '=': "--wrap=none" gives name "--wrap" and value "none",
        // while "-o=x" is looked up whole and is unknown.
        if (size_t eq = word.find('='); eq != std::string::npos && word.starts_with("--")) {
            name = word.substr(0, eq);
            value = word.substr(eq + 1);
        }
        const OptionInfo* option = findOption(name);
        if (!option)
            throw UsageError(unknownOption(name));
        // A value not given with '=' is the next word, whatever it starts with, so "--output -"
        // and "-o -" both take "-".
        if (option->Value) {
            if (!value) {
                // At the last word nothing is left to take: a trailing "--output" fails with
                // "needs a value (FILE)".
                if (i + 1 == given.size())
                    throw UsageError("option " + name + " needs a value (" + option->Value + ")");
                value = given[++i];
            }
            store(args, option->Name, std::move(*value));
        } else {
            if (value)
                throw UsageError("option " + name + " takes no value");
            setFlag(args, option->Name);
        }
        named.push_back(option);
    }
    // With no subcommand, as for "tarvel --version" or an empty line, nothing else is checked.
    if (args.Command.empty())
        return args;
    if (std::none_of(std::begin(kCommands), std::end(kCommands),
                     [&](const char* c) { return args.Command == c; }))
        throw UsageError("unknown subcommand \"" + args.Command + "\"" +
                         DidYouMean(args.Command, words(kCommands)));
    // Help and version return before the option checks, so "tarvel check --help --output x" asks
    // for help rather than failing.
    if (args.Help || args.Version)
        return args;
    for (const OptionInfo* option : named)
        if (!option->GoesWith(args.Command))
            throw UsageError("option " + std::string(option->Name) + " does not go with " +
                             args.Command);
    if (args.Folder && args.File)
        throw UsageError("--folder and --file name the project in two ways; give one");
    // An optional equals "-" only when it holds a value, so an option that was not given never
    // matches.
    if (args.ChangesFile == "-" && args.AddChangesFile == "-")
        throw UsageError("--changes - and --add-changes - would both read standard input; give "
                         "one of them a file");
    // Wrap starts as "box", so this fails only on a value given with --wrap.
    if (args.Wrap != "box" && args.Wrap != "none")
        throw UsageError("--wrap takes \"box\" or \"none\", not \"" + args.Wrap + "\"");
    return args;
}

} // namespace tarvel::cli
