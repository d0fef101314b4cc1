// What `tarvel set` takes from outside and what it writes: values that
// would forge keys are refused, --file writes the file named, two runs at
// once keep both changes, and text keeps every character.
#include "store/ProjectFile.h"
#include "support/AnsiPage.h"
#include "support/ErrorText.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/Skip.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"
#include "support/WorkedExample.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvel::test {
namespace {

// kMark starts each project file written here and each companion that carries the mark.
constexpr std::string_view kMark = "\xEF\xBB\xBF";

// Each test gets its own settings folder, Config, with the project folder Tarvel Updater/App
// inside it, and a Work folder for files named with --file, for notes and for outputs.
class ProjectValues : public testing::Test {
  protected:
    TempDir Config;
    TempDir Work;
    // Members are built in declaration order, so Config exists before Roaming takes its path.
    ScopedRoamingFolder Roaming{Config.path()};
    // TARVEL_CODEPAGE is cleared and kCodePageVariable is set to 1252, so the page in use does not
    // depend on the machine.
    ScopedEnv NoCodePage{"TARVEL_CODEPAGE", nullptr};
    ScopedEnv CodePage{kCodePageVariable, "1252"};
    // "code page 1252 (TARVEL_ACP)", as the runs name it.
    const std::string Page1252 = std::string("1252 (") + kCodePageVariable + ")";

    // Sample Editor starts with Method 2, Version 1.0 and NewVersion 1.1, and its companion's last
    // line has no line end.
    void SetUp() override {
        Config.write("Tarvel Updater/App/Sample Editor.ini",
                     std::string(kMark) +
                         "[Info]\r\nName=Sample Editor\r\nMethod=2\r\nVersion=1.0\r\n"
                         "UpdateURL=https://www.sample.test/update.txt\r\nNewVersion=1.1\r\n"
                         "DownloadLink=https://www.sample.test/setup.exe\r\nLanguage=English\r\n");
        Config.write("Tarvel Updater/App/Sample Editor.txt", "[1.1]\r\nFaster");
    }

