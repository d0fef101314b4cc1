/*
 * Starts recording stubs through StartProgram, OpenAddress and OpenFolder, then checks the
 * argument list, working folder and session found in the record each stub leaves. Each test gets a
 * fresh temporary folder whose bin subfolder is the only PATH entry, so only stubs written there
 * can be found. After a launch a test waits for the record; after refused launches it checks that
 * none appears. On Posix, files that IsWindowsExecutable accepts are started through a wine found
 * on that PATH.
 */
#include "platform/Process.h"

#include "platform/SystemShell.h"
#include "platform/Unicode.h"
#include "support/LaunchStubs.h"
#include "support/NamedPipe.h"
#include "support/Skip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace tarvel;
using namespace tarvel::test;

namespace {

class ProcessTest : public ::testing::Test {
  protected:
    // Only the stubs are on the PATH, so no real wine or xdg-open is found.
    ProcessTest() : Path(Dir.file("bin")) {}

    // A stub in its own folder that records into `record`.
    std::string stub(const std::string& name, const std::string& record = "record") {
        // Every stub writes to the same record file unless told otherwise, so one record check
        // covers every launch in a test.
        return WriteRecordingStub(Dir, name, Dir.file(record));
    }
    std::string record(const std::string& name = "record") const { return Dir.file(name); }

    // Dir is declared before Path so it exists when Path's initializer calls Dir.file("bin");
    // members are built in declaration order, whatever the order of the initializer list.
    TempDir Dir;
    PathOverride Path;
};

TEST_F(ProcessTest, StartsTheNamedProgramInTheWorkingFolderWithSplitArguments) {
    const std::string program = stub("app/Updater.exe");
    // Parameters are split like a command line: quotes group "two words", a backslash before a
    // quote gives a literal quote, and é reaches the program as its two UTF-8 bytes.
    ASSERT_TRUE(
        StartProgram(u"Updater.exe", u"/S \"two words\" a\\\"b caf\u00e9", Dir.file16("app")));
    const auto rec = WaitForRecord(record());
    ASSERT_TRUE(rec);
    // The folder is compared after Canonical, so links in the temporary folder's path do not count
    // as a difference.
    EXPECT_EQ(rec->Folder, Canonical(Dir.file("app")));
    EXPECT_EQ(rec->Argv,
              (std::vector<std::string>{program, "/S", "two words", "a\"b", "caf\xc3\xa9"}));
}

TEST_F(ProcessTest, NoParametersGiveNoArguments) {
    const std::string program = stub("app/Updater.exe");
    ASSERT_TRUE(StartProgram(u"Updater.exe", u"", Dir.file16("app")));
    const auto rec = WaitForRecord(record());
    ASSERT_TRUE(rec);
    // An empty parameter string gives argv with only the program path, not one empty argument.
    EXPECT_EQ(rec->Argv, std::vector<std::string>{program});
}

TEST_F(ProcessTest, FindsTheNameWithoutRegardToCase) {
    // The file on disk differs from the requested name only in case; on Posix argv[0] is the path
    // as it was found on disk.
    const std::string program = stub("app/updater.EXE");
    ASSERT_TRUE(StartProgram(u"Updater.exe", u"/X", Dir.file16("app")));
    const auto rec = WaitForRecord(record());
    ASSERT_TRUE(rec);
#ifdef _WIN32
    // The system starts the file it found under the name it was asked for.
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    ASSERT_EQ(rec->Argv.size(), 2u);
    // Only the case of argv[0] may differ here, so both sides are lowered byte by byte before they
    // are compared.
    EXPECT_EQ(lower(rec->Argv[0]), lower(program));
    EXPECT_EQ(rec->Argv[1], "/X");
#else
    EXPECT_EQ(rec->Argv, (std::vector<std::string>{program, "/X"}));
#endif
}

TEST_F(ProcessTest, RunsInASessionOfItsOwn) {
#ifdef _WIN32
    GTEST_SKIP() << "sessions are the Linux stand-in's: ShellExecuteW starts a process of its own";
#else
    stub("app/Updater.exe");
    ASSERT_TRUE(StartProgram(u"Updater.exe", u"", Dir.file16("app")));
    const auto rec = WaitForRecord(record());
    ASSERT_TRUE(rec);
    // A session id equal to the process id makes the program its session's leader, and one
    // differing from the test's own session shows it left the test's session.
    EXPECT_EQ(rec->Session, rec->Pid);
    EXPECT_NE(rec->Session, static_cast<long>(getsid(0)));
#endif
}

TEST_F(ProcessTest, FailsWithoutStartingAnything) {
    stub("app/Updater.exe");
    Dir.write("app/plain.txt", "not a program\n");
    Dir.write("app/folder/keep", "");
    stub("bin/onpath");
    struct Case {
        std::u16string File;
        std::u16string Parameters;
        std::u16string Folder;
    };
    // Covers a missing program, a missing working folder, and a folder without the program (the
    // stub sits in app, not in the temporary root). It also covers an empty name and NUL units
    // inside the name or the parameters; the explicit lengths 13 and 5 keep the NUL and what
    // follows it in the strings.
    const Case cases[] = {
        {u"Missing.exe", u"", Dir.file16("app")},
        {u"Updater.exe", u"", Dir.file16("no-such-folder")},
        {u"Updater.exe", u"", Dir.path16()},
        {u"", u"", Dir.file16("app")},
#ifndef _WIN32
        // On Windows the shell opens a document or a folder with its program.
        {u"plain.txt", u"", Dir.file16("app")},
        {u"folder", u"", Dir.file16("app")},
#endif
        {std::u16string(u"Updater.exe\0x", 13), u"", Dir.file16("app")},
        {u"Updater.exe", std::u16string(u"/S\0/X", 5), Dir.file16("app")},
#ifndef _WIN32
        // A bare name with a working folder is not looked for on the PATH
        // (ShellExecuteW looks there too).
        {u"onpath", u"", Dir.file16("app")},
#endif
    };
    for (const Case& c : cases)
        EXPECT_FALSE(StartProgram(c.File, c.Parameters, c.Folder)) << Utf16ToUtf8(c.File);
    // One check is enough because every stub in this test records to the same file.
    EXPECT_FALSE(RecordAppears(record()));
}

TEST_F(ProcessTest, WindowsExecutableGoesThroughWine) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows starts its programs itself";
#else
    const std::string wine = stub("bin/wine");
    const std::string program = Dir.write("app/Updater.exe", WindowsExecutableBytes());
    ::chmod(program.c_str(), 0644);
    ASSERT_TRUE(StartProgram(u"Updater.exe", u"/Init \"C:\\My App\"", Dir.file16("app")));
    const auto rec = WaitForRecord(record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->Folder, Canonical(Dir.file("app")));
    // wine receives the program path first, then the split parameters, with the quoted Windows
    // path kept as one argument.
    EXPECT_EQ(rec->Argv, (std::vector<std::string>{wine, program, "/Init", "C:\\My App"}));
#endif
}

