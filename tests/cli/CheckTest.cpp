// `tarvel check` run as a process on projects written by hand: silent on a
// project that is ready to publish, and each check set off by the smallest
// change that should set it off.
#include "platform/Unicode.h"
#include "support/AnsiPage.h"
#include "support/Permissions.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace tarvel::test {
namespace {

// A path as a JSON string holds it (Windows paths have backslashes).
std::string jsonPath(const std::string& path) {
    // Each backslash becomes two and every other character is copied as it is, so a folder such as
    // C:\T\Demo.ini comes out as C:\\T\\Demo.ini, the way the JSON output spells it.
    std::string out;
    for (char c : path)
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

// The version `tarvel --version` gives, which the JSON carries.
std::string ToolVersion() {
    // The tool is run as a separate process, so the version compared against is the one the built
    // binary reports.
    const ProgramRun run = RunProgram(TARVEL_CLI, {"--version"});
    // Drops the first seven characters and the final one, so an output made of a seven-character
    // prefix, the version and a newline leaves the version alone.
    return run.Out.substr(7, run.Out.size() - 8);
}

// A release ready to go: the main executable (i386, product version 2.0)
// says what NewVersion says, the addresses use TLS, the What's New text has
// its sections and the tool folder has what updater-ini copies.
class Check : public testing::Test {
  protected:
    // Holds the project's Demo.ini and Demo.txt; Run rewrites both before every run.
    TempDir Folder;
    // The tool folder given by --tool-folder, filled in SetUp with what updater-ini copies.
    TempDir Tool;
    // Sets the code-page variable for the fixture's lifetime, so every run without --codepage
    // reports 1252 and the summary ends with Page1252.
    ScopedEnv CodePage{kCodePageVariable, "1252"};
    // "1252 (TARVEL_ACP)", as the runs name the page.
    const std::string Page1252 = std::string("1252 (") + kCodePageVariable + ")";
    // The ready project's [Info] keys; being a std::map, Run writes them in key order whatever
    // order a test sets them in.
    std::map<std::string, std::string> Keys{
        {"Name", "Demo"},
        {"MainExe", PeFixture("pe32-plain.exe")},
        {"Method", "1"},
        {"GUID", "{3F2504E0-4F89-11D3-9A0C-0305E82C3301}"},
        {"UpdateURL", "https://www.demo.test/update.txt"},
        {"NewVersion", "2.0"},
        {"DownloadLink", "https://www.demo.test/setup.exe"},
        {"Language", "English"},
        {"64bit", "0"},
        {"CheckUseDownloader", "0"},
    };
    // Begins with the UTF-8 byte order mark, and its first section [2.0] matches NewVersion, which
    // the whatsnew-top check compares.
    static constexpr std::string_view kReadyChanges =
        "\xEF\xBB\xBF[2.0]\r\nFaster start\r\n\r\n[1.0]\r\nFirst release";
    // The What's New text the next Run writes; tests may change it directly, and RunWith replaces
    // it on every call.
    std::string Changes{kReadyChanges};

    // Runs before each test, so each test starts with the same tool folder.
    void SetUp() override {
        // Two-byte stubs: only these names and contents are put in the tool folder.
        Tool.write("Updater.exe", "MZ");
        Tool.write("Downloader.exe", "MZ");
        // A language file holding only its section header, so Language=English finds a file.
        Tool.write("Languages/English.txt", "[Updater]\r\n");
    }

    // The ready project with `changed` keys and another What's New text.
    ProgramRun RunWith(const std::map<std::string, std::string>& changed,
                       const std::optional<std::string>& changes,
                       const std::vector<std::string>& extra) {
        // Keys is snapshotted so that each case starts from the ready project; the changes are
        // merged in, so keys a case does not name keep their ready values, and a value of "" still
        // writes the key, empty.
        const std::map<std::string, std::string> ready = Keys;
        for (const auto& [key, value] : changed)
            Keys[key] = value;
        // No value means the ready text; an empty string is kept and writes an empty Demo.txt,
        // which the "no notes at all" case needs.
        Changes = changes.value_or(std::string(kReadyChanges));
        const ProgramRun run = Run(extra);
        // Restored after the run so the next case is not affected by this one's keys.
        Keys = ready;
        return run;
    }

    // Writes both files, then runs check on project Demo; extra arguments go after the default
    // ones, so a case repeating --tool-folder "/" places it after the fixture's folder and expects
    // "/" to be the one used.
    ProgramRun Run(std::vector<std::string> extra = {}) {
        // The ini starts with the UTF-8 mark, and each key is written as one Key=value line ending
        // in CR LF.
        std::string body = "\xEF\xBB\xBF[Info]\r\n";
        for (const auto& [key, value] : Keys)
            body += key + "=" + value + "\r\n";
        Folder.write("Demo.ini", body);
        Folder.write("Demo.txt", Changes);
        std::vector<std::string> arguments{"check",       "Demo",          "--folder",
                                           Folder.path(), "--tool-folder", Tool.path()};
        // Options such as --json, --strict, --skip or --codepage come only from extra.
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return RunProgram(TARVEL_CLI, arguments);
    }
};

TEST_F(Check, AReadyProjectIsSilent) {
    // Text output for a clean project: a zero-count summary line, then the code page and where it
    // came from.
    ProgramRun run = Run();
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "0 errors, 0 warnings, 0 notes\ncode page " + Page1252 + "\n");
    // With --strict, warnings fail the run, so status 0 here also shows that no warnings are
    // raised.
    run = Run({"--json", "--strict"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Skipped and Findings are empty arrays and the counts are zero; CodePage is the plain number,
    // without where it came from.
    EXPECT_EQ(run.Out, "{\n  \"File\": \"" + jsonPath(Folder.file("Demo.ini")) +
                           "\",\n  \"ToolVersion\": \"" + ToolVersion() +
                           "\",\n  \"CodePage\": 1252,\n  \"Skipped\": [],\n  \"Findings\": [],\n  "
                           "\"Errors\": 0,\n  \"Warnings\": 0,\n  \"Notes\": 0\n}\n");
}

// One fault: the smallest change to the ready project and what check must say about it.
struct CheckCase {
    const char* Name;
    std::map<std::string, std::string> Keys; // changed from the ready project
    std::optional<std::string> Changes;      // the companion, with its mark
    std::vector<std::string> Extra;          // more arguments
    // Level, check id and field, in the form each finding's text line starts with.
    std::string Expected;                    // the finding's line up to its message
    // Searched for only within the found line, so it may be any part of the message.
    std::string Says;                        // part of the message
    // Expected exit status: 1 when an error is reported or a warning under --strict, 0 for
    // warnings or notes alone.
    int Status;
};

// Made when the test runs: the fixtures' paths are known only then.
std::vector<CheckCase> Cases() {
    // Built as a function so that PeFixture and SystemSpelling run inside the test; both give
    // paths that are known only then.
    return {
        {"missing exe as the version source",
         {{"MainExe", "/nowhere/Demo.exe"}},
         {},
         {},
         "error main-exe MainExe: ",
         "\"" + SystemSpelling("/nowhere/Demo.exe") + "\" does not exist",
         1},
        {"missing exe under another source",
         {{"MainExe", "/nowhere/Demo.exe"}, {"Method", "2"}},
         {},
         {},
         "note main-exe MainExe: ",
         "does not exist",
         0},
        {"exe without version information",
         {{"MainExe", PeFixture("no-version.exe")}},
         {},
         {},
         "error main-exe MainExe: ",
         "has no version information",
         1},
        {"forgotten bump",
         {{"NewVersion", "1.9"}},
         {},
         {},
         "warning version-mismatch NewVersion: ",
         "NewVersion is \"1.9\" but the main executable's version information says \"2.0\"",
         0},
        {"32-bit exe ticked as 64-bit",
         {{"64bit", "1"}},
         {},
         {},
         "warning machine-type 64bit: ",
         "is ticked but the main executable is built for i386 (32-bit)",
         0},
        {"64-bit exe not ticked",
         {{"MainExe", PeFixture("two-translations.exe")}, {"NewVersion", "1.2.3.4"}},
         {},
         {},
         "warning machine-type 64bit: ",
         "is not ticked but the main executable is built for x64",
         0},
        {"character outside the code page",
         {},
         "\xEF\xBB\xBF[2.0]\r\nok\r\nPrix en \xE2\x82\xAC, \xE4\xB8\xAD\xE6\x96\x87",
         {},
         "warning whatsnew-codepage Changes: ",
         "line 3: \"\xE4\xB8\xAD\xE6\x96\x87\" cannot be written in code page 1252",
         0},
        {"download link outside the code page",
         {{"DownloadLink", "https://www.demo.test/\xD0\xBA\xD0\xB0.exe"}},
         {},
         {},
         "warning codepage DownloadLink: ",
         "\"\xD0\xBA\xD0\xB0\" cannot be written in code page 1252",
         0},
        {"new version outside the code page, under another page",
         {{"NewVersion", "2.0 \xC3\xA9"}},
         {},
         {"--codepage", "1251"},
         "warning codepage NewVersion: ",
         "\"\xC3\xA9\" cannot be written in code page 1251",
         0},
        {"text before the first header",
         {},
         "\xEF\xBB\xBFNew:\r\n\r\n[2.0]\r\nok",
         {},
         "warning whatsnew-sections Changes: ",
         "line 1: text before the first version header",
         0},
        {"a bracket line that is no header",
         {},
         "\xEF\xBB\xBF[2.0]\r\nok\r\n[beta\r\nlost",
         {},
         "warning whatsnew-sections Changes: ",
         "lines 3, 4: a line starting with \"[\"",
         0},
        {"a header repeated",
         {},
         "\xEF\xBB\xBF[v2]\r\nok\r\n[V2]\r\nagain",
         {},
         "warning whatsnew-sections Changes: ",
         "line 3: the version header repeats",
         0},
        {"plain http",
         {{"UpdateURL", "HTTP://www.demo.test/update.txt"}},
         {},
         {},
         "warning address UpdateURL: ",
         "uses http:// rather than https://",
         0},
        {"empty download link",
         {{"DownloadLink", ""}},
         {},
         {},
         "error address DownloadLink: ",
         "DownloadLink is empty; update-txt refuses to write without it",
         1},
        {"empty update address",
         {{"UpdateURL", ""}},
         {},
         {},
         "error address UpdateURL: ",
         "UpdateURL is empty; updater-ini and update-txt refuse to write without it",
         1},
        {"placeholder download link",
         {{"DownloadLink", "https://www.example-vendor.test/setup.exe"}},
         {},
         {},
         "warning address DownloadLink: ",
         "still holds the placeholder",
         0},
        {"empty new version",
         {{"NewVersion", ""}},
         {},
         {},
         "error new-version NewVersion: ",
         "NewVersion is empty; update-txt refuses to write without it",
         1},
        {"the old release's notes on top",
         {{"MainExe", PeFixture("two-translations.exe")},
          {"NewVersion", "1.2.3.4"},
          {"64bit", "1"}},
         {},
         {},
         "warning whatsnew-top Changes: ",
         "line 1: the first version section is \"[2.0]\" but NewVersion is \"1.2.3.4\": the "
         "release would ship another version's notes first",
         0},
        {"notes without any version section",
         {},
         "\xEF\xBB\xBF"
         "Faster start",
         {},
         "warning whatsnew-top Changes: ",
         "What's New has no version section; [2.0] and the release's notes should come first",
         0},
        {"placeholder address",
         {{"UpdateURL", "https://www.example-vendor.test/update.txt"}},
         {},
         {},
         "error address UpdateURL: ",
         "still holds the placeholder \"https://www.example-vendor.test/update.txt\"; updater-ini "
         "and update-txt refuse to write it",
         1},
        {"downloader needed but missing",
         {{"CheckUseDownloader", "1"}},
         {},
         {"--tool-folder", "/"},
         "error tool-files Downloader.exe: ",
         "is missing from the tool folder \"/\"",
         1},
        {"language file missing",
         {{"Language", "German"}},
         {},
         {"--tool-folder", "/"},
         "error tool-files Language: ",
         "no language file \"German.txt\" nor \"English.txt\"",
         1},
        {"GUID of the wrong form",
         {{"Method", "0"}, {"GUID", "{3F2504E0-4F89-11D3-9A0C}"}},
         {},
         {},
         "warning guid-form GUID: ",
         "is not of the form",
         0},
        {"warnings fail under --strict",
         {{"NewVersion", "1.9"}},
         {},
         {"--strict"},
         "warning version-mismatch NewVersion: ",
         "says \"2.0\"",
         1},
    };
}

TEST_F(Check, EachCheckIsSetOffByItsFault) {
    // SCOPED_TRACE names the case in every failure, since all cases share one test.
    for (const CheckCase& c : Cases()) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = RunWith(c.Keys, c.Changes, c.Extra);
        EXPECT_EQ(run.Status, c.Status) << run.Out << run.Err;
        const size_t line = run.Out.find(c.Expected);
        // Without the line the message check has nothing to look at; continue lets the remaining
        // cases still run.
        if (line == std::string::npos) {
            ADD_FAILURE() << "no \"" << c.Expected << "\" in:\n" << run.Out;
            continue;
        }
        // The line from the match to the next newline; if there is none, find gives npos, and
        // substr stops at the end of the output.
        const std::string finding = run.Out.substr(line, run.Out.find('\n', line) - line);
        EXPECT_NE(finding.find(c.Says), std::string::npos) << finding;
    }
}

// Near misses of each check: every one must give the bare summary and exit 0.
TEST_F(Check, WhatIsFineIsNotReported) {
    struct Fine {
        const char* Name;
        std::map<std::string, std::string> Keys;
        std::optional<std::string> Changes;
        std::vector<std::string> Extra;
    };
    const Fine cases[] = {
        {"trailing zeros of the version", {{"NewVersion", "2.0.0.0"}}, {}, {}},
        {"a 64-bit exe ticked",
         {{"MainExe", PeFixture("two-translations.exe")},
          {"NewVersion", "1.2.3.4"},
          {"64bit", "1"}},
         "[1.2.3.4]\r\nok",
         {}},
        {"the page holds the characters",
         {},
         "\xEF\xBB\xBF[2.0]\r\n\xE4\xB8\xAD\xE6\x96\x87",
         {"--codepage", "936"}},
        {"a GUID under the executable source", {{"GUID", "anything"}}, {}, {}},
        {"the first section's version written longer",
         {{"NewVersion", "2"}},
         "\xEF\xBB\xBF\r\n[ 2.0.0 ]\r\nFaster start\r\n\r\n[1.0]\r\nFirst release",
         {}},
        {"no notes at all", {}, "", {}},
        {"the downloader not needed", {{"CheckUseDownloader", "0"}}, {}, {}},
    };
    for (const Fine& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = RunWith(c.Keys, c.Changes, c.Extra);
        EXPECT_EQ(run.Status, 0) << run.Err;
        // Only the code-page case passes arguments, so an empty Extra means the variable's 1252; a
        // new case with other arguments would need its own expected page here.
        const std::string page = c.Extra.empty() ? Page1252 : "936 (--codepage)";
        EXPECT_EQ(run.Out, "0 errors, 0 warnings, 0 notes\ncode page " + page + "\n");
    }
}

TEST_F(Check, AnUnreadableExecutableIsAnError) {
    // A file that exists, but that NoAccess makes unreadable while it is in scope, so the error is
    // about reading it, not about it being missing.
    const std::string exe = Folder.write("Demo.exe", "MZ");
    NoAccess noAccess(exe);
    // Set directly rather than through RunWith, since the fixture is made again for each test.
    Keys["MainExe"] = exe;
    const ProgramRun run = Run();
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(
        run.Out.find("error main-exe MainExe: the main executable \"" + exe + "\" cannot be read"),
        std::string::npos)
        << run.Out;
}

TEST_F(Check, JsonNamesEachFinding) {
    // One version mismatch, plus a text whose second line is the first header, so three warnings
    // come from two changes.
    Keys["NewVersion"] = "1.9";
    Changes = "\xEF\xBB\xBFNote\r\n[2.0]\r\nok";
    const ProgramRun run = Run({"--json"});
    EXPECT_EQ(run.Status, 0);
    // Findings are listed in the order shown, and Lines holds the lines of the text a finding
    // points to; warnings alone leave the status at 0 without --strict.
    EXPECT_EQ(
        run.Out,
        "{\n  \"File\": \"" + jsonPath(Folder.file("Demo.ini")) + "\",\n  \"ToolVersion\": \"" +
            ToolVersion() +
            "\",\n  \"CodePage\": 1252,\n  \"Skipped\": [],\n  \"Findings\": [\n"
            "    {\"Id\": \"version-mismatch\", \"Level\": \"warning\", \"Field\": "
            "\"NewVersion\", \"Message\": \"NewVersion is \\\"1.9\\\" but the main "
            "executable's version information says \\\"2.0\\\"\", \"Lines\": []},\n"
            "    {\"Id\": \"whatsnew-top\", \"Level\": \"warning\", \"Field\": \"Changes\", "
            "\"Message\": \"line 2: the first version section is \\\"[2.0]\\\" but NewVersion is "
            "\\\"1.9\\\": the release would ship another version's notes first\", \"Lines\": "
            "[2]},\n"
            "    {\"Id\": \"whatsnew-sections\", \"Level\": \"warning\", \"Field\": "
            "\"Changes\", \"Message\": \"line 1: text before the first version header "
            "(such as [1.2]) reaches no section\", \"Lines\": [1]}\n"
            "  ],\n  \"Errors\": 0,\n  \"Warnings\": 3,\n  \"Notes\": 0\n}\n");
}

// A pipeline that publishes only update.txt leaves out what concerns
// Updater.ini; an id that names no check is a usage error, never nothing
// skipped in silence.
TEST_F(Check, SkipLeavesChecksOut) {
    Keys["NewVersion"] = "1.9";
    // Without the skips, the "/" tool folder would give tool-files errors and NewVersion 1.9 would
    // give version-mismatch and whatsnew-top; both "--skip id" and "--skip=id" are accepted.
    ProgramRun run = Run({"--tool-folder", "/", "--skip", "tool-files", "--skip=version-mismatch",
                          "--skip", "whatsnew-top"});
    EXPECT_EQ(run.Status, 0) << run.Out;
    // Skipped ids are listed on an extra line, in the order they were given.
    EXPECT_EQ(run.Out, "0 errors, 0 warnings, 0 notes\ncode page " + Page1252 +
                           "\nskipped: tool-files version-mismatch whatsnew-top\n");
    run = Run({"--skip", "tool-files", "--json"});
    // In JSON the skipped ids fill the Skipped array.
    EXPECT_NE(run.Out.find("\n  \"Skipped\": [\"tool-files\"],\n"), std::string::npos) << run.Out;

    // A misspelled id is a usage error: status 2, a suggestion on the first line of stderr, and no
    // report on stdout.
    run = Run({"--skip", "toolfiles"});
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')),
              "tarvel: error: --skip: no check \"toolfiles\"; did you mean \"tool-files\"? (tarvel "
              "check --help lists them)");
    EXPECT_EQ(run.Out, "");
}

// A version string is the executable's to choose: one holding CR LF must not
// end its finding's line and forge another.
TEST_F(Check, AVersionStringCannotForgeALine) {
    // The fixture's version string holds CR LF followed by text shaped like a key.
    Keys["MainExe"] = PeFixture("crlf-version.exe");
    // Ticked so that the executable gives no machine-type warning and the version mismatch is the
    // only finding.
    Keys["64bit"] = "1";
    ProgramRun run = Run();
    // The CR LF is shown as the escaped \r\n, so the forged key stays inside the finding's own
    // line.
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')),
              "warning version-mismatch NewVersion: NewVersion is \"2.0\" but the main "
              "executable's version information says \"2.1\\r\\nDownloadLink=https://"
              "attacker.test/x.exe\"");
    // Three newlines: the finding, the summary and the code-page line; a raw CR LF in the value
    // would add a fourth.
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 3) << run.Out;
    // The JSON keeps the value, escaped as JSON escapes it.
    run = Run({"--json"});
    // The JSON message carries the same characters through JSON's own escapes, not through the
    // text form.
    EXPECT_NE(run.Out.find("says \\\"2.1\\r\\nDownloadLink="), std::string::npos) << run.Out;
}

} // namespace
} // namespace tarvel::test