    std::string AppFile(std::string_view name) const {
        return Config.file("Tarvel Updater/App/" + std::string(name));
    }
    // Run is static because it uses no member; input defaults to kNoInput.
    static ProgramRun Run(std::vector<std::string> arguments, const std::string& input = kNoInput) {
        return RunProgram(TARVEL_CLI, std::move(arguments), 20, input);
    }
    // Saved parses with the program's own reader, so tests compare fields rather than bytes.
    TProductSettings Saved(const std::string& file) const { return ReadProjectFile(U16(file)); }
};

// The three ways a value gets in from the command line.
TEST_F(ProjectValues, SetRefusesAValueThatWouldForgeKeys) {
    struct Case {
        const char* Name;
        std::string Assignment;
        std::string Says;
    };
    // Positions count from 1: in "2.1\r\n" the CR is the 4th character, and in "Home\n" the LF is
    // the 5th. The third case shows that a lower-case key is accepted and reported as AppEdition,
    // and that a bare CR is refused.
    const Case cases[] = {
        {"CR LF in the version", "NewVersion=2.1\r\nDownloadLink=https://attacker.test/x.exe",
         "NewVersion: the value holds CR at position 4"},
        {"LF in the edition", "AppEdition=Home\nUpdateURL=https://attacker.test/u.txt",
         "AppEdition: the value holds LF at position 5"},
        {"a section header", "appedition=x\r[Junk]", "AppEdition: the value holds CR"},
        {"an escape character", "Name=Sample\x1B[2J", "Name: the value holds U+001B"},
    };
    const std::string before = ReadBytes(AppFile("Sample Editor.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = Run({"set", "Sample Editor", c.Assignment});
        // A refused value exits 2, prints nothing on standard output and leaves the file byte for
        // byte as it was.
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find("tarvel: error: " + c.Says), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(ReadBytes(AppFile("Sample Editor.ini")), before) << "nothing written";
    }
    // A tab is text.
    ASSERT_EQ(Run({"set", "Sample Editor", "URLParameters=&a=1\t&b=2"}).Status, 0);
    // The tab survives the round trip through the reader.
    EXPECT_EQ(Saved(AppFile("Sample Editor.ini")).URLParameters, u"&a=1\t&b=2");
}

TEST_F(ProjectValues, AVersionStringWithALineBreakIsRefusedNamingTheExecutable) {
    const std::string exe = PeFixture("crlf-version.exe");
    const std::string before = ReadBytes(AppFile("Sample Editor.ini"));
    // Here the value comes from the executable's version information, so it is refused with exit
    // 1, not 2, and the message names MainExe and the file.
    const ProgramRun run = Run({"set", "Sample Editor", "MainExe=" + exe, "--version-from-exe"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("tarvel: error: MainExe: \"" + SystemSpelling(exe) +
                           "\": the version in its version information holds CR at position 4"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadBytes(AppFile("Sample Editor.ini")), before);
}

// A project file kept under a name of its own (renamed, or with a space the
// Name key cannot keep): the file named is the file written, and what
// update-txt then publishes.
TEST_F(ProjectValues, FileIsReadAndWrittenWhateverItsNameKeySays) {
    // One name differs from the Name key; the other ends in a space that the Name key cannot keep.
    for (const std::string name : {"renamed", "Sample Editor "}) {
        SCOPED_TRACE(name);
        const std::string file = Work.file(name + ".ini");
        const std::string companion = Work.file(name + ".txt");
        Work.write(name + ".ini", std::string(kMark) +
                                      "[Info]\r\nName=Sample Editor\r\nNewVersion=1.0\r\n"
                                      "UpdateURL=https://www.sample.test/update.txt\r\n"
                                      "DownloadLink=https://www.sample.test/setup.exe\r\n");
        Work.write(name + ".txt", "[1.0]\r\nFirst");
        // notes.txt has LF line ends; the companion gets CR LF and a final line end.
        Work.write("notes.txt", "[2.0]\nSecond\n");
        const ProgramRun run =
            Run({"set", "--file", file, "NewVersion=2.0", "--changes", Work.file("notes.txt")});
        ASSERT_EQ(run.Status, 0) << run.Err;
        // Both files written are named after the file given, not after the Name key.
        EXPECT_EQ(run.Out, "wrote " + file + "\nwrote " + companion + "\n");
        EXPECT_EQ(Saved(file).NewVersion, u"2.0");
        EXPECT_EQ(Saved(file).Name, u"Sample Editor") << "a key, kept";
        EXPECT_EQ(ReadBytes(companion), "[2.0]\r\nSecond\r\n");
        // Nothing is written under the Name key's own file name.
        EXPECT_FALSE(PathExists(Work.file("Sample Editor.ini")));
        EXPECT_FALSE(PathExists(Work.file("Sample Editor.txt")));

        // update-txt reads the same file back and publishes its new version.
        const ProgramRun publish = Run({"update-txt", "--file", file, "-o", Work.file("u.txt")});
        ASSERT_EQ(publish.Status, 0) << publish.Err;
        EXPECT_NE(ReadBytes(Work.file("u.txt")).find("[Update]\r\nVersion=2.0\r\n"),
                  std::string::npos);
    }
    // Changing Name there changes the key only; -q lists nothing.
    const ProgramRun quiet = Run({"set", "--file", Work.file("renamed.ini"), "Name=Other", "-q"});
    ASSERT_EQ(quiet.Status, 0) << quiet.Err;
    EXPECT_EQ(quiet.Out, "");
    // Name changes inside the file, but no Other.ini appears.
    EXPECT_EQ(Saved(Work.file("renamed.ini")).Name, u"Other");
    EXPECT_FALSE(PathExists(Work.file("Other.ini")));
}

TEST_F(ProjectValues, WithAProjectNameTheWindowsRuleStays) {
    // With a project name, changing Name writes Renamed.ini and Renamed.txt and leaves the old
    // files in place.
    const ProgramRun run = Run({"set", "Sample Editor", "Name=Renamed"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "wrote " + AppFile("Renamed.ini") + "\nwrote " + AppFile("Renamed.txt") + "\n");
    EXPECT_EQ(Saved(AppFile("Renamed.ini")).Name, u"Renamed");
    EXPECT_EQ(Saved(AppFile("Sample Editor.ini")).Name, u"Sample Editor") << "left in place";
}

// Two pipelines setting different keys of one project at the same moment:
// each run reads and writes under the folder's lock, so neither change is
// lost.
TEST_F(ProjectValues, TwoRunsAtOnceKeepBothChanges) {
    // Counts the rounds, out of 100, in which either key failed to keep its new value.
    int lost = 0;
    for (int round = 0; round < 100; ++round) {
        const std::string edition = "Edition " + std::to_string(round);
        const std::string parameters = "&round=" + std::to_string(round);
        ProgramRun first, second;
        // The first run starts on another thread just before the second, so the two overlap; each
        // sets a different key to a value unique to the round.
        std::thread other([&] {
            first = Run({"set", "Sample Editor", "AppEdition=" + edition, "-q"});
        });
        second = Run({"set", "Sample Editor", "URLParameters=" + parameters, "-q"});
        // The thread is joined before the checks, so first is complete when it is read.
        other.join();
        ASSERT_EQ(first.Status, 0) << first.Err;
        ASSERT_EQ(second.Status, 0) << second.Err;
        const TProductSettings saved = Saved(AppFile("Sample Editor.ini"));
        // Both values of the round must be present; a run that read before the other wrote would
        // have put back the older value.
        if (saved.AppEdition != U16(edition) || saved.URLParameters != U16(parameters))
            ++lost;
    }
    EXPECT_EQ(lost, 0) << "rounds that lost a change, of 100";
    // The lock file is removed once both runs end.
    EXPECT_FALSE(PathExists(AppFile(".tarvel.lock"))) << "nothing stays behind";
}

// What's New text from a release's notes: UTF-8 without a mark (what git
// and the Linux tools write) is UTF-8; the companion, remembered in the
// ANSI code page, becomes UTF-8 with its mark where that page cannot hold
// the text.
TEST_F(ProjectValues, ChangesKeepEveryCharacter) {
    struct Case {
        const char* Name;
        std::string Notes;
        std::string Companion;
    };
    // Notes that the page can hold give a companion in the page's bytes without a mark; notes it
    // cannot hold give UTF-8 with kMark. LF line ends become CR LF, and CR LF stays as it is.
    const Case cases[] = {
        {"German in UTF-8 without a mark",
         "[1.2]\n\xC3\x9C"
         "bersicht",
         "[1.2]\r\n\xDC"
         "bersicht"},
        {"Cyrillic", "[1.2]\n\xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5",
         std::string(kMark) + "[1.2]\r\n\xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5"},
        {"CJK", "[1.2]\n\xE4\xB8\xAD\xE6\x96\x87",
         std::string(kMark) + "[1.2]\r\n\xE4\xB8\xAD\xE6\x96\x87"},
        {"the code page's own bytes",
         "[1.2]\n\xDC"
         "bersicht",
         "[1.2]\r\n\xDC"
         "bersicht"},
        // Read as text, Windows' standard input would end at the Ctrl+Z.
        {"a Ctrl+Z byte and CR LF line ends",
         "[1.2]\r\nOne\x1A"
         "Two\r\nThree",
         "[1.2]\r\nOne\x1A"
         "Two\r\nThree"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The companion is reset before each run, so one case's result cannot carry into the next.
        Config.write("Tarvel Updater/App/Sample Editor.txt", "[1.1]\r\nFaster");
        Work.write("notes.txt", c.Notes);
        ProgramRun run = Run({"set", "Sample Editor", "--changes", Work.file("notes.txt")});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadBytes(AppFile("Sample Editor.txt")), c.Companion);

        // The same from standard input.
        Config.write("Tarvel Updater/App/Sample Editor.txt", "[1.1]\r\nFaster");
        // "-" reads the notes from standard input, fed from the notes file; the result must match
        // the run that named the file.
        run = Run({"set", "Sample Editor", "--changes", "-"}, Work.file("notes.txt"));
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadBytes(AppFile("Sample Editor.txt")), c.Companion);
    }
    // Notes marked as UTF-8 but not valid UTF-8 are refused with exit 1 and the system's reason,
    // and the message names the option and the file.
    Work.write("bad.txt", "\xEF\xBB\xBF\xC3\x28");
    const ProgramRun bad = Run({"set", "Sample Editor", "--changes", Work.file("bad.txt")});
    EXPECT_EQ(bad.Status, 1);
    EXPECT_NE(bad.Err.find("--changes \"" + Work.file("bad.txt") + "\": No mapping"),
              std::string::npos)
        << bad.Err;
}

// update.txt is written in the ANSI code page: what it cannot hold is an
// error naming the field, the line and the characters, unless --lossy.
TEST_F(ProjectValues, UpdateTxtRefusesWhatTheCodePageCannotHold) {
    // The companion's third line, counting the [1.1] heading, holds characters that code page 1252
    // cannot hold.
    Config.write("Tarvel Updater/App/Sample Editor.txt",
                 std::string(kMark) + "[1.1]\r\nok\r\nCaf\xC3\xA9 \xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5 "
                                      "\xE4\xB8\xAD");
    // set accepts the address; the page is checked only when update.txt is written.
    ASSERT_EQ(
        Run({"set", "Sample Editor", "DownloadLink=https://www.sample.test/\xD1\x84.exe"}).Status,
        0);
    const std::string out = Work.file("update.txt");
    ProgramRun run = Run({"update-txt", "Sample Editor", "-o", out});
    EXPECT_EQ(run.Status, 1);
    // One message lists every field that fails, DownloadLink before What's New, and quotes only
    // the characters the page lacks, run together.
    EXPECT_NE(run.Err.find("tarvel: error: update.txt is written in code page " + Page1252 +
                           ", which cannot hold DownloadLink: \"\xD1\x84\"; What's New line 3: "
                           "\"\xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5\xE4\xB8\xAD\"; nothing was written"),
              std::string::npos)
        << run.Err;
    // The refusal writes no partial file.
    EXPECT_FALSE(PathExists(out));

    run = Run({"update-txt", "Sample Editor", "-o", out, "--codepage", "1251"});
    EXPECT_EQ(run.Status, 1) << "1251 lacks the CJK character and the accent";

    // --lossy writes each character the page lacks as "?", and the first line of standard output
    // names the page and where it came from.
    run = Run({"update-txt", "Sample Editor", "-o", out, "--lossy"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(ReadBytes(out).find("URL=https://www.sample.test/?.exe\r\n"), std::string::npos);
    // What's New entries are numbered from 0, not counting the heading: "ok" is 0 and the mixed
    // line is 1.
    EXPECT_NE(ReadBytes(out).find("1=Caf\xE9 ???? ?\r\n"), std::string::npos);
    EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "code page " + Page1252);
}

// Precedence runs --codepage, then TARVEL_CODEPAGE, then kCodePageVariable, which the fixture sets
// to 1252.
TEST_F(ProjectValues, TheCodePageComesFromTheOptionTheVariableOrTheLocale) {
    Config.write("Tarvel Updater/App/Sample Editor.txt",
                 std::string(kMark) + "[1.1]\r\n\xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5");
    const std::string out = Work.file("update.txt");
    {
        ScopedEnv variable("TARVEL_CODEPAGE", "1251");
        ProgramRun run = Run({"update-txt", "Sample Editor", "-o", out});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "code page 1251 (TARVEL_CODEPAGE)");
        // The single What's New line is written as 0= in the bytes of page 1251.
        EXPECT_NE(ReadBytes(out).find("0=\xCA\xE0\xF4\xE5\r\n"), std::string::npos);
        run = Run({"check", "Sample Editor", "--json"});
        // check --json reports the page in use.
        EXPECT_NE(run.Out.find("\n  \"CodePage\": 1251,\n"), std::string::npos) << run.Out;
        run = Run({"update-txt", "Sample Editor", "-o", out, "--codepage", "65001"});
        EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "code page 65001 (--codepage)");
    }
    // A value that is not a plain page number, page 437, or utf8 for kCodePageVariable stops even
    // show with exit 2, and the message names the variable and its value.
    for (const auto& [name, value] :
         {std::pair{"TARVEL_CODEPAGE", "cp1251"}, std::pair{"TARVEL_CODEPAGE", "437"},
          std::pair{kCodePageVariable, "utf8"}}) {
        SCOPED_TRACE(std::string(name) + "=" + value);
        ScopedEnv invalid(name, value);
        const ProgramRun run = Run({"show", "Sample Editor"});
        EXPECT_EQ(run.Status, 2);
        EXPECT_NE(run.Err.find(std::string("tarvel: error: ") + name + "=\"" + value + "\""),
                  std::string::npos)
            << run.Err;
        EXPECT_EQ(run.Out, "");
    }
#ifdef _WIN32
    // TARVEL_ACP stands in for the system's page on Linux only.
    ScopedEnv linuxOnly("TARVEL_ACP", "utf8");
    const ProgramRun run = Run({"show", "Sample Editor"});
    EXPECT_EQ(run.Status, 0) << run.Err;
#endif
}

} // namespace
} // namespace tarvel::test

namespace tarvel::test {
namespace {

// Each failure names the file or the key and gives the system's reason;
// "error:" goes with a failure, "warning:" with what does not fail.
TEST_F(ProjectValues, ErrorsSayWhichFileAndWhy) {
    // The bytes hold NULs, so the length 14 is given; without it the string would end at the first
    // NUL.
    Config.write("Tarvel Updater/App/Wide.ini", std::string("\xFF\xFE[\0I\0n\0f\0o\0]\0", 14));
    // Bad.ini holds a Name that is not valid UTF-8.
    Config.write("Tarvel Updater/App/Bad.ini", "[Info]\r\nName=\xC3\x28\r\n");
#ifndef _WIN32
    // Loop.ini is a link to itself.
    std::filesystem::create_symlink("Loop.ini", AppFile("Loop.ini"));
#endif
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        int Status;
        std::string Says;
    };
    // The 300 characters exceed the file name limit, so writing fails with the system's own
    // reason.
    const std::string longName(300, 'n');
    const Case cases[] = {
        {"UTF-16 project file",
         {"show", "Wide"},
         1,
         "tarvel: error: project file \"" + AppFile("Wide.ini") +
             "\": No mapping for the Unicode character exists in the target multi-byte code "
             "page (the file is UTF-16; project files are UTF-8)"},
        {"invalid UTF-8",
         {"show", "Bad"},
         1,
         "tarvel: error: project file \"" + AppFile("Bad.ini") + "\": No mapping"},
#ifndef _WIN32
        // Windows: no links here (test::kNoLinks).
        {"link loop",
         {"show", "Loop"},
         1,
         "tarvel: error: project file \"" + AppFile("Loop.ini") +
             "\": Too many levels of symbolic links"},
#endif
        {"name over the limit",
         {"set", "--file", Work.file(longName + ".ini"), "NewVersion=2"},
         1,
         "tarvel: error: project file \"" + Work.file(longName + ".ini") +
             "\": " + Utf16ToUtf8(reasonOf(ENAMETOOLONG, kWinFilenameTooLong))},
        {"missing tool folder",
         {"updater-ini", "Sample Editor", "--tool-folder", Work.file("none")},
         1,
         "tarvel: error: tool folder \"" + Work.file("none") + "\" does not exist"},
        {"the window's warning that stops update-txt",
         {"update-txt", "Sample Editor", "-o", Work.file("u.txt"), "--codepage", "1252"},
         1,
         "error: Please enter a new version number and a link to download it."},
    };
    // Emptying NewVersion first sets up the last case, where update-txt stops at the window's
    // warning.
    ASSERT_EQ(Run({"set", "Sample Editor", "NewVersion="}).Status, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = Run(c.Arguments);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        // No case may print a warning or fall back to "not found"; each failure gives its own
        // reason.
        EXPECT_EQ(run.Err.find("warning:"), std::string::npos) << run.Err;
        EXPECT_EQ(run.Err.find("not found"), std::string::npos) << run.Err;
    }
}

TEST_F(ProjectValues, AWarningThatStopsUpdaterIniIsAnError) {
    // Updater.exe and a language file make Work the tool folder; the warning below shows that
    // app.exe has no product version.
    Work.write("Updater.exe", "MZ");
    Work.write("Languages/English.txt", "[Updater]\r\n");
    Work.write("product/app.exe", "MZ");
    // Method 1 takes the version from MainExe, and emptying UpdateURL triggers the stopping error.
    ASSERT_EQ(Run({"set", "Sample Editor", "MainExe=" + Work.file("product/app.exe"), "Method=1",
                   "UpdateURL="})
                  .Status,
              0);
    const ProgramRun run = Run({"updater-ini", "Sample Editor", "--tool-folder", Work.path()});
    EXPECT_EQ(run.Status, 1);
    // The executable without a version is a warning the run goes on after;
    // the missing address stops it.
    EXPECT_NE(run.Err.find("warning: Warning: The current Main Executable file doesn't have "
                           "Product Version.\nerror: Please enter the correct URL"),
              std::string::npos)
        << run.Err;
    // The stopped run writes no Updater.ini into the main executable's folder.
    EXPECT_FALSE(PathExists(Work.file("product/Updater.ini")));
}

TEST_F(ProjectValues, ALockThatCannotBeHadStopsSetNamingTheLockFile) {
    // A directory at the lock file's path cannot be used as the lock.
    std::filesystem::create_directory(AppFile(".tarvel.lock"));
    const std::string before = ReadBytes(AppFile("Sample Editor.ini"));
    const ProgramRun run = Run({"set", "Sample Editor", "NewVersion=3"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("the lock file \"" + AppFile(".tarvel.lock") + "\" cannot be used. " +
                           Utf16ToUtf8(reasonOf(EISDIR, kWinAccessDenied))),
              std::string::npos)
        << run.Err;
    // set stops before writing the project.
    EXPECT_EQ(ReadBytes(AppFile("Sample Editor.ini")), before);
}

} // namespace
} // namespace tarvel::test

namespace tarvel::test {
namespace {

// Where no lock file can be made no one can write the project either: a run
// that reads goes on, one that writes fails with the file's own reason.
TEST_F(ProjectValues, AReadOnlyFolderIsReadAndRefusesWritesWithTheReason) {
#ifdef _WIN32
    GTEST_SKIP() << kNoReadOnlyFolders;
#else
    const std::string folder = Config.path() + "/Tarvel Updater/App";
    // Mode 0555 removes write permission from the project folder, so no lock file can be made
    // there.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const ProgramRun show = Run({"show", "Sample Editor"});
    const ProgramRun set = Run({"set", "Sample Editor", "NewVersion=3"});
    ::chmod(folder.c_str(), 0755);
    // Both runs finish and the mode is restored before any skip, because GTEST_SKIP returns from
    // the test and would otherwise leave the folder read-only.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes anywhere";
    // show only reads, so it goes on without the lock.
    EXPECT_EQ(show.Status, 0) << show.Err;
    EXPECT_EQ(set.Status, 1);
    // set fails on the project file itself, giving the system's reason.
    EXPECT_NE(set.Err.find("Cannot create file \"" + AppFile("Sample Editor.ini") +
                           "\". Permission denied"),
              std::string::npos)
        << set.Err;
    EXPECT_FALSE(PathExists(AppFile(".tarvel.lock")));
#endif
}

} // namespace
} // namespace tarvel::test
