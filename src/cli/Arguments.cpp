#include "cli/Arguments.h"

#include <algorithm>
#include <initializer_list>

namespace tarvel::cli {

namespace {

struct OptionSpec {
    const char* Name;
    bool TakesValue;
    // The subcommands that take it; empty: all of them.
    std::initializer_list<const char*> Commands;
};

const OptionSpec kOptions[] = {
    {"--folder", true, {}},
    {"--file", true, {}},
    {"--tool-folder", true, {"updater-ini", "check", "set"}},
    {"-o", true, {"update-txt"}},
    {"--output", true, {"update-txt"}},
    {"--changes", true, {"set"}},
    {"--codepage", true, {}},
    {"--wrap", true, {"update-txt"}},
    {"--json", false, {"show", "check"}},
    {"--strict", false, {"check"}},
    {"--dry-run", false, {"set", "updater-ini", "update-txt"}},
    {"--diff", false, {"set", "updater-ini", "update-txt"}},
    {"--version-from-exe", false, {"set"}},
    {"--lossy", false, {"update-txt"}},
    {"-q", false, {}},
    {"--quiet", false, {}},
    {"--help", false, {}},
    {"-h", false, {}},
    {"--version", false, {}},
};

const char* const kCommands[] = {"list", "show", "set", "updater-ini", "update-txt", "check"};

const OptionSpec* findOption(const std::string& name) {
    for (const OptionSpec& option : kOptions)
        if (name == option.Name)
            return &option;
    return nullptr;
}

void store(Arguments& args, const std::string& name, std::string value) {
    if (name == "--folder")
        args.Folder = std::move(value);
    else if (name == "--file")
        args.File = std::move(value);
    else if (name == "--tool-folder")
        args.ToolFolder = std::move(value);
    else if (name == "-o" || name == "--output")
        args.Output = std::move(value);
    else if (name == "--changes")
        args.ChangesFile = std::move(value);
    else if (name == "--codepage")
        args.CodePage = std::move(value);
    else if (name == "--wrap")
        args.Wrap = std::move(value);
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
    else if (name == "--lossy")
        args.Lossy = true;
    else if (name == "-q" || name == "--quiet")
        args.Quiet = true;
    else if (name == "--help" || name == "-h")
        args.Help = true;
    else if (name == "--version")
        args.Version = true;
}

} // namespace

Arguments ParseArguments(std::span<char* const> words) {
    Arguments args;
    std::vector<std::string> given; // the options, to check against the subcommand
    bool optionsEnded = false;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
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
        if (size_t eq = word.find('='); eq != std::string::npos && word.starts_with("--")) {
            name = word.substr(0, eq);
            value = word.substr(eq + 1);
        }
        const OptionSpec* option = findOption(name);
        if (!option)
            throw UsageError("unknown option " + name);
        if (option->TakesValue) {
            if (!value) {
                if (i + 1 == words.size())
                    throw UsageError("option " + name + " needs a value");
                value = words[++i];
            }
            store(args, name, std::move(*value));
        } else {
            if (value)
                throw UsageError("option " + name + " takes no value");
            setFlag(args, name);
        }
        given.push_back(name);
    }
    if (args.Command.empty() || args.Help || args.Version)
        return args;
    if (std::none_of(std::begin(kCommands), std::end(kCommands),
                     [&](const char* c) { return args.Command == c; }))
        throw UsageError("unknown subcommand \"" + args.Command + "\"");
    for (const std::string& name : given) {
        const OptionSpec* option = findOption(name);
        if (option->Commands.size() == 0)
            continue;
        if (std::none_of(option->Commands.begin(), option->Commands.end(),
                         [&](const char* c) { return args.Command == c; }))
            throw UsageError("option " + name + " does not go with " + args.Command);
    }
    if (args.Folder && args.File)
        throw UsageError("--folder and --file name the project in two ways; give one");
    if (args.Wrap != "box" && args.Wrap != "none")
        throw UsageError("--wrap takes \"box\" or \"none\"");
    return args;
}

} // namespace tarvel::cli
