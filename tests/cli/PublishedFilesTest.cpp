// What update-txt and updater-ini leave behind whatever happens to them: a
// kill at any moment, a full disk, an output that is not a file, a name that
// is not UTF-8, a runner without the window's font. tarvel runs as a
// process, as a release pipeline runs it.
#include "cli/TarvelFixture.h"

#include "platform/Unicode.h"
#include "support/ErrorText.h"
#include "support/Permissions.h"
#include "support/Skip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#endif

namespace tarvel::test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

Names EntriesOf(const std::string& folder) {
    Names names;
    for (const auto& entry : fs::directory_iterator(NativePath(folder)))
#ifdef _WIN32
        names.push_back(FileNameToBytes(entry.path().filename().u16string()));
#else
        names.push_back(entry.path().filename().string()); // the bytes, UTF-8 or not
#endif
    std::sort(names.begin(), names.end());
    return names;
}

bool HasTemporaries(const std::string& folder) {
    const Names names = EntriesOf(folder);
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& n) { return n.starts_with(".tarvel-write."); });
}

// A What's New text long enough that writing it takes a while, so that
// kills land in the middle of the write and not only before or after it.
std::string LongWhatsNew(int versions) {
    std::string text;
    for (int v = versions; v > 0; --v) {
        text += "[" + std::to_string(v) + ".0]\r\n";
        for (int k = 0; k < 400; ++k)
            text += "Fixed issue " + std::to_string(v * 1000 + k) +
                    " in the export of reports, which now keeps the column widths\r\n";
        text += "\r\n";
    }
    return text;
}

class PublishedFiles : public Tarvel {
  protected:
    // Two projects of one product that publish different files: "Old"
    // and "New" differ in their version, edition and notes.
    void WriteTwoReleases() {
        for (const char* name : {"Old", "New"}) {
            const bool isNew = std::string(name) == "New";
            WriteProject(std::string(name) + ".ini",
                         "[Info]\r\nName=" + std::string(name) +
                             "\r\nAppEdition=" + (isNew ? "Pro" : "Home") +
                             "\r\nMainExe=" + Product.file("SampleEditor.exe") +
                             "\r\nMethod=1\r\nUpdateURL=Update.txt\r\nNewVersion=" +
                             (isNew ? "2.0" : "1.0") +
                             "\r\nDownloadLink=D\r\nLanguage=English\r\nSupportOldVer=1\r\n");
            Config.write("Tarvel Updater/App/" + std::string(name) + ".txt",
                         LongWhatsNew(isNew ? 30 : 20));
        }
    }

    // The bytes a run would write: --dry-run prints them and writes nothing.
    std::string Planned(std::vector<std::string> arguments) const {
        arguments.push_back("--dry-run");
        const ProgramRun run = Run(arguments);
        EXPECT_EQ(run.Status, 0) << run.Err;
        return run.Out;
    }

    // Kills `command PROJECT ...` at random moments, switching between the
    // two releases: after each kill `file` holds the release it held before
    // or the one being written, whole. Returns how many kills found the new
    // release, an old one and a temporary file left behind.
    void ExpectKillsLeaveTheOldOrTheNewFile(const std::vector<std::string>& command,
                                            const std::string& file, int kills) {
        auto arguments = [&](const std::string& project) {
            std::vector<std::string> a{command.front(), project};
            a.insert(a.end(), command.begin() + 1, command.end());
            if (command.front() == "updater-ini") {
                a.push_back("--tool-folder");
                a.push_back(Tool.path());
            }
            return a;
        };
        std::map<std::string, std::string> bytes;
        for (const char* project : {"Old", "New"})
            bytes[project] = Planned(arguments(project));
        ASSERT_NE(bytes["Old"], bytes["New"]);

        // How long a whole run takes, so that the kills spread over it: the
        // longer of the two, else the larger file would rarely be reached.
        std::chrono::microseconds whole{0};
        for (const char* project : {"New", "Old"}) {
            const auto started = std::chrono::steady_clock::now();
            ASSERT_EQ(Run(arguments(project)).Status, 0);
            whole = std::max(whole, std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now() - started));
        }
        ASSERT_EQ(ReadBytes(file), bytes["Old"]);

