// The real tarvel program run as a process, as a release pipeline runs it:
// a user with a configuration folder of their own, a tool folder with stub
// programs, and project files written by hand.
#include "cli/TarvelFixture.h"

#include "platform/Unicode.h"
#include "store/ProjectFile.h"
#include "store/Projects.h"
#include "support/ErrorText.h"
#include "support/NamedPipe.h"
#include "support/Permissions.h"
#include "support/Skip.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#ifdef _WIN32
#include <process.h>
#endif

namespace tarvel::test {
namespace {

// updater-ini writes Updater.ini next to the MainExe the fixture's project names, which is in the
// Product folder. The file must match kWorkedUpdaterIni byte for byte. The two stubs are copied
// from the tool folder unchanged.
TEST_F(Tarvel, UpdaterIniOfTheWorkedExampleByteForByte) {
    const ProgramRun run = RunWithTool({"updater-ini", "Sample Editor"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string expected(kWorkedUpdaterIni);
    // Product is the folder of SampleEditor.exe, so the outputs land there and not in the tool
    // folder.
    EXPECT_EQ(ReadBytes(Product.file("Updater.ini")), expected);
    EXPECT_EQ(ReadBytes(Product.file("Updater.exe")), "updater stub");
    EXPECT_EQ(ReadBytes(Product.file("Downloader.exe")), "downloader stub");
    // The executable has no version information: the window's warning.
    EXPECT_NE(run.Err.find("warning: Warning: The current Main Executable file doesn't have "
                           "Product Version."),
              std::string::npos)
        << run.Err;
    // "Success." still reaches standard output and the status is 0, so the missing-version warning
    // on standard error does not fail the run.
    EXPECT_NE(run.Out.find("Success."), std::string::npos);
}

// The expected file starts with an [Update] section built from NewVersion and DownloadLink. Then
// each section of the companion Sample Editor.txt follows, its lines keyed from 0, with a blank
// line after every section.
TEST_F(Tarvel, UpdateTxtOfTheWorkedExampleByteForByte) {
    const std::string ini = "[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n"
                            "[1.1]\r\n0=Added new features\r\n1=Fixed some bugs\r\n\r\n"
                            "[1.0]\r\n0=Added new features\r\n1=Fixed some bugs\r\n\r\n";
    // update-txt runs without --tool-folder; it reads only the project and its companion.
    const ProgramRun run = Run({"update-txt", "Sample Editor", "-o", Product.file("update.txt")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(Product.file("update.txt")), ini);

    // With the lines for updaters up to 4.4, and over the file just written.
    ASSERT_EQ(Run({"set", "Sample Editor", "SupportOldVer=1"}).Status, 0);
    // The second run writes over the update.txt the first run left.
    EXPECT_EQ(Run({"update-txt", "Sample Editor", "-o", Product.file("update.txt")}).Status, 0);
    // With SupportOldVer=1 the older lines come first: the version, the link, then the whole
    // history on one line with %n for every line break, then two CRLFs and the same sections as
    // before.
    EXPECT_EQ(ReadBytes(Product.file("update.txt")),
              "1.1\r\nD\r\n[1.1]%nAdded new features%nFixed some bugs%n%n[1.0]%nAdded new "
              "features%nFixed some bugs%n\r\n\r\n" +
                  ini);
}

TEST_F(Tarvel, WrappingFollowsTheBoxUnlessAskedNot) {
    const std::string paragraph = "Added new features and a long line that goes on and on so "
                                  "that the box breaks it into several lines at its width";
    // The companion is replaced by one section whose single paragraph has no line break and no
    // trailing CRLF.
    Config.write("Tarvel Updater/App/Sample Editor.txt", "[1.1]\r\n" + paragraph);
    ASSERT_EQ(Run({"update-txt", "Sample Editor", "-o", Product.file("box.txt")}).Status, 0);
    ASSERT_EQ(
        Run({"update-txt", "Sample Editor", "--wrap=none", "-o", Product.file("none.txt")}).Status,
        0);
    // With --wrap=none the whole paragraph stays key 0, followed by the blank line that ends the
    // section.
    EXPECT_NE(ReadBytes(Product.file("none.txt")).find("0=" + paragraph + "\r\n\r\n"),
              std::string::npos);
    const std::string box = ReadBytes(Product.file("box.txt"));
    // A key 1 is the proof that the box split the paragraph at all.
    ASSERT_NE(box.find("\r\n1="), std::string::npos) << "broken into lines: " << box;
    // The lines, put together again, are the paragraph.
    std::string joined;
    // 7 is the length of "[1.1]\r\n", so at starts on the line of key 0.
    size_t at = box.find("[1.1]\r\n") + 7;
    // The loop walks keys 0, 1, 2 and so on while the next line begins with "N=", and stops at the
    // section's blank line. The values are joined with nothing between them, so the spaces at each
    // break must stay inside the lines.
    for (int key = 0;; ++key) {
        const std::string prefix = std::to_string(key) + "=";
        if (box.compare(at, prefix.size(), prefix) != 0)
            break;
        const size_t end = box.find("\r\n", at);
        joined += box.substr(at + prefix.size(), end - at - prefix.size());
        // +2 steps over the CRLF to the start of the next key's line.
        at = end + 2;
    }
    EXPECT_EQ(joined, paragraph);
}

TEST_F(Tarvel, CodePageOptionChoosesTheBytes) {
    // The companion is UTF-8 with its mark and holds Cyrillic and Latin letters, so one code page
    // cannot hold them all.
    Config.write("Tarvel Updater/App/Sample Editor.txt", "\xEF\xBB\xBF[1.1]\r\nКафе Café");
    // --codepage 1251 overrides the fixture's 1252 from the environment. --lossy lets a character
    // the code page lacks through as '?' instead of failing.
    const ProgramRun lossy = Run({"update-txt", "Sample Editor", "--codepage", "1251", "--lossy",
                                  "-o", Product.file("u.txt")});
    ASSERT_EQ(lossy.Status, 0) << lossy.Err;
    // The first line of standard output names the code page in use and where it came from.
    EXPECT_EQ(lossy.Out.substr(0, lossy.Out.find('\n')), "code page 1251 (--codepage)");
    // The Cyrillic word takes code page 1251's bytes, and é, which 1251 lacks, becomes '?'.
    EXPECT_NE(ReadBytes(Product.file("u.txt")).find("0=\xCA\xE0\xF4\xE5 Caf?\r\n"),
              std::string::npos);
    // An unsupported code page is a usage error with status 2, not a failure with status 1.
    const ProgramRun bad = Run({"update-txt", "Sample Editor", "--codepage", "777", "-o", "x"});
    EXPECT_EQ(bad.Status, 2);
    EXPECT_NE(bad.Err.find("code page 777 is not supported"), std::string::npos);
}

TEST_F(Tarvel, SetSavesAsTheStoreWritesAndKeepsTheCompanionsEncoding) {
    // The companion starts as UTF-16LE with its mark, so the test can check that --changes keeps
    // that encoding.
    Config.write("Tarvel Updater/App/Sample Editor.txt",
                 std::string("\xFF\xFE", 2) + std::string("x\0", 2));
    Tool.write("Languages/German.txt", "");
    Tool.write("changes.txt", "[1.2]\nFaster\n");
    // Keys are matched whatever their case ("language", "64BIT"), and "true" is taken for a flag.
    // The language is looked up in the tool folder's Languages, which is why this run passes
    // --tool-folder.
    const ProgramRun run =
        RunWithTool({"set", "Sample Editor", "NewVersion=1.2", "language=german", "64BIT=true",
                     "SmartMethod=-1", "--changes", Tool.file("changes.txt")});
    ASSERT_EQ(run.Status, 0) << run.Err;

    TProductSettings expected = ReadProjectFile(U16(AppFile("Sample Editor.ini")));
    EXPECT_EQ(expected.NewVersion, u"1.2");
    EXPECT_EQ(expected.Language, u"German") << "the list's spelling";
    EXPECT_TRUE(expected.Is64Bit);
    EXPECT_EQ(expected.SmartMethod, -1);
    EXPECT_EQ(ReadBytes(AppFile("Sample Editor.ini")), ProjectFileBytes(expected));
    // changes.txt used LF endings, and the companion now holds them as CRLF in UTF-16LE after the
    // mark: 2 mark bytes plus 15 characters of 2 bytes each make 32.
    EXPECT_EQ(ReadBytes(AppFile("Sample Editor.txt")),
              std::string("\xFF\xFE[\0001\000.\0002\000]\0\r\0\n\0F\0a\0s\0t\0e\0r\0\r\0\n\0", 32));
}

// A language the tool folder lists in another case takes the list's
// spelling, without a word; one it does not list is saved empty, and said.
TEST_F(Tarvel, SetWarnsOnlyOfALanguageItSavesEmpty) {
    struct Case {
        const char* Written;
        const char16_t* Saved;
        bool Warned;
    };
    // ENGLISH matches the tool folder's English.txt in another case; Klingon matches no file in
    // the tool folder.
    for (const Case& c : {Case{"ENGLISH", u"English", false}, Case{"Klingon", u"", true}}) {
        SCOPED_TRACE(c.Written);
        // ReadBytes includes the mark, so it is cut off before WriteProject adds it back.
        std::string project = ReadBytes(AppFile("Sample Editor.ini"));
        // 16 is the length of "Language=English".
        project.replace(project.find("Language=English"), 16, std::string("Language=") + c.Written);
        WriteProject("Sample Editor.ini", project.substr(kMark.size()));
        // Only NewVersion is set, yet saving still rewrites Language by the tool folder's list.
        const ProgramRun run = RunWithTool({"set", "Sample Editor", "NewVersion=1.3"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadProjectFile(U16(AppFile("Sample Editor.ini"))).Language, c.Saved);
        EXPECT_EQ(run.Err.find("is saved empty") != std::string::npos, c.Warned) << run.Err;
    }
}

TEST_F(Tarvel, VersionFromTheExecutable) {
    // The PE fixture carries version 2.0. MainExe is set in the same run that reads it, so
    // --version-from-exe uses the new executable.
    const std::string exe = PeFixture("pe32-plain.exe");
    ASSERT_EQ(Run({"set", "Sample Editor", "MainExe=" + exe, "--version-from-exe"}).Status, 0);
    EXPECT_EQ(ReadProjectFile(U16(AppFile("Sample Editor.ini"))).NewVersion, u"2.0");

    // The fixture's SampleEditor.exe holds only "MZ" and has no version resource, so the run fails
    // with status 1.
    const ProgramRun none =
        Run({"set", "Sample Editor", "MainExe=" + Product.file("SampleEditor.exe"),
             "--version-from-exe"});
    EXPECT_EQ(none.Status, 1);
    EXPECT_NE(none.Err.find("has no version information"), std::string::npos);
    EXPECT_EQ(ReadProjectFile(U16(AppFile("Sample Editor.ini"))).NewVersion, u"2.0")
        << "nothing was saved";
}

// The Windows program carries the version --version prints in its version
// resource, and the manifest the tool asks for.
TEST_F(Tarvel, WindowsProgramCarriesItsVersionAndManifest) {
    TARVEL_SKIP_UNLESS_WINDOWS("a Linux program has no version resource nor manifest");
    const ProgramRun version = Run({"--version"});
    ASSERT_EQ(version.Status, 0);
    ASSERT_TRUE(version.Out.starts_with("tarvel ")) << version.Out;
    // 7 is the length of "tarvel "; the number runs up to the first newline.
    const std::string number = version.Out.substr(7, version.Out.find('\n') - 7);
    // MainExe points at the program itself, so the version read from its resource must equal what
    // --version printed.
    ASSERT_EQ(
        Run({"set", "Sample Editor", std::string("MainExe=") + TARVEL_CLI, "--version-from-exe"})
            .Status,
        0);
    EXPECT_EQ(ReadProjectFile(U16(AppFile("Sample Editor.ini"))).NewVersion, U16(number));
    // Each manifest piece must appear literally among the program's bytes; the GUIDs are compared
    // as text only.
    const std::string program = ReadBytes(TARVEL_CLI);
    for (const char* part :
         {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", "level=\"asInvoker\"",
          ">true</dpiAware>", "{e2011457-1546-43c5-a5fe-008deee3d3f0}",
          "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"})
        EXPECT_NE(program.find(part), std::string::npos) << part;
}

TEST_F(Tarvel, DryRunWritesNothingAndDiffShowsTheChange) {
    // Saved once, so that the file holds every key.
    ASSERT_EQ(Run({"set", "Sample Editor", "NewVersion=1.1"}).Status, 0);
    const std::string before = ReadBytes(AppFile("Sample Editor.ini"));
    // --dry-run prints the file it would write to standard output instead of saving it.
    ProgramRun run = Run({"set", "Sample Editor", "NewVersion=1.4", "--dry-run"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("NewVersion=1.4\r\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(AppFile("Sample Editor.ini")), before);

    run = Run({"set", "Sample Editor", "NewVersion=1.4", "--dry-run", "--diff"});
    const std::string file = AppFile("Sample Editor.ini");
    EXPECT_EQ(run.Out, "--- " + file + "\n+++ " + file +
                           "\n@@ -6,7 +6,7 @@\n GUID=\r\n Version=\r\n"
                           " UpdateURL=Update.txt\r\n-NewVersion=1.1\r\n+NewVersion=1.4\r\n"
                           " DownloadLink=D\r\n Language=English\r\n RequireAdmin=1\r\n");
    EXPECT_EQ(ReadBytes(AppFile("Sample Editor.ini")), before);

    // The dry runs of update-txt and updater-ini print the contents. Updater.ini keeps its UTF-8
    // mark even on standard output.
    run = Run({"update-txt", "Sample Editor", "-o", Product.file("u.txt"), "--dry-run"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("[Update]\r\nVersion=1.1\r\n")) << run.Out;
    run = RunWithTool({"updater-ini", "Sample Editor", "--dry-run"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Out.starts_with("\xEF\xBB\xBF[General]\r\nAppName=Sample Editor\r\n"));
    // Neither the outputs nor the copies of the stubs are created.
    EXPECT_FALSE(PathExists(Product.file("u.txt")));
    EXPECT_FALSE(PathExists(Product.file("Updater.ini")));
    EXPECT_FALSE(PathExists(Product.file("Updater.exe")));
}

// --diff is a preview: it writes nothing, and says nothing when the run
// would leave every file as it is, so a pipeline can tell a stale file.
TEST_F(Tarvel, DiffChangesNothingAndIsSilentWhenNothingWouldChange) {
    // The project is still the hand-written file, so the diff is checked only for the changed pair
    // of lines.
    const std::string ini = AppFile("Sample Editor.ini");
    const std::string before = ReadBytes(ini);
    ProgramRun run = Run({"set", "Sample Editor", "NewVersion=1.4", "--diff"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("-NewVersion=1.1\r\n+NewVersion=1.4\r\n"), std::string::npos) << run.Out;
    EXPECT_EQ(ReadBytes(ini), before);

    // Saved once, the same values again would change nothing.
    ASSERT_EQ(Run({"set", "Sample Editor", "NewVersion=1.4", "-q"}).Status, 0);
    // After a save, the same assignment again prints nothing at all.
    run = Run({"set", "Sample Editor", "NewVersion=1.4", "--diff"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");

    // The same notes from a file in another encoding: the companion keeps
    // its own, so nothing would change.
    Product.write("notes.txt", "\xEF\xBB\xBF" + ReadBytes(AppFile("Sample Editor.txt")));
    run = Run({"set", "Sample Editor", "--changes", Product.file("notes.txt"), "--diff"});
    EXPECT_EQ(run.Out, "");
    const std::string companion = AppFile("Sample Editor.txt");
    // Now the companion itself carries a UTF-8 mark, and the notes without a mark are read as
    // 1252; the text is ASCII, so it reads the same either way.
    Config.write("Tarvel Updater/App/Sample Editor.txt", "\xEF\xBB\xBF" + ReadBytes(companion));
    Product.write("notes.txt", "[1.1]\r\nAdded new features\r\nFixed some bugs\r\n\r\n"
                               "[1.0]\r\nAdded new features\r\nFixed some bugs");
    run = Run({"set", "Sample Editor", "--changes", Product.file("notes.txt"), "--codepage", "1252",
               "--diff"});
    EXPECT_EQ(run.Out, "") << "the companion keeps its UTF-8 mark";

    const std::string output = Product.file("update.txt");
    // No update.txt exists yet, so the diff is against /dev/null and the file is still not
    // created.
    run = Run({"update-txt", "Sample Editor", "-o", output, "--diff"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Out.starts_with("--- /dev/null\n+++ " + output + "\n")) << run.Out;
    EXPECT_FALSE(PathExists(output));
    ASSERT_EQ(Run({"update-txt", "Sample Editor", "-o", output}).Status, 0);
    run = Run({"update-txt", "Sample Editor", "-o", output, "--diff"});
    EXPECT_EQ(run.Out, "");
    // The same text in other bytes is a change all the same.
    Product.write("update.txt", "\xEF\xBB\xBF" + ReadBytes(output));
    run = Run({"update-txt", "Sample Editor", "-o", output, "--diff"});
    // A difference only in bytes gets a single line, in the manner of diff's own message.
    EXPECT_EQ(run.Out, "Files " + output + " and " + output + " differ in their bytes only\n");

    // updater-ini: the copies too, as bytes.
    run = RunWithTool({"updater-ini", "Sample Editor", "--diff"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Updater.ini is new and diffed as text; each stub is compared as binary against its source in
    // the tool folder.
    EXPECT_NE(run.Out.find("--- /dev/null\n+++ " + Product.file("Updater.ini") + "\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("Binary files /dev/null and " + Tool.file("Updater.exe") + " differ\n"),
              std::string::npos)
        << run.Out;
    EXPECT_FALSE(PathExists(Product.file("Updater.ini")));
    EXPECT_FALSE(PathExists(Product.file("Updater.exe")));
    // After a real run, the same run with --diff is silent for Updater.ini and both copies.
    ASSERT_EQ(RunWithTool({"updater-ini", "Sample Editor"}).Status, 0);
    run = RunWithTool({"updater-ini", "Sample Editor", "--diff"});
    EXPECT_EQ(run.Out, "");
    // Only the changed stub differs. The output equals exactly its line, so Updater.ini and
    // Updater.exe add nothing.
    Tool.write("Downloader.exe", "a newer downloader");
    run = RunWithTool({"updater-ini", "Sample Editor", "--diff"});
    EXPECT_EQ(run.Out, "Binary files " + Product.file("Downloader.exe") + " and " +
                           Tool.file("Downloader.exe") + " differ\n");
}

// A project committed with the product names its executable relative to
// itself: every run reads it from there, whatever the working folder, and
// the file keeps the path as written.
TEST_F(Tarvel, ARelativeMainExeIsTakenFromTheProjectFilesFolder) {
    // The executable sits in repo/dist and the project in repo/packaging, so "../dist/" is
    // relative to the project file.
    Product.write("repo/dist/SampleEditor.exe", ReadBytes(PeFixture("pe32-plain.exe")));
    std::vector<std::string> spellings{"../dist/SampleEditor.exe"};
#ifdef _WIN32
    spellings.push_back("..\\dist\\SampleEditor.exe"); // Windows' own separator
    // Absolute with '/', which Windows takes too: its folder is not "C:".
    std::string absolute = Product.file("repo/dist/SampleEditor.exe");
    std::replace(absolute.begin(), absolute.end(), '\\', '/');
    spellings.push_back(absolute);
#endif
    for (const std::string& mainExe : spellings) {
        SCOPED_TRACE(mainExe);
        // Product.write returns the path it wrote, which then serves as --file.
        const std::string project = Product.write(
            "repo/packaging/Sample Editor.ini",
            std::string(kMark) + "[Info]\r\nName=Sample Editor\r\nMainExe=" + mainExe +
                "\r\nNewVersion=1.0\r\nUpdateURL=https://www.sample.test/update.txt\r\n"
                "DownloadLink=https://www.sample.test/setup.exe\r\n");
        // The version can be read only if the relative MainExe is resolved from repo/packaging.
        ProgramRun run = Run({"set", "--file", project, "--version-from-exe"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        const TProductSettings saved = ReadProjectFile(U16(project));
        EXPECT_EQ(saved.NewVersion, u"2.0");
        // The saved MainExe is the spelling as written, not a resolved path.
        EXPECT_EQ(saved.MainExe, U16(mainExe));

        // check's findings go to standard output; no main-exe finding may appear there.
        run = RunWithTool({"check", "--file", project});
        EXPECT_EQ(run.Status, 0) << run.Out;
        EXPECT_EQ(run.Out.find("main-exe"), std::string::npos) << run.Out;

        // Updater.ini and the copies go beside the executable, nowhere else.
        run = RunWithTool({"updater-ini", "--file", project});
        EXPECT_EQ(run.Status, 0) << run.Err;
        // Updater.ini names the main executable by its file name alone.
        EXPECT_NE(ReadBytes(Product.file("repo/dist/Updater.ini"))
                      .find("\r\nMainExe=SampleEditor.exe\r\n"),
                  std::string::npos);
        EXPECT_TRUE(PathExists(Product.file("repo/dist/Updater.exe")));
        EXPECT_FALSE(PathExists(Product.file("repo/packaging/Updater.ini")));
        // The outputs are removed so that the next spelling's checks start from an empty
        // repo/dist.
        std::filesystem::remove(Product.file("repo/dist/Updater.ini"));
        std::filesystem::remove(Product.file("repo/dist/Updater.exe"));
    }

    // A named project's path is the window's: taken from the working folder.
    ASSERT_EQ(Run({"set", "Sample Editor", "MainExe=../dist/SampleEditor.exe"}).Status, 0);
    const ProgramRun run = RunWithTool({"check", "Sample Editor"});
    // The expected message shows the path as SystemSpelling gives it for this platform.
    const std::string named = SystemSpelling("../dist/SampleEditor.exe");
    EXPECT_NE(run.Out.find("error main-exe MainExe: the main executable \"" + named +
                           "\" does not exist"),
              std::string::npos)
        << run.Out;
}

// The release's notes on top of the project's What's New text, read by the
// rules of --changes; the rest of the history stays.
TEST_F(Tarvel, AddChangesPutsTheReleaseOnTopOfTheHistory) {
    const std::string companion = AppFile("Sample Editor.txt");
    // ANSI (1252): not valid UTF-8.
    Product.write("CHANGES.txt", "[1.2]\nCaf\xE9 menu\n\n[1.1]\nAdded new features again\n");
    // The file's 1.2 goes on top and its 1.1 replaces the project's 1.1, while 1.0 stays. LF
    // becomes CRLF, and the byte \xE9 reaches the companion unchanged.
    ProgramRun run =
        Run({"set", "Sample Editor", "--add-changes", Product.file("CHANGES.txt"), "-q"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(companion), "[1.2]\r\nCaf\xE9 menu\r\n\r\n[1.1]\r\nAdded new features "
                                    "again\r\n\r\n[1.0]\r\nAdded new features\r\nFixed some bugs");

    // From standard input, UTF-8 as a pipe gives it; the same version again
    // replaces its section.
    Product.write("stdin.txt", "[1.2]\nCaf\xC3\xA9 menu, fixed\n");
    // The fourth argument feeds stdin.txt as standard input, and "-" makes --add-changes read it.
    run = RunProgram(TARVEL_CLI, {"set", "Sample Editor", "--add-changes", "-", "-q"}, 20,
                     Product.file("stdin.txt"));
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The UTF-8 é is stored as the companion's single byte \xE9, and the existing 1.2 section is
    // replaced, not added twice.
    EXPECT_EQ(ReadBytes(companion), "[1.2]\r\nCaf\xE9 menu, fixed\r\n\r\n[1.1]\r\nAdded new "
                                    "features again\r\n\r\n[1.0]\r\nAdded new features\r\nFixed "
                                    "some bugs");

    // Every failing case below must leave the companion exactly as these bytes.
    const std::string before = ReadBytes(companion);
    const UsageCase cases[] = {
        {"text before the first header",
         {"set", "Sample Editor", "--add-changes",
          Product.write("a.txt", "\nRelease 1.3\n[1.3]\nx")},
         1,
         "--add-changes \"" + Product.file("a.txt") +
             "\", line 2: text before the first version header (such as [1.2]) would reach no "
             "section: \"Release 1.3\"; nothing was saved"},
        {"no section",
         {"set", "Sample Editor", "--add-changes", Product.write("b.txt", "\n")},
         1,
         "holds no version section"},
        {"missing file",
         {"set", "Sample Editor", "--add-changes", Product.file("none.txt")},
         1,
         "none.txt"},
        {"standard input twice",
         {"set", "Sample Editor", "--add-changes", "-", "--changes", "-"},
         2,
         "would both read standard input"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        run = Run(c.Arguments);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_EQ(ReadBytes(companion), before);
    }
}

// Usage errors exit 2, and failures about files and projects exit 1.
TEST_F(Tarvel, ExitStatusesAndWhatTheySay) {
    const std::string file = Tool.file("Updater.exe");
    // ".." is taken as a project name, which gives the file "...ini", while a name holding a slash
    // is refused as a path.
    const UsageCase cases[] = {
        {"unknown subcommand", {"publish"}, 2, "unknown subcommand \"publish\""},
        {"unknown option", {"show", "Sample Editor", "--verbose"}, 2, "unknown option --verbose"},
        {"option of another subcommand", {"list", "--json"}, 2, "does not go with list"},
        {"unknown key", {"set", "Sample Editor", "Colour=red"}, 2, "unknown key \"Colour\""},
        {"not an assignment", {"set", "Sample Editor", "NewVersion"}, 2, "is not KEY=VALUE"},
        {"flag value", {"set", "Sample Editor", "64bit=maybe"}, 2, "64bit takes 1 or 0"},
        {"index value", {"set", "Sample Editor", "Method=3"}, 2, "Method takes a number from -1"},
        {"missing project", {"show", "Nothing"}, 1, "Nothing.ini\" not found"},
        {"name with a slash", {"show", "../Sample Editor"}, 2, "is a path, not a project name"},
        {"dot-dot is a name like any other",
         {"show", ".."},
         1,
         "\"" + AppFile("...ini") + "\" not found"},
        {"update-txt without -o", {"update-txt", "Sample Editor"}, 2, "needs -o FILE"},
        {"update-txt with an empty -o",
         {"update-txt", "Sample Editor", "-o", ""},
         2,
         "needs -o FILE"},
        {"file as tool folder",
         {"updater-ini", "Sample Editor", "--tool-folder", file},
         1,
         "\"" + file + "\" is not a folder"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = Run(c.Arguments);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        if (c.Status == 2) {
            // The reason, then where the usage is; not the usage itself.
            EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 2) << run.Err;
            EXPECT_NE(run.Err.find("\nsee \"tarvel help"), std::string::npos) << run.Err;
        }
    }
    // --version and a subcommand's --help succeed and print to standard output.
    ProgramRun run = Run({"--version"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("tarvel ")) << run.Out;
    run = Run({"set", "--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("usage: tarvel set")) << run.Out;
}

TEST_F(Tarvel, BadProjectFilesAreNamedWithTheDocumentsMessages) {
    // The name is not valid UTF-8 and the file has no mark, so reading it fails with the
    // conversion's message.
    Config.write("Tarvel Updater/App/Bad.ini", "[Info]\r\nName=\xC3\x28\r\n");
    ProgramRun run = Run({"show", "Bad"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("No mapping for the Unicode character exists in the target multi-byte "
                           "code page"),
              std::string::npos)
        << run.Err;

    WriteProject("Locked.ini", "[Info]\r\n");
    {
        // Access is taken away only for the run inside the block.
        NoAccess noAccess(AppFile("Locked.ini"));
        run = Run({"show", "Locked"});
    }
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Cannot open file \"" + AppFile("Locked.ini") + "\". " +
                           Utf16ToUtf8(NoAccess::Reason())),
              std::string::npos)
        << run.Err;

    // The companion has a UTF-8 mark followed by bytes that are not valid UTF-8. set fails with
    // status 1 and names the companion rather than the project file.
    Config.write("Tarvel Updater/App/Sample Editor.txt", "\xEF\xBB\xBF\xC3\x28");
    run = Run({"set", "Sample Editor", "NewVersion=9"});
    EXPECT_EQ(run.Status, 1) << "a save would lose the unreadable What's New text";
    EXPECT_NE(run.Err.find("Sample Editor.txt"), std::string::npos) << run.Err;
}

TEST_F(Tarvel, SpecialFilesAreRefusedNeverWaitedOn) {
    NamedPipe namedPipe(Product.file("pipe.ini"));
    const std::string pipe = namedPipe.path();
    // A folder named like a project file, for the "not a regular file" case.
    std::filesystem::create_directory(std::filesystem::path(Product.file16("folder.ini")));
#ifdef _WIN32
    // A pipe that no program serves: Windows has no pipe without a reader.
    const std::string unread = "\\\\.\\pipe\\tarvel-unserved-" + std::to_string(::_getpid());
    // This code goes with ENXIO into reasonOf to build the reason the run must report; on Linux
    // the FIFO itself, with no reader, is the -o target.
    const unsigned unreadCode = kWinFileNotFound;
#else
    const std::string& unread = pipe;
    const unsigned unreadCode = 0;
#endif
    const UsageCase cases[] = {
        {"pipe as --file", {"show", "--file", pipe}, 1, "is not a regular file"},
        {"folder as --file", {"show", "--file", Product.file("folder.ini")}, 1, "not a regular"},
        {"pipe without a reader as -o",
         {"update-txt", "Sample Editor", "-o", unread},
         1,
         Utf16ToUtf8(reasonOf(ENXIO, unreadCode)) + " (a named pipe that nothing reads from)"},
        {"folder as -o", {"update-txt", "Sample Editor", "-o", Product.path()}, 1, "is a folder"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The run is capped at 10; TimedOut false shows the program refused each special file
        // instead of blocking on it.
        const ProgramRun run = RunProgram(TARVEL_CLI, c.Arguments, 10);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(namedPipe.ReleasedAReader()) << "the program opened the pipe";
}

// A project kept in the product's repository and linked into the App folder:
// set writes the repository's files and the links stay.
TEST_F(Tarvel, SetWritesThroughLinkedProjectFiles) {
    TARVEL_SKIP_ON_WINDOWS(kNoLinks);
    namespace fs = std::filesystem;
    // Both project files move into Product, and symlinks to them take their place in the App
    // folder.
    for (const char* name : {"Sample Editor.ini", "Sample Editor.txt"}) {
        fs::rename(AppFile(name), Product.file(name));
        fs::create_symlink(Product.file(name), AppFile(name));
    }
    Product.write("changes.txt", "[9]");
    const ProgramRun run =
        Run({"set", "Sample Editor", "NewVersion=9", "--changes", Product.file("changes.txt")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // After the save both App entries are still links, and the new contents are in the
    // repository's files.
    for (const char* name : {"Sample Editor.ini", "Sample Editor.txt"})
        EXPECT_TRUE(fs::is_symlink(AppFile(name))) << name;
    EXPECT_NE(ReadBytes(Product.file("Sample Editor.ini")).find("\r\nNewVersion=9\r\n"),
              std::string::npos);
    // The companion's target holds exactly the notes' bytes: no line ending is added.
    EXPECT_EQ(ReadBytes(Product.file("Sample Editor.txt")), "[9]");
}

TEST_F(Tarvel, ListAndShowAProjectFileKeptElsewhere) {
    WriteProject("Other.ini", "[Info]\r\nName=Other\r\n");
    ProgramRun run = Run({"list"});
    // list prints one name per line, in the order ListProjects gives for the App folder.
    std::string expected;
    for (const std::u16string& name : ListProjects(Config.file16("Tarvel Updater/App"), u"").Names)
        expected += Utf16ToUtf8(name) + "\n";
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(run.Status, 0);

    // A project outside the App folder, with its companion beside it under the same base name.
    Product.write("repo/Sample Editor.ini",
                  std::string(kMark) + "[Info]\r\nName=Sample Editor\r\n64bit=1\r\n");
    Product.write("repo/Sample Editor.txt", "Line \"one\"\r\n\ttwo");
    run = Run({"show", "--file", Product.file("repo/Sample Editor.ini"), "--json"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    // Flags appear as JSON booleans.
    EXPECT_NE(run.Out.find("\n  \"64bit\": true,\n"), std::string::npos) << run.Out;
    const std::string version = Run({"--version"}).Out;
    // As a JSON string holds it: Windows' backslashes doubled.
    std::string file;
    for (char c : Product.file("repo/Sample Editor.ini"))
        file += c == '\\' ? std::string("\\\\") : std::string(1, c);
    // version.substr(7, size - 8) drops "tarvel " and the trailing newline.
    EXPECT_TRUE(run.Out.starts_with("{\n  \"File\": \"" + file + "\",\n  \"ToolVersion\": \"" +
                                    version.substr(7, version.size() - 8) + "\",\n"))
        << run.Out;
    // The file has no Method key, so the 1 shown is the value a missing key takes.
    EXPECT_NE(run.Out.find("\n  \"Method\": 1,\n"), std::string::npos);
    // Changes holds the companion's text with the quotes, CR, LF and tab escaped as JSON requires.
    EXPECT_NE(run.Out.find("\n  \"Changes\": \"Line \\\"one\\\"\\r\\n\\ttwo\"\n}\n"),
              std::string::npos);
}

} // namespace
} // namespace tarvel::test
