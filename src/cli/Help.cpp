/*
 * Builds every help text as plain strings. MainHelp lays out the usage line, a wrapped
 * introduction, one entry per subcommand, every option marked with its subcommands, the platform's
 * environment variables, the exit statuses and a release-job example. CommandHelp gives one
 * subcommand's usage, description, the options that go with it, the keys for new and set, the
 * check ids for check, and an example. Every entry goes through entry and wrapped, which start
 * descriptions at kTermColumn and break lines at kWidth. The per-command lookups fall through to
 * the help command's own texts for any name they do not match.
 */
#include "cli/Help.h"

#include "cli/Arguments.h"
#include "cli/SystemHelp.h"
#include "core/SettingDescriptions.h"
#include "generators/PublishChecks.h"
#include "platform/Unicode.h"

#include <iterator>
#include <span>
#include <sstream>

namespace tarvel::cli {

namespace {

// Lines are broken before a word that would pass this column, but a word is never split, so a word
// longer than the room left still gets a line of its own and can run past it.
constexpr size_t kWidth = 79;
constexpr size_t kTermColumn = 24; // where the description of an option or key starts

// `text` broken into lines of at most kWidth columns at spaces, each after
// `indent` spaces; the first line continues what stands before it, which
// ends at column `column`.
std::string wrapped(std::string_view text, size_t indent, size_t column = 0) {
    std::string out;
    // at is the column the next character lands in, counted in bytes: a non-ASCII UTF-8 character
    // counts two to four, so such text breaks earlier than it looks.
    size_t at = column;
    bool lineEmpty = true;
    // Column 0 means a fresh line, which gets the indent here; otherwise the caller has already
    // written up to `column`, and the first word follows straight on.
    if (column == 0) {
        out.append(indent, ' ');
        at = indent;
    }
    size_t i = 0;
    while (i < text.size()) {
        // find gives npos for the last word, which min turns into the text's end; two spaces in a
        // row give an empty word, which still adds one space.
        const size_t end = std::min(text.find(' ', i), text.size());
        const std::string_view word = text.substr(i, end - i);
        // A break comes only once the line holds a word, so the first word after a term or an
        // indent is placed whatever its length; at column 75, a five-byte word needs 75+1+5 = 81 >
        // 79 and goes to the next line.
        if (!lineEmpty && at + 1 + word.size() > kWidth) {
            out += '\n';
            out.append(indent, ' ');
            at = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            out += ' ';
            ++at;
        }
        out += word;
        at += word.size();
        lineEmpty = false;
        i = end + 1;
    }
    // Always one closing newline; an empty text gives just the indent (for column 0) and that
    // newline.
    return out + '\n';
}

// "  TERM   description", the description starting at kTermColumn (on the
// next line when the term is too long for that).
std::string entry(const std::string& term, std::string_view description) {
    std::string out = "  " + term;
    // The term needs two spaces before its description: "  " and a 20-character term make 22, and
    // 22+2 = 24 still fits, while a 21-character term pushes the description onto its own line,
    // indented to kTermColumn.
    if (out.size() + 2 > kTermColumn) {
        out += '\n';
        return out + wrapped(description, kTermColumn);
    }
    // Padding reaches exactly kTermColumn, so wrapped is told the line already stands there and
    // adds no indent of its own to the first line.
    out.append(kTermColumn - out.size(), ' ');
    return out + wrapped(description, kTermColumn, kTermColumn);
}

std::string optionTerm(const OptionInfo& option) {
    // Short and Value may be absent; a term reads as the short form, a comma and the long name,
    // then the value name, which --wrap alone joins with '=' and every other option with a space.
    std::string term = option.Short ? std::string(option.Short) + ", " + option.Name : option.Name;
    if (option.Value)
        term += std::string(option.Name == std::string("--wrap") ? "=" : " ") + option.Value;
    return term;
}

// Any name not matched here, help included, gets the help subcommand's summary; usageOf,
// descriptionOf and exampleOf fall through the same way, so a new subcommand needs a branch in all
// four.
const char* summaryOf(const std::string& command) {
    if (command == "list")
        return "the projects, in the order the window lists them";
    if (command == "show")
        return "a project's settings under the project file's key names";
    if (command == "new")
        return "a new project holding a fresh window's values, then the keys given";
    if (command == "set")
        return "change settings and save the project as the window's Save does";
    if (command == "check")
        return "the checks a release should pass before its files are published";
    if (command == "update-txt")
        return "write the update information file, as Create \"Update.txt\" does";
    if (command == "updater-ini")
        return "write Updater.ini beside the main executable and copy Updater.exe (and "
               "Downloader.exe) there, as Create \"Updater.ini\" does";
    return "this help, or a subcommand's";
}

std::string usageOf(const std::string& command) {
    if (command == "list")
        return "tarvel list [--folder DIR]";
    if (command == "show")
        return "tarvel show (PROJECT | --file FILE) [--json]";
    if (command == "new")
        return "tarvel new (PROJECT | --file FILE) [KEY=VALUE...] [options]";
    if (command == "set")
        return "tarvel set (PROJECT | --file FILE) [KEY=VALUE...] [options]";
    if (command == "check")
        return "tarvel check (PROJECT | --file FILE) [options]";
    if (command == "update-txt")
        return "tarvel update-txt (PROJECT | --file FILE) -o FILE [options]";
    if (command == "updater-ini")
        return "tarvel updater-ini (PROJECT | --file FILE) [options]";
    return "tarvel help [SUBCOMMAND]";
}

// Returns std::string because the update-txt text splices in strings from ThisSystemsHelp(); there
// the literal is joined to std::string(WindowFont) so that operator+ has a string on one side.
std::string descriptionOf(const std::string& command) {
    if (command == "list")
        return "The projects of the window's project folder, or of --folder DIR, one name a "
               "line, in the order the window's product list shows them.";
    if (command == "show")
        return "The project's settings as KEY=VALUE lines under the project file's key names, "
               "then its What's New text under [Changes]. --json gives one object: \"File\", "
               "\"ToolVersion\", the keys in the order a save writes them (texts as strings, "
               "flags as true or false, list choices as numbers, -1 for none), then "
               "\"Changes\".";
    if (command == "new")
        return "Creates a project holding what a fresh window shows, then the keys given, and "
               "saves it as the window's Save does. A project named on the command line goes "
               "to the window's project folder (or --folder DIR), which is made when missing; "
               "--file FILE writes that file, named by its file name unless Name= says "
               "otherwise, and makes its folder when that alone is missing. An existing project "
               "is refused (exit status 1, nothing written) unless --force.";
    if (command == "set")
        return "Changes settings and saves the project exactly as the window's Save does, the "
               "project file and its What's New file together, under a lock: two runs at once "
               "keep both changes. A value is one line: a line break or another control "
               "character (a tab aside) is refused and nothing is saved. With a project name, "
               "setting Name saves under the new name, as the window does; --file FILE is the "
               "file read and written, Name being only a key. What's New text from a file "
               "(--changes, --add-changes) is read by its byte-order mark, else as UTF-8 when "
               "it is valid UTF-8, else in the ANSI code page. --add-changes keeps a history: "
               "the file holds version sections ([1.2], then that version's lines), and text "
               "before its first one is refused.";
    if (command == "check")
        return "The pre-publish checks, one finding a line (LEVEL ID KEY: message), then the "
               "count and the code page the checks used. Exit status 1 with an error, or with a "
               "warning under --strict.";
    if (command == "update-txt")
        return "What the window's Create \"Update.txt\" writes, byte for byte, in the ANSI code "
               "page, which the run names. A What's New paragraph is broken into lines where the "
               "window's box breaks it at its designed size, in the window's font, " +
               std::string(ThisSystemsHelp().WindowFont) +
               " (--wrap=box, the default); --wrap=none keeps a paragraph on one line. A "
               "character of NewVersion, DownloadLink or What's New that the code page cannot "
               "hold is an error, unless --lossy. -o - writes to standard output; " +
               ThisSystemsHelp().StreamOutputs + " is written in place.";
    if (command == "updater-ini")
        return "What the window's Create \"Updater.ini\" does, with the same checks and "
               "messages: Updater.ini beside the main executable, in the language of the "
               "project's language file, and Updater.exe (and Downloader.exe when it is used) "
               "copied there from the tool folder. Nothing is written when a file it copies is "
               "missing.";
    return "The help of the command line, or of one subcommand: the same text as tarvel "
           "SUBCOMMAND --help.";
}

// Long examples continue with a backslash and a six-space indent; example() puts two spaces before
// the first line only, so the continuation lines line up as in MainHelp's example.
const char* exampleOf(const std::string& command) {
    if (command == "list")
        return "tarvel list";
    if (command == "show")
        return "tarvel show \"Sample Editor\" --json";
    if (command == "new")
        return "tarvel new --file \"packaging/Sample Editor.ini\" \\\n"
               "      MainExe=../dist/SampleEditor.exe \\\n"
               "      UpdateURL=https://www.example.com/update.txt \\\n"
               "      DownloadLink=https://www.example.com/SampleEditorSetup.exe";
    if (command == "set")
        return "tarvel set \"Sample Editor\" --version-from-exe --add-changes CHANGES.txt";
    if (command == "check")
        return "tarvel check --file \"packaging/Sample Editor.ini\" --tool-folder updater \\\n"
               "      --strict";
    if (command == "update-txt")
        return "tarvel update-txt --file \"packaging/Sample Editor.ini\" -o out/update.txt";
    if (command == "updater-ini")
        return "tarvel updater-ini \"Sample Editor\" --tool-folder /opt/updater";
    return "tarvel help set";
}

// The keys section of new and set: a wrapped header, then each setting from kSettings as an entry
// under its key name, and under a list setting its items numbered from 0.
std::string keysHelp() {
    std::string out = wrapped("keys (without regard to case; flags take 1 or 0, also "
                              "true/false, yes/no, on/off; lists take a number, -1 for none):",
                              0);
    // The What's New text is no key: --changes and --add-changes bring it.
    for (const SettingDescription& setting : kSettings) {
        if (setting.Type == SettingType::Lines)
            continue;
        out += entry(Utf16ToUtf8(setting.Key), setting.Meaning);
        // A list's values are the window's own items, by index.
        const std::span<const std::u16string_view> items = setting.Items;
        // Each item line is kTermColumn+2 spaces, the index and two spaces, so with a one-digit
        // index the text starts at 26+1+2 = 29 = kTermColumn+5, the column wrapped is told and the
        // indent its continuation lines get.
        for (size_t i = 0; i < items.size(); ++i)
            out += std::string(kTermColumn + 2, ' ') + std::to_string(i) + "  " +
                   wrapped(Utf16ToUtf8(items[i]), kTermColumn + 5, kTermColumn + 5);
    }
    return out;
}

// The ids --skip takes, in the order PublishCheckIds() gives them, each described as its level, a
// colon and what it finds.
std::string checksHelp() {
    std::string out = "checks (--skip ID leaves one out):\n";
    for (const PublishCheck& check : PublishCheckIds())
        out += entry(check.Id, std::string(check.Level) + ": " + check.Finds);
    return out;
}

std::string optionsHelp(const std::string& command) {
    std::string out = "options:\n";
    for (const OptionInfo& option : Options()) {
        if (!option.GoesWith(command))
            continue;
        out += entry(optionTerm(option), option.Help);
    }
    return out;
}

std::string example(const std::string& command) {
    return std::string("example:\n  ") + exampleOf(command) + "\n";
}

} // namespace

std::string MainHelp() {
    std::string out = "usage: tarvel SUBCOMMAND [PROJECT | --file FILE] [options]\n\n";
    out += wrapped("The command line of Tarvel Updater's configuration tool, for release "
                   "pipelines: the same project files, Updater.ini and update.txt as the "
                   "window writes, byte for byte. It never opens a window or asks a question.",
                   0);
    out += "\nsubcommands:\n";
    for (const char* command : Subcommands())
        out += entry(command, summaryOf(command));
    out += '\n';
    out += wrapped("PROJECT is the name of a project in the window's project folder (" +
                       std::string(ThisSystemsHelp().ProjectFolder) +
                       ") or in --folder DIR; --file FILE names a project file anywhere "
                       "instead, such as one kept in the product's repository.",
                   0);
    out += "\noptions (tarvel help SUBCOMMAND lists those of one subcommand):\n";
    // Unlike optionsHelp, every option is listed here, each marked with the subcommands it goes
    // with.
    for (const OptionInfo& option : Options()) {
        std::string goes;
        for (const char* command : option.Commands)
            goes += (goes.empty() ? "" : ", ") + std::string(command);
        // An option with no subcommands listed, or with six or more, is shown with its help alone;
        // one with fewer is prefixed by them, as in "new, set: " followed by its help.
        const bool all = option.Commands.empty() || option.Commands.size() >= 6;
        out += entry(optionTerm(option), all ? option.Help : goes + ": " + option.Help);
    }
    out += "\nenvironment:\n";
    for (const auto& [name, meaning] : ThisSystemsHelp().Environment)
        out += entry(name, meaning);
    out += "\nexit status: 0 success, 1 a failure or a check at error level, 2 a usage error.\n";
    out += "\nexample, a release job" + std::string(ThisSystemsHelp().MoreHelp) + ":\n";
    out += "  tarvel set --file \"packaging/Sample Editor.ini\" --version-from-exe \\\n"
           "      --add-changes CHANGES.txt\n"
           "  tarvel check --file \"packaging/Sample Editor.ini\" --tool-folder updater \\\n"
           "      --strict\n"
           "  tarvel update-txt --file \"packaging/Sample Editor.ini\" -o out/update.txt\n";
    return out;
}

std::string CommandHelp(const std::string& command) {
    if (command.empty())
        return MainHelp();
    std::string out = "usage: " + usageOf(command) + "\n\n" + wrapped(descriptionOf(command), 0);
    // The help command has no options, keys or checks section, only its description and example.
    if (command == "help")
        return out + "\n" + example(command);
    out += "\n" + optionsHelp(command);
    // new and set take KEY=VALUE operands, so their help lists the keys; check lists the ids that
    // --skip takes.
    if (command == "new" || command == "set")
        out += "\n" + keysHelp();
    if (command == "check")
        out += "\n" + checksHelp();
    return out + "\n" + example(command);
}

} // namespace tarvel::cli