TEST_F(ProcessTest, WindowsExecutableWithoutWineFails) {
    TARVEL_SKIP_ON_WINDOWS("Windows starts its programs itself");
    Dir.write("app/Updater.exe", WindowsExecutableBytes());
    // No wine stub is written to bin, and bin is the only PATH entry.
    EXPECT_FALSE(StartProgram(u"Updater.exe", u"", Dir.file16("app")));
}

TEST(IsWindowsExecutable, NeedsBothSignatures) {
    TempDir dir;
    std::string movedHeader = WindowsExecutableBytes();
    // movedHeader clears the four bytes at 0x40 and writes them at 0x78, leaving byte 0x3C as it
    // was; that image must be refused.
    movedHeader.replace(0x40, 4, std::string(4, '\0'));
    movedHeader.replace(0x78, 4, std::string("PE\0\0", 4));
    // farOffset and offsetHighBit change bytes 0x3C to 0x3F, setting 0x3F to 0x7F or 0xFF; both
    // images must be refused.
    std::string farOffset = WindowsExecutableBytes();
    farOffset[0x3C] = 0;
    farOffset[0x3F] = 0x7F;
    std::string offsetHighBit = WindowsExecutableBytes();
    offsetHighBit[0x3F] = static_cast<char>(0xFF);
    std::string lateHeader = WindowsExecutableBytes();
    // lateHeader writes 0x78 into byte 0x3C and the same four signature bytes at 0x78; changed
    // together, they are still accepted.
    lateHeader[0x3C] = 0x78;
    lateHeader.replace(0x78, 4, std::string("PE\0\0", 4));
    const struct {
        std::string Bytes;
        bool Expected;
    } cases[] = {
        {WindowsExecutableBytes(), true},
        {lateHeader, true},
        {"MZ", false},
        {std::string("MZ") + std::string(62, '\0'), false},
        {movedHeader, false},
        {farOffset, false},
        {offsetHighBit, false},
        {WindowsExecutableBytes().substr(0, 0x42), false},
        {"#!/bin/sh\nexit 0\n", false},
        {"\x7f"
         "ELF\x02\x01\x01",
         false},
        {"", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case gets its own file, f0, f1 and so on, so a failure message names the case.
        const std::string name = "f" + std::to_string(n++);
        dir.write(name, c.Bytes);
        EXPECT_EQ(IsWindowsExecutable(dir.file16(name)), c.Expected) << name;
    }
    EXPECT_FALSE(IsWindowsExecutable(dir.file16("missing")));
    NamedPipe pipe(dir.file("pipe.exe"));
    // A named pipe gives false, and ReleasedAReader must stay false: the check must not have been
    // left waiting on the pipe.
    EXPECT_FALSE(IsWindowsExecutable(U16(pipe.path())));
    EXPECT_FALSE(pipe.ReleasedAReader()) << "the pipe was waited on";
}

#ifndef _WIN32
// The state letter of a process, or nothing once it is gone.
std::optional<char> processState(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return std::nullopt;
    // The command name in parentheses may itself hold ')' or spaces, so the last ')' is searched
    // for; the state letter sits two characters after it, past one space.
    const size_t close = stat.rfind(')');
    // A missing or cut-short line counts as no process.
    if (close == std::string::npos || close + 2 >= stat.size())
        return std::nullopt;
    return stat[close + 2];
}

#endif

TEST_F(ProcessTest, NoZombieRemainsOnceTheProgramEnds) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows leaves no zombie processes to reap";
#else
    stub("app/Updater.exe");
    ASSERT_TRUE(StartProgram(u"Updater.exe", u"", Dir.file16("app")));
    const auto rec = WaitForRecord(record());
    ASSERT_TRUE(rec);
    // Nothing else is started: the program must be reaped on its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<char> state = processState(rec->Pid);
    while (state && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        state = processState(rec->Pid);
    }
    EXPECT_FALSE(state) << "process " << rec->Pid << " still there in state " << *state;
#endif
}