        const unsigned seed = std::random_device{}();
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_int_distribution<long> delay(0, whole.count() * 5 / 4);
        std::string held = "Old";
        int landedNew = 0, keptOld = 0, leftTemporaries = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        for (int kill = 0; kill < kills && std::chrono::steady_clock::now() < deadline; ++kill) {
            const std::string writing = held == "Old" ? "New" : "Old";
            KillAfter(TARVEL_CLI, arguments(writing), std::chrono::microseconds(delay(random)));
            const std::string found = ReadBytes(file);
            ASSERT_TRUE(found == bytes[held] || found == bytes[writing])
                << "kill " << kill << ": " << found.size() << " bytes, neither the " << held
                << " file (" << bytes[held].size() << ") nor the " << writing << " file ("
                << bytes[writing].size() << ")";
            if (found == bytes[writing]) {
                held = writing;
                ++landedNew;
            } else {
                ++keptOld;
            }
            if (HasTemporaries(ExtractFolder(file)))
                ++leftTemporaries;
        }
        std::cout << "[          ] " << command.front() << ": " << landedNew
                  << " kills after the new file was in place, " << keptOld << " with the old one, "
                  << leftTemporaries << " left a temporary file (mid-write)\n";
        // A complete run cleans up what killed runs left.
        ASSERT_EQ(Run(arguments("New")).Status, 0);
        EXPECT_EQ(ReadBytes(file), bytes["New"]);
        EXPECT_FALSE(HasTemporaries(ExtractFolder(file)));
    }

    static std::string ExtractFolder(const std::string& file) {
        return fs::path(file).parent_path().string();
    }
};

TEST_F(PublishedFiles, KilledUpdateTxtLeavesTheOldOrTheNewFileWhole) {
    WriteTwoReleases();
    const std::string file = Product.file("out/update.txt");
    fs::create_directories(NativePath(Product.file("out")));
    ExpectKillsLeaveTheOldOrTheNewFile({"update-txt", "--wrap=none", "-o", file}, file, 100);
}

TEST_F(PublishedFiles, KilledUpdaterIniLeavesTheOldOrTheNewFileWhole) {
    WriteTwoReleases();
    ExpectKillsLeaveTheOldOrTheNewFile({"updater-ini"}, Product.file("Updater.ini"), 100);
    EXPECT_EQ(ReadBytes(Product.file("Updater.exe")), "updater stub");
}

// A preview is built in memory: a killed --dry-run leaves no temporary
// folder behind.
TEST_F(PublishedFiles, KilledPreviewsLeaveNothingBehind) {
    WriteTwoReleases();
    TempDir temporary;
#ifdef _WIN32
    ScopedEnv tmpdir("TMP", temporary.path());
#else
    ScopedEnv tmpdir("TMPDIR", temporary.path());
#endif
    const std::vector<std::string> arguments{
        "update-txt", "New", "--wrap=none", "-o", Product.file("update.txt"), "--dry-run"};
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(arguments).Status, 0);
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    for (int kill = 1; kill <= 20; ++kill)
        KillAfter(TARVEL_CLI, arguments, whole * kill / 20);
    EXPECT_EQ(EntriesOf(temporary.path()), Names{});
    EXPECT_FALSE(PathExists(Product.file("update.txt")));
}

// A small file system, mounted for the tests by ctest (tests/support/full-disk),
// filled up to its last page. Under Wine it is the same folder, on drive Z:.
class FullDisk : public PublishedFiles {
  protected:
    std::string Folder;

#ifdef _WIN32
    void SetUp() override {
        PublishedFiles::SetUp();
        const char* mount = std::getenv("TARVEL_TEST_FULL_DISK");
        std::string folder = mount ? std::string("Z:") + mount : std::string();
        std::replace(folder.begin(), folder.end(), '/', '\\');
        ULARGE_INTEGER free{}, total{};
        const std::u16string wide = U16(folder);
        if (!mount ||
            !GetDiskFreeSpaceExW(reinterpret_cast<const wchar_t*>(wide.c_str()), &free, &total,
                                 nullptr) ||
            total.QuadPart > (4u << 20))
            GTEST_SKIP() << "no small file system to fill: ctest mounts one as root at "
                            "TARVEL_TEST_FULL_DISK (tests/support/full-disk); "
                         << (mount ? folder + " is no small file system" : "it is not set");
        Folder = folder + "\\case-" + std::to_string(GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (!CreateDirectoryW(reinterpret_cast<const wchar_t*>(U16(Folder).c_str()), nullptr))
            GTEST_SKIP() << "cannot make a folder in " << folder;
    }

    // Fills the file system; `spare` bytes (whole pages) are given back.
    void Fill(size_t spare = 0) {
        const std::u16string filler = U16(Folder + "\\filler");
        HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(filler.c_str()), GENERIC_WRITE,
                                  0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string block(65536, 'f');
        size_t size = 0;
        DWORD error = 0;
        // Large pieces, then ever smaller ones for the last bytes there are.
        for (DWORD chunk = static_cast<DWORD>(block.size()); chunk > 0; chunk /= 2) {
            for (DWORD put = 0; WriteFile(file, block.data(), chunk, &put, nullptr) && put > 0;)
                size += put;
            error = GetLastError();
        }
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
        // Wine refuses to set the end of a file on a full disk even where
        // it is: only a shorter file is asked for.
        if (spare > 0) {
            LARGE_INTEGER end;
            end.QuadPart = static_cast<LONGLONG>(size - std::min(size, spare));
            EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file))
                << GetLastError();
        }
        CloseHandle(file);
    }
