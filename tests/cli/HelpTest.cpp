// The help as a newcomer reads it: every subcommand and option named, each
// subcommand's options, keys, list values, checks and an example; a slip of
// the keyboard answered with the word meant, on the error's first line.
#include "cli/TarvelFixture.h"

#include "support/Staging.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace tarvel::test {
namespace {

// The seven subcommands the help tests walk; a subcommand left out of this list has its help, its
// example and its manual entry go unchecked.
const std::vector<std::string> kSubcommands{"list",  "show",       "new",        "set",
                                            "check", "update-txt", "updater-ini"};

TEST_F(Tarvel, HelpNamesEverySubcommandAndOption) {
    // The top-level help must exit 0, and its text is what "help", "-h" and a run with no
    // arguments are compared against below.
    const ProgramRun run = Run({"--help"});
    EXPECT_EQ(run.Status, 0);
    // A subcommand counts only when it starts an indented entry (newline, two spaces, the name, a
    // space), so a name mentioned in prose does not satisfy it.
    for (const std::string& command : kSubcommands)
        EXPECT_NE(run.Out.find("\n  " + command + " "), std::string::npos) << command;
    // Options are matched as plain substrings together with their argument words, so renaming FILE
    // or DIR in the help breaks this list; the settings folder is named per platform, the Windows
    // path with its backslashes escaped.
    for (const char* option : {"-o, --output FILE",
                               "--json",
                               "--strict",
                               "--skip ID",
                               "--tool-folder DIR",
                               "--changes FILE",
                               "--add-changes FILE",
                               "--version-from-exe",
                               "--wrap=box|none",
                               "--lossy",
                               "--codepage N",
                               "-q, --quiet",
                               "--force",
                               "--file FILE",
                               "--folder DIR",
                               "--dry-run",
                               "--diff",
                               "TARVEL_CODEPAGE",
#ifdef _WIN32
                               "%APPDATA%\\Tarvel Updater\\App",
#else
                               "XDG_CONFIG_HOME",
#endif
                               "exit status"})
        EXPECT_NE(run.Out.find(option), std::string::npos) << option;
    // Both other spellings must print the top-level help byte for byte.
    EXPECT_EQ(Run({"help"}).Out, run.Out);
    EXPECT_EQ(Run({"-h"}).Out, run.Out);
}

TEST_F(Tarvel, EachSubcommandsHelpIsTheSameEitherWayAndEndsWithAnExample) {
    for (const std::string& command : kSubcommands) {
        SCOPED_TRACE(command);
        // Each subcommand's help comes from "tarvel help NAME" and must exit 0.
        const ProgramRun help = Run({"help", command});
        EXPECT_EQ(help.Status, 0);
        // The option form "NAME --help" must print exactly the same text.
        EXPECT_EQ(Run({command, "--help"}).Out, help.Out);
        EXPECT_TRUE(help.Out.starts_with("usage: tarvel " + command)) << help.Out;
        // rfind takes the last example heading, which must start a line and name the same
        // subcommand.
        const size_t example = help.Out.rfind("\nexample:\n  tarvel " + command);
        EXPECT_NE(example, std::string::npos) << help.Out;
        // Searching for a blank line from one past the heading's newline proves that no paragraph
        // follows the example, so the example closes the help.
        EXPECT_EQ(help.Out.find("\n\n", example + 1), std::string::npos) << "last";
        // Every subcommand but list must show --file as an indented option entry.
        if (command != "list") {
            EXPECT_NE(help.Out.find("\n  --file FILE "), std::string::npos);
        }
        // Lines a terminal shows whole.
        std::istringstream lines(help.Out + Run({"--help"}).Out);
        // The top-level help is appended to each subcommand's help, so it is checked seven times;
        // a line of 80 characters passes and one of 81 fails.
        for (std::string line; std::getline(lines, line);)
            EXPECT_LE(line.size(), 80u) << line;
    }
}

// new and set must describe the same keys, each as an indented entry; Language is matched with its
// description too, so the column where descriptions start is fixed.
TEST_F(Tarvel, NewAndSetHelpExplainTheKeysAndTheirListValues) {
    for (const char* command : {"new", "set"}) {
        SCOPED_TRACE(command);
        const std::string help = Run({"help", command}).Out;
        for (const char* key :
             {"\n  Name ", "\n  MainExe ", "\n  NewVersion ", "\n  64bit ", "\n  URLParameters ",
              "\n  Language              the updater's language: the name of a language file"})
            EXPECT_NE(help.find(key), std::string::npos) << key;
        // The numbered list values are matched with their exact indent and line breaks, so
        // realigning the help's value column breaks these strings.
        for (const char* value :
             {"Method                where the updater finds the installed version",
              "\n                          0  Registry (by using Product GUID)\n"
              "                          1  Main Executable File\n"
              "                          2  Updater.ini\n",
              "\n                          0  on Windows Startup\n                          1  "
              "Every Day\n                          2  Every Week\n                          3  "
              "Every Month\n",
              "\n                          2  3. Prompt #1 and #2\n"})
            EXPECT_NE(help.find(value), std::string::npos) << value;
    }
    // --force is looked for in new's help alone.
    EXPECT_NE(Run({"help", "new"}).Out.find("\n  --force "), std::string::npos);
}

TEST_F(Tarvel, CheckHelpListsTheChecks) {
    const std::string help = Run({"check", "--help"}).Out;
    // Each check id must start an indented entry, as the subcommands do.
    for (const char* id : {"main-exe", "version-mismatch", "machine-type", "line-break", "codepage",
                           "whatsnew-codepage", "new-version", "whatsnew-top", "whatsnew-sections",
                           "address", "tool-files", "guid-form"})
        EXPECT_NE(help.find("\n  " + std::string(id) + " "), std::string::npos) << id;
}

TEST_F(Tarvel, SlipsGetTheWordMeantOnTheFirstLine) {
    // Each case holds a name, the arguments, the exit status and the whole of standard error.
    // Usage slips exit 2 and projects that cannot be found exit 1; "publish" shows that no
    // suggestion is made when no word is near.
    const UsageCase cases[] = {
        {"subcommand",
         {"sett", "Sample Editor"},
         2,
         "tarvel: error: unknown subcommand \"sett\"; did you mean \"set\"?\nsee \"tarvel "
         "help\"\n"},
        {"help of a subcommand",
         {"help", "chek"},
         2,
         "tarvel: error: no subcommand \"chek\"; did you mean \"check\"?\nsee \"tarvel help\"\n"},
        {"option",
         {"show", "Sample Editor", "--jsn"},
         2,
         "tarvel: error: unknown option --jsn; did you mean \"--json\"?\nsee \"tarvel help "
         "show\"\n"},
        {"key",
         {"set", "Sample Editor", "NewVersoin=2.0"},
         2,
         "tarvel: error: unknown key \"NewVersoin\"; did you mean \"NewVersion\"?\nsee \"tarvel "
         "help set\"\n"},
        {"project",
         {"show", "Sample Editr"},
         1,
         "tarvel: error: project file \"" + AppFile("Sample Editr.ini") +
             "\" not found; did you mean \"Sample Editor\"?\n"},
        {"a path for a project",
         {"check", "packaging/Sample Editor.ini"},
         2,
         "tarvel: error: \"packaging/Sample Editor.ini\" is a path, not a project name; a project "
         "file is named with --file \"packaging/Sample Editor.ini\"\nsee \"tarvel help check\"\n"},
        {"a project file's name for a project",
         {"show", "Other.ini"},
         1,
         "tarvel: error: project file \"" + AppFile("Other.ini.ini") +
             "\" not found; a project file is named with --file \"Other.ini\"\n"},
        {"nothing near",
         {"publish"},
         2,
         "tarvel: error: unknown subcommand \"publish\"\nsee \"tarvel help\"\n"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = Run(c.Arguments);
        EXPECT_EQ(run.Status, c.Status);
        // Standard error is compared whole, so the suggestion must sit on the first line, and any
        // pointer to help is the second line.
        EXPECT_EQ(run.Err, c.Says);
        // A slip prints nothing on standard output.
        EXPECT_EQ(run.Out, "");
    }
    // Nothing asked: what can be asked, as an error.
    const ProgramRun run = Run({});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, Run({"--help"}).Out);
}

// The manual page tells what the help tells: each subcommand and option,
// and the sections a reader of manual pages looks for.
TEST_F(Tarvel, TheManualPageDescribesWhatTheHelpNames) {
    std::string manual = ReadBytes(Staged(TARVEL_STAGED_MANUAL));
    // roff writes a hyphen-minus as "\-".
    for (size_t at; (at = manual.find("\\-")) != std::string::npos;)
        manual.erase(at, 1);
    for (const char* section :
         {".SH SYNOPSIS", ".SH SUBCOMMANDS", ".SH OPTIONS", ".SH EXIT STATUS", ".SH ENVIRONMENT",
          ".SH FILES", ".SH EXAMPLES", "TARVEL_CODEPAGE", "XDG_CONFIG_HOME"})
        EXPECT_NE(manual.find(section), std::string::npos) << section;
    // A subcommand counts as described if it has a bold line of its own or opens a bold-italic
    // synopsis line.
    for (const std::string& command : kSubcommands)
        EXPECT_TRUE(manual.find("\n.B " + command + "\n") != std::string::npos ||
                    manual.find("\n.BI \"" + command + " ") != std::string::npos)
            << command;
    const std::string help = Run({"--help"}).Out;
    // Only the options block of the top-level help is scanned, from its "options" heading up to
    // the "environment" heading.
    const size_t options = help.find("\noptions");
    std::istringstream lines(help.substr(options, help.find("\nenvironment") - options));
    int named = 0;
    for (std::string line; std::getline(lines, line);) {
        // Option entries are the lines that begin with two spaces and a dash.
        if (!line.starts_with("  -"))
            continue;
        // "  -o, --output FILE   ..." names -o and --output.
        std::istringstream words(line);
        // Words are taken while they begin with a dash: "-o, --output FILE" yields "-o," and
        // "--output", then stops at FILE.
        for (std::string word; words >> word && word.starts_with("-");) {
            // Cutting at the first comma or equals sign leaves the bare name: "-o," becomes "-o"
            // and "--wrap=box|none" becomes "--wrap".
            word = word.substr(0, word.find_first_of(",="));
            EXPECT_NE(manual.find(word), std::string::npos) << word;
            ++named;
        }
    }
    // At least 20 names must have been checked, so a change that leaves the block unparsed fails
    // here instead of passing with nothing checked.
    EXPECT_GE(named, 20) << "the options were found in the help";
}

} // namespace
} // namespace tarvel::test
