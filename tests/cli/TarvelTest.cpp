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

#include <filesystem>

#ifdef _WIN32
#include <process.h>
#endif

namespace tarvel::test {
namespace {

TEST_F(Tarvel, UpdaterIniOfTheWorkedExampleByteForByte) {
    const ProgramRun run = RunWithTool({"updater-ini", "Sample Editor"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    const std::string expected(kWorkedUpdaterIni);
    EXPECT_EQ(ReadBytes(Product.file("Updater.ini")), expected);
    EXPECT_EQ(ReadBytes(Product.file("Updater.exe")), "updater stub");
    EXPECT_EQ(ReadBytes(Product.file("Downloader.exe")), "downloader stub");
    // The executable has no version information: the window's warning.
    EXPECT_NE(run.Err.find("warning: Warning: The current Main Executable file doesn't have "
                           "Product Version."),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Out.find("Success."), std::string::npos);
}

TEST_F(Tarvel, UpdateTxtOfTheWorkedExampleByteForByte) {
    const std::string ini = "[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n"
                            "[1.1]\r\n0=Added new features\r\n1=Fixed some bugs\r\n\r\n"
                            "[1.0]\r\n0=Added new features\r\n1=Fixed some bugs\r\n\r\n";
    const ProgramRun run = Run({"update-txt", "Sample Editor", "-o", Product.file("update.txt")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(ReadBytes(Product.file("update.txt")), ini);

    // With the lines for updaters up to 4.4, and over the file just written.
    ASSERT_EQ(Run({"set", "Sample Editor", "SupportOldVer=1"}).Status, 0);
    EXPECT_EQ(Run({"update-txt", "Sample Editor", "-o", Product.file("update.txt")}).Status, 0);
    EXPECT_EQ(ReadBytes(Product.file("update.txt")),
              "1.1\r\nD\r\n[1.1]%nAdded new features%nFixed some bugs%n%n[1.0]%nAdded new "
              "features%nFixed some bugs%n\r\n\r\n" +
                  ini);
}

TEST_F(Tarvel, WrappingFollowsTheBoxUnlessAskedNot) {
    const std::string paragraph = "Added new features and a long line that goes on and on so "
                                  "that the box breaks it into several lines at its width";
    Config.write("Tarvel Updater/App/Sample Editor.txt", "[1.1]\r\n" + paragraph);
    ASSERT_EQ(Run({"update-txt", "Sample Editor", "-o", Product.file("box.txt")}).Status, 0);
    ASSERT_EQ(
        Run({"update-txt", "Sample Editor", "--wrap=none", "-o", Product.file("none.txt")}).Status,
        0);
    EXPECT_NE(ReadBytes(Product.file("none.txt")).find("0=" + paragraph + "\r\n\r\n"),
              std::string::npos);
    const std::string box = ReadBytes(Product.file("box.txt"));
    ASSERT_NE(box.find("\r\n1="), std::string::npos) << "broken into lines: " << box;
    // The lines, put together again, are the paragraph.
    std::string joined;
    size_t at = box.find("[1.1]\r\n") + 7;
    for (int key = 0;; ++key) {
        const std::string prefix = std::to_string(key) + "=";
        if (box.compare(at, prefix.size(), prefix) != 0)
            break;
        const size_t end = box.find("\r\n", at);
        joined += box.substr(at + prefix.size(), end - at - prefix.size());
        at = end + 2;
    }
    EXPECT_EQ(joined, paragraph);
}

TEST_F(Tarvel, CodePageOptionChoosesTheBytes) {
    Config.write("Tarvel Updater/App/Sample Editor.txt", "\xEF\xBB\xBF[1.1]\r\nКафе Café");
    const ProgramRun lossy = Run({"update-txt", "Sample Editor", "--codepage", "1251", "--lossy",
                                  "-o", Product.file("u.txt")});
    ASSERT_EQ(lossy.Status, 0) << lossy.Err;
    EXPECT_EQ(lossy.Out.substr(0, lossy.Out.find('\n')), "code page 1251 (--codepage)");
    EXPECT_NE(ReadBytes(Product.file("u.txt")).find("0=\xCA\xE0\xF4\xE5 Caf?\r\n"),
              std::string::npos);
    const ProgramRun bad = Run({"update-txt", "Sample Editor", "--codepage", "777", "-o", "x"});
    EXPECT_EQ(bad.Status, 2);
    EXPECT_NE(bad.Err.find("code page 777 is not supported"), std::string::npos);
}

TEST_F(Tarvel, SetSavesAsTheStoreWritesAndKeepsTheCompanionsEncoding) {
    Config.write("Tarvel Updater/App/Sample Editor.txt",
                 std::string("\xFF\xFE", 2) + std::string("x\0", 2));
    Tool.write("Languages/German.txt", "");
    Tool.write("changes.txt", "[1.2]\nFaster\n");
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
    EXPECT_EQ(ReadBytes(AppFile("Sample Editor.txt")),
              std::string("\xFF\xFE[\0001\000.\0002\000]\0\r\0\n\0F\0a\0s\0t\0e\0r\0\r\0\n\0", 32));
}

TEST_F(Tarvel, VersionFromTheExecutable) {
    const std::string exe = PeFixture("pe32-plain.exe");
    ASSERT_EQ(Run({"set", "Sample Editor", "MainExe=" + exe, "--version-from-exe"}).Status, 0);
    EXPECT_EQ(ReadProjectFile(U16(AppFile("Sample Editor.ini"))).NewVersion, u"2.0");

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
    const std::string number = version.Out.substr(7, version.Out.find('\n') - 7);
    ASSERT_EQ(
        Run({"set", "Sample Editor", std::string("MainExe=") + TARVEL_CLI, "--version-from-exe"})
            .Status,
        0);
    EXPECT_EQ(ReadProjectFile(U16(AppFile("Sample Editor.ini"))).NewVersion, U16(number));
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

    run = Run({"update-txt", "Sample Editor", "-o", Product.file("u.txt"), "--dry-run"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("[Update]\r\nVersion=1.1\r\n")) << run.Out;
    run = RunWithTool({"updater-ini", "Sample Editor", "--dry-run"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(run.Out.starts_with("\xEF\xBB\xBF[General]\r\nAppName=Sample Editor\r\n"));
    EXPECT_FALSE(PathExists(Product.file("u.txt")));
    EXPECT_FALSE(PathExists(Product.file("Updater.ini")));
    EXPECT_FALSE(PathExists(Product.file("Updater.exe")));
}

struct UsageCase {
    const char* Name;
    std::vector<std::string> Arguments;
    int Status;
    std::string Says; // on standard error
};

TEST_F(Tarvel, ExitStatusesAndWhatTheySay) {
    const std::string file = Tool.file("Updater.exe");
    const UsageCase cases[] = {
        {"no subcommand", {}, 2, "no subcommand given"},
        {"unknown subcommand", {"publish"}, 2, "unknown subcommand \"publish\""},
        {"unknown option", {"show", "Sample Editor", "--verbose"}, 2, "unknown option --verbose"},
        {"option of another subcommand", {"list", "--json"}, 2, "does not go with list"},
        {"unknown key", {"set", "Sample Editor", "Colour=red"}, 2, "unknown key \"Colour\""},
        {"not an assignment", {"set", "Sample Editor", "NewVersion"}, 2, "is not KEY=VALUE"},
        {"flag value", {"set", "Sample Editor", "64bit=maybe"}, 2, "64bit takes 1 or 0"},
        {"index value", {"set", "Sample Editor", "Method=3"}, 2, "Method takes a number from -1"},
        {"missing project", {"show", "Nothing"}, 1, "Nothing.ini\" not found"},
        {"name with a slash", {"show", "../Sample Editor"}, 2, "must not contain"},
        {"dot-dot", {"show", ".."}, 2, "name folders, not projects"},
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
            EXPECT_NE(run.Err.find("usage: tarvel"), std::string::npos) << "usage follows";
        }
    }
    ProgramRun run = Run({"--version"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("tarvel ")) << run.Out;
    run = Run({"set", "--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(run.Out.starts_with("usage: tarvel set")) << run.Out;
}

TEST_F(Tarvel, BadProjectFilesAreNamedWithTheDocumentsMessages) {
    Config.write("Tarvel Updater/App/Bad.ini", "[Info]\r\nName=\xC3\x28\r\n");
    ProgramRun run = Run({"show", "Bad"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("No mapping for the Unicode character exists in the target multi-byte "
                           "code page"),
              std::string::npos)
        << run.Err;

    WriteProject("Locked.ini", "[Info]\r\n");
    {
        NoAccess noAccess(AppFile("Locked.ini"));
        run = Run({"show", "Locked"});
    }
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Cannot open file \"" + AppFile("Locked.ini") + "\". " +
                           Utf16ToUtf8(NoAccess::Reason())),
              std::string::npos)
        << run.Err;

    Config.write("Tarvel Updater/App/Sample Editor.txt", "\xEF\xBB\xBF\xC3\x28");
    run = Run({"set", "Sample Editor", "NewVersion=9"});
    EXPECT_EQ(run.Status, 1) << "a save would lose the unreadable What's New text";
    EXPECT_NE(run.Err.find("Sample Editor.txt"), std::string::npos) << run.Err;
}

TEST_F(Tarvel, SpecialFilesAreRefusedNeverWaitedOn) {
    NamedPipe namedPipe(Product.file("pipe.ini"));
    const std::string pipe = namedPipe.path();
    std::filesystem::create_directory(std::filesystem::path(Product.file16("folder.ini")));
#ifdef _WIN32
    // A pipe that no program serves: Windows has no pipe without a reader.
    const std::string unread = "\\\\.\\pipe\\tarvel-unserved-" + std::to_string(::_getpid());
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
    for (const char* name : {"Sample Editor.ini", "Sample Editor.txt"}) {
        fs::rename(AppFile(name), Product.file(name));
        fs::create_symlink(Product.file(name), AppFile(name));
    }
    Product.write("changes.txt", "[9]");
    const ProgramRun run =
        Run({"set", "Sample Editor", "NewVersion=9", "--changes", Product.file("changes.txt")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    for (const char* name : {"Sample Editor.ini", "Sample Editor.txt"})
        EXPECT_TRUE(fs::is_symlink(AppFile(name))) << name;
    EXPECT_NE(ReadBytes(Product.file("Sample Editor.ini")).find("\r\nNewVersion=9\r\n"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(Product.file("Sample Editor.txt")), "[9]");
}

TEST_F(Tarvel, ListAndShowAProjectFileKeptElsewhere) {
    WriteProject("Other.ini", "[Info]\r\nName=Other\r\n");
    ProgramRun run = Run({"list"});
    std::string expected;
    for (const std::u16string& name : ListProjects(Config.file16("Tarvel Updater/App"), u"").Names)
        expected += Utf16ToUtf8(name) + "\n";
    EXPECT_EQ(run.Out, expected);
    EXPECT_EQ(run.Status, 0);

    Product.write("repo/Sample Editor.ini",
                  std::string(kMark) + "[Info]\r\nName=Sample Editor\r\n64bit=1\r\n");
    Product.write("repo/Sample Editor.txt", "Line \"one\"\r\n\ttwo");
    run = Run({"show", "--file", Product.file("repo/Sample Editor.ini"), "--json"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("\n  \"64bit\": true,\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("\n  \"Method\": 1,\n"), std::string::npos);
    EXPECT_NE(run.Out.find("\n  \"Changes\": \"Line \\\"one\\\"\\r\\n\\ttwo\"\n}\n"),
              std::string::npos);
}

} // namespace
} // namespace tarvel::test