#else
    void SetUp() override {
        PublishedFiles::SetUp();
        const char* mount = std::getenv("TARVEL_TEST_FULL_DISK");
        struct statfs fs {};
        constexpr long kTmpfsMagic = 0x01021994;
        if (!mount || ::statfs(mount, &fs) != 0 || static_cast<long>(fs.f_type) != kTmpfsMagic)
            GTEST_SKIP() << "no small file system to fill: ctest mounts one as root at "
                            "TARVEL_TEST_FULL_DISK (tests/support/full-disk); "
                         << (mount ? std::string(mount) + " is no tmpfs" : "it is not set");
        char name[] = "case-XXXXXX";
        Folder = std::string(mount) + "/" + name;
        if (::mkdtemp(Folder.data()) == nullptr)
            GTEST_SKIP() << "cannot make a folder in " << mount << ": " << std::strerror(errno);
    }

    // Fills the file system; `spare` bytes (whole pages) are given back.
    void Fill(size_t spare = 0) {
        const std::string filler = Folder + "/filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const std::string block(65536, 'f');
        size_t size = 0;
        // Large pieces, then ever smaller ones for the last bytes there are.
        for (size_t chunk = block.size(); chunk > 0; chunk /= 2)
            for (ssize_t n; (n = ::write(fd, block.data(), chunk)) > 0;)
                size += static_cast<size_t>(n);
        ASSERT_EQ(errno, ENOSPC);
        ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size - std::min(size, spare))), 0);
        ::close(fd);
    }
#endif

    void TearDown() override {
        std::error_code ignored;
        if (!Folder.empty())
            fs::remove_all(NativePath(Folder), ignored);
    }

    std::string InFolder(const std::string& name) const {
        return Folder + kSep + name;
    }

    // The system's text for a full disk.
    static std::string DiskFull() {
        return Utf16ToUtf8(reasonOf(ENOSPC, kWinDiskFull));
    }
};

TEST_F(FullDisk, UpdateTxtKeepsTheOldFileAndSaysWhy) {
    const std::string file = InFolder("update.txt");
    ASSERT_EQ(Run({"set", "Sample Editor", "SupportOldVer=1"}).Status, 0);
    const std::string old = "1.0\r\nD\r\n\r\n\r\n[Update]\r\nVersion=1.0\r\nURL=D\r\n\r\n";
    ASSERT_TRUE(fs::copy_file(NativePath(Product.write("update.txt", old)), NativePath(file)));
    Fill();
    const ProgramRun run = Run({"update-txt", "Sample Editor", "-o", file});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("error: Unable to save the file:\n" + file + "\n" + DiskFull()),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_EQ(EntriesOf(Folder), (Names{"filler", "update.txt"}));
}