TEST_F(ProcessTest, OpenAddressHandsTheAddressToXdgOpen) {
    TARVEL_SKIP_ON_WINDOWS("ShellExecuteW hands the address to the desktop's browser, which "
                           "nothing here can stand in for");
    const std::string opener = stub("bin/xdg-open");
    SystemShell shell;
    // The address holds spaces, quotes, '&', ';' and '$(...)'; the record must show it as one
    // unchanged argument, which no shell has parsed.
    ASSERT_TRUE(shell.OpenAddress(u"http://www.example.test/a b?x=1&y=\"2\";$(id)"));
    const auto rec = WaitForRecord(record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->Argv,
              (std::vector<std::string>{opener, "http://www.example.test/a b?x=1&y=\"2\";$(id)"}));
}

TEST_F(ProcessTest, OpenAddressRefusesWhatXdgOpenWouldMisread) {
    stub("bin/xdg-open");
    // An empty address, a leading '-' that xdg-open would take as an option (Posix only) and an
    // embedded NUL are refused; the NUL string has an explicit length of 10 so the NUL is kept.
    EXPECT_FALSE(OpenAddress(u""));
#ifndef _WIN32
    EXPECT_FALSE(OpenAddress(u"--help"));
#endif
    EXPECT_FALSE(OpenAddress(std::u16string(u"http://a\0b", 10)));
    EXPECT_FALSE(RecordAppears(record()));
}

TEST_F(ProcessTest, OpenAddressWithoutXdgOpenFails) {
    TARVEL_SKIP_ON_WINDOWS("the desktop's browser is the system's own on Windows");
    // No xdg-open stub is written, so nothing on the PATH can open the address.
    EXPECT_FALSE(OpenAddress(u"http://www.example.test/"));
}

TEST_F(ProcessTest, OpenFolderOpensOnlyExistingFolders) {
    const std::string opener = stub("bin/xdg-open");
    Dir.write("projects/a.ini", "");
    // These refusals run before the Windows skip, so both platforms check that a missing path and
    // a plain file are not opened.
    EXPECT_FALSE(OpenFolder(Dir.file16("missing")));
    EXPECT_FALSE(OpenFolder(Dir.file16("projects/a.ini")));
    TARVEL_SKIP_ON_WINDOWS("ShellExecuteW shows the folder in the desktop's file manager, which "
                           "nothing here can stand in for");
    ASSERT_TRUE(OpenFolder(Dir.file16("projects")));
    const auto rec = WaitForRecord(record());
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->Argv, (std::vector<std::string>{opener, Dir.file("projects")}));
}

} // namespace