TEST_F(FullDisk, UpdaterIniKeepsTheOldFileAndSaysWhyNotAccessDenied) {
    WriteTwoReleases();
    const std::string exe = InFolder("SampleEditor.exe");
    for (const char* name : {"Old", "New"})
        WriteProject(std::string(name) + ".ini",
                     "[Info]\r\nName=" + std::string(name) + "\r\nMainExe=" + exe +
                         "\r\nMethod=2\r\nVersion=1.0\r\n"
                         "UpdateURL=Update.txt\r\nLanguage=English\r\n");
    ASSERT_TRUE(fs::copy_file(NativePath(Product.file("SampleEditor.exe")), NativePath(exe)));
    ASSERT_EQ(RunWithTool({"updater-ini", "Old"}).Status, 0);
    const std::string ini = InFolder("Updater.ini");
    const std::string old = ReadBytes(ini);
    Fill();
    const ProgramRun run = RunWithTool({"updater-ini", "New"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("error: Cannot create file:\n" + ini + "\n" + DiskFull()),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Err.find("Administrator"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(ini), old);
}

// The project file fits, its What's New text does not: neither is saved,
// never the new version with the old notes.
TEST_F(FullDisk, SetWithChangesSavesBothFilesOrNeither) {
    const std::string project = InFolder("Product.ini");
    const std::string companion = InFolder("Product.txt");
    Product.write("Product.ini",
                  std::string(kMark) + "[Info]\r\nName=Product\r\nNewVersion=1.0\r\n");
    fs::copy_file(NativePath(Product.file("Product.ini")), NativePath(project));
    Product.write("Product.txt", "[1.0]\r\nFirst release");
    fs::copy_file(NativePath(Product.file("Product.txt")), NativePath(companion));
    Product.write("changes.txt", LongWhatsNew(2));
    const std::string oldProject = ReadBytes(project);
    Fill(4096); // one page: room for the project file alone
    const ProgramRun run =
        Run({"set", "--file", project, "NewVersion=2.0", "--changes", Product.file("changes.txt")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find(DiskFull()), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(project), oldProject);
    EXPECT_EQ(ReadBytes(companion), "[1.0]\r\nFirst release");
    EXPECT_FALSE(HasTemporaries(Folder));
}

// `-o /dev/stdout >> ci.log` appends to the log, as any program writing to
// its standard output does; it never replaces the log.
TEST_F(PublishedFiles, StandardOutputIsWrittenInPlace) {
    // Named in a folder of the test's own: the current folder may be one
    // that the user the tests run as cannot enter.
    const std::string expected =
        Planned({"update-txt", "Sample Editor", "-o", Product.file("planned.txt")});
    ASSERT_FALSE(expected.empty());
#ifdef _WIN32
    // Windows names no open handle by a path: "-" is its standard output.
    const char* const outputs[] = {"-"};
#else
    const char* const outputs[] = {"-", "/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"};
#endif
    for (const char* output : outputs) {
        SCOPED_TRACE(output);
        const std::string log = Product.write("ci.log", "earlier lines\n");
        const ProgramRun run =
            RunProgramAppendingTo(log, TARVEL_CLI, {"update-txt", "Sample Editor", "-o", output});
        EXPECT_EQ(run.Status, 0) << run.Err;
        EXPECT_EQ(ReadBytes(log), "earlier lines\n" + expected) << "nothing else in the file";
    }
    const ProgramRun run = Run({"update-txt", "Sample Editor", "-o", "-"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, expected);
    EXPECT_FALSE(PathExists("-"));
    const ProgramRun diff = Run({"update-txt", "Sample Editor", "-o", "-", "--diff"});
    EXPECT_EQ(diff.Status, 2);
}

// A name is bytes: one that is not UTF-8 is the file written, and the one
// listed and found. On Windows a name is UTF-16 and comes from the wide
// command line: an accented name is the file written, not one in the ANSI
// code page.
TEST_F(PublishedFiles, NamesThatAreNotUtf8AreTheFilesWritten) {
#ifdef _WIN32
    const std::string e = "\xC3\xA9";
#else
    const std::string e = "\xE9";
#endif
    const std::string out = Product.file("out");
    fs::create_directory(NativePath(out));
    const std::string latin1 = out + kSep + e + "t" + e + ".txt";
    ProgramRun run = Run({"update-txt", "Sample Editor", "-o", latin1});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(EntriesOf(out), Names{e + "t" + e + ".txt"});
    EXPECT_NE(run.Out.find("wrote " + latin1 + "\n"), std::string::npos) << run.Out;

    // A project file with such a name: listed with its bytes, and shown,
    // published and saved by that name.
    WriteProject("Caf" + e + ".ini", "[Info]\r\nName=Caf\xC3\xA9\r\nUpdateURL=Update.txt\r\n"
                                     "NewVersion=3.0\r\nDownloadLink=D\r\n");
    run = Run({"list"});
    EXPECT_NE(run.Out.find("Caf" + e + "\n"), std::string::npos) << run.Out;
    run = Run({"show", "Caf" + e});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("NewVersion=3.0\n"), std::string::npos) << run.Out;
    run = Run({"update-txt", "Caf" + e, "-o", out + kSep + "caf" + e + ".txt"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(ReadBytes(out + kSep + "caf" + e + ".txt").find("Version=3.0"), std::string::npos);
    run = Run({"show", "--file", AppFile("Caf" + e + ".ini")});
    EXPECT_EQ(run.Status, 0) << run.Err;
}

// Without the window's font the lines would break elsewhere on every runner:
// update-txt stops, says what to install, and writes nothing.
TEST_F(PublishedFiles, WithoutTheWindowsFontNothingIsWritten) {
    TARVEL_SKIP_ON_WINDOWS("the system's fonts cannot be hidden from one program there; "
                           "SystemHasFont tells a family the system lacks");
    const std::string paragraph = "A paragraph long enough that the box breaks it into two lines "
                                  "or more at its width, in any font";
    Config.write("Tarvel Updater/App/Sample Editor.txt", "[1.1]\r\n" + paragraph);
    const std::string file = Product.write("update.txt", "old file\r\n");
    TempDir noFonts;
    ScopedEnv hidden("TARVEL_FONT_FOLDER", noFonts.path());
    const ProgramRun run = Run({"update-txt", "Sample Editor", "-o", file});
    EXPECT_EQ(run.Status, 1);
    for (const char* says : {"Tahoma", "install the package fonts-wine", "--wrap=none"})
        EXPECT_NE(run.Err.find(says), std::string::npos) << says << " in: " << run.Err;
    EXPECT_EQ(ReadBytes(file), "old file\r\n");
    EXPECT_EQ(EntriesOf(Product.path()), (Names{"SampleEditor.exe", "update.txt"}));

    const ProgramRun none = Run({"update-txt", "Sample Editor", "--wrap=none", "-o", file});
    EXPECT_EQ(none.Status, 0) << none.Err;
    EXPECT_NE(ReadBytes(file).find("0=" + paragraph + "\r\n"), std::string::npos);
}

struct ReasonCase {
    const char* Name;
    std::vector<std::string> Arguments;
    std::string Says;
};

// Each failure to write names the file and gives the system's reason.
TEST_F(PublishedFiles, FailedWritesSayWhy) {
    const std::string readOnly = Product.write("read-only.txt", "kept");
    MakeReadOnly(readOnly);
    const std::string lockedExe = Product.write("Updater.exe", "locked");
    MakeReadOnly(lockedExe);
    const std::string missing = Product.file("gone/update.txt");
    const std::string denied = Utf16ToUtf8(reasonOf(EACCES, kWinAccessDenied));
    const ReasonCase cases[] = {
        {"missing folder",
         {"update-txt", "Sample Editor", "-o", missing},
         "error: Unable to save the file:\n" + missing + "\n" +
             Utf16ToUtf8(reasonOf(ENOENT, kWinPathNotFound)) + " (the folder \"" +
             Product.file("gone") + "\" does not exist)"},
        {"read-only file",
         {"update-txt", "Sample Editor", "-o", readOnly},
         "error: Unable to save the file:\n" + readOnly + "\n" + denied},
        {"Updater.exe cannot be replaced",
         {"updater-ini", "Sample Editor", "--tool-folder", Tool.path()},
         "error: Error copying file \"Updater.exe\" from \"" + Tool.file("Updater.exe") +
             "\" to \"" + lockedExe + "\": " + denied},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProgramRun run = Run(c.Arguments);
        EXPECT_EQ(run.Status, 1);
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
    }
    EXPECT_EQ(ReadBytes(readOnly), "kept");
    EXPECT_EQ(ReadBytes(lockedExe), "locked");
}

// A pipeline's log shows each file a run wrote; -q leaves it out.
TEST_F(PublishedFiles, EveryFileWrittenIsListed) {
    ProgramRun run = RunWithTool({"updater-ini", "Sample Editor"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("wrote " + Product.file("Updater.ini") + "\nwrote " +
                           Product.file("Updater.exe") + "\nwrote " +
                           Product.file("Downloader.exe") + "\n"),
              std::string::npos)
        << run.Out;
    run = Run({"update-txt", "Sample Editor", "-o", Product.file("update.txt")});
    EXPECT_NE(run.Out.find("wrote " + Product.file("update.txt") + "\n"), std::string::npos)
        << run.Out;
    // -q: neither the files nor the window's success texts; what went wrong
    // is still said.
    run = RunWithTool({"updater-ini", "Sample Editor", "-q"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "warning: Warning: The current Main Executable file doesn't have Product "
                       "Version.\n");
    run = Run({"update-txt", "Sample Editor", "-q", "-o", Product.file("update.txt")});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(run.Err, "");
    run = Run({"set", "Sample Editor", "-q", "NewVersion=1.2"});
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out + run.Err, "");
    run = Run({"update-txt", "Sample Editor", "-q", "-o", Product.file("no/such/update.txt")});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("Unable to save the file"), std::string::npos) << run.Err;
}

} // namespace
} // namespace tarvel::test
