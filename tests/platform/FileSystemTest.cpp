#include "platform/FileSystem.h"

#include "platform/Paths.h"
#include "platform/Unicode.h"
#include "support/NamedPipe.h"
#include "support/Permissions.h"
#include "support/Skip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#ifdef _WIN32
#include <process.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

using namespace tarvel;
using tarvel::test::NamedPipe;
using tarvel::test::PathExists;
using tarvel::test::ReadBytes;
using tarvel::test::TempDir;

namespace {

namespace fs = std::filesystem;

class FileSystemTest : public ::testing::Test {
  protected:
    // The names in the temporary folder, sorted.
    std::vector<std::string> entries(const std::string& sub = "") const {
        std::vector<std::string> names;
        for (const auto& e :
             fs::directory_iterator(test::NativePath(sub.empty() ? Dir.path() : Dir.file(sub))))
            names.push_back(Utf16ToUtf8(e.path().filename().u16string()));
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir Dir;
};

std::vector<std::string> sortedUtf8(const std::vector<std::u16string>& names) {
    std::vector<std::string> out;
    for (const auto& n : names)
        out.push_back(Utf16ToUtf8(n));
    std::sort(out.begin(), out.end());
    return out;
}

using Names = std::vector<std::string>;

// The errno of a failed result, 0 for a success.
template <typename T> int errnoOf(const Result<T>& result) {
    return result ? 0 : result.error().Errno;
}

int windowsCodeOf(const Result<void>& result) {
    return result ? 0 : result.error().WindowsCode;
}

} // namespace

// ---------------------------------------------------------------- whole files

TEST_F(FileSystemTest, WriteCreatesAndReplacesLeavingNoTemporaryFile) {
    ASSERT_TRUE(WriteWholeFile(Dir.file16("a.ini"), "first"));
    ASSERT_TRUE(WriteWholeFile(Dir.file16("a.ini"), "second"));
    EXPECT_EQ(ReadBytes(Dir.file("a.ini")), "second");
    EXPECT_EQ(entries(), Names{"a.ini"});
}

// The temporary file must fit beside a target whose name is at the
// system's 255-byte limit.
TEST_F(FileSystemTest, WriteReplacesAFileWhoseNameIsAtTheLimit) {
    const std::string name = std::string(251, 'n') + ".txt";
    Dir.write(name, "old");
    // Beyond 260 characters on Windows: the long form, as the callers give it.
    Result<void> written = WriteWholeFile(ToLongPath(Dir.file16(name)), "new");
    ASSERT_TRUE(written) << errnoOf(written);
    EXPECT_EQ(ReadBytes(Dir.file(name)), "new");
    EXPECT_EQ(entries(), Names{name});
}

TEST_F(FileSystemTest, WriteKeepsTheModeOfAFileItReplaces) {
    std::string path = Dir.write("a.sh", "old");
#ifdef _WIN32
    // The attributes that hide a file stay with it.
    test::MarkHidden(path);
    ASSERT_TRUE(WriteWholeFile(U16(path), "new"));
    EXPECT_TRUE(test::IsMarkedHidden(path));
#else
    ::chmod(path.c_str(), 0750);
    ASSERT_TRUE(WriteWholeFile(U16(path), "new"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
#endif
    EXPECT_EQ(ReadBytes(path), "new");
}

TEST_F(FileSystemTest, FailedWritesLeaveTheFolderAsItWas) {
    std::string readOnly = Dir.write("ro.ini", "keep");
    test::MakeReadOnly(readOnly);
    Result<void> written = WriteWholeFile(U16(readOnly), "x");
    EXPECT_FALSE(written);
    EXPECT_EQ(errnoOf(written), EACCES);
    EXPECT_EQ(ReadBytes(readOnly), "keep");

    Dir.write("locked/in.ini", "keep");
#ifdef _WIN32
    // A file another program holds without sharing it cannot be replaced.
    {
        test::NoAccess held(Dir.file("locked/in.ini"));
        written = WriteWholeFile(Dir.file16("locked/in.ini"), "x");
    }
    EXPECT_FALSE(written);
    EXPECT_NE(errnoOf(written), 0);
#else
    fs::permissions(Dir.file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    written = WriteWholeFile(Dir.file16("locked/in.ini"), "x");
    EXPECT_FALSE(written);
    EXPECT_EQ(errnoOf(written), EACCES);
#endif
    EXPECT_EQ(ReadBytes(Dir.file("locked/in.ini")), "keep");
    EXPECT_EQ(entries("locked"), Names{"in.ini"});

    fs::create_directory(Dir.file("folder"));
    written = WriteWholeFile(Dir.file16("folder"), "x");
    EXPECT_FALSE(written);
    EXPECT_NE(errnoOf(written), 0);
    EXPECT_EQ(entries(), (Names{"folder", "locked", "ro.ini"}));
}

TEST_F(FileSystemTest, ReadGivesTheBytesOrTheReason) {
    std::string bytes("a\0b\r\n", 5);
    Dir.write("a.bin", bytes);
    EXPECT_EQ(ReadWholeFile(Dir.file16("a.bin")), bytes);
    Result<std::string> read = ReadWholeFile(Dir.file16("none"));
    EXPECT_FALSE(read);
    EXPECT_EQ(errnoOf(read), ENOENT);
    fs::create_directory(Dir.file("sub"));
    read = ReadWholeFile(Dir.file16("sub"));
    EXPECT_FALSE(read);
    EXPECT_EQ(errnoOf(read), EISDIR);
}

// Named pipes, devices and sockets are refused, never waited on or read
// without end, also behind a link.
#ifdef _WIN32
// Pipes live in a namespace of their own, and a reserved name (NUL, CON,
// COM1) anywhere names a device.
TEST_F(FileSystemTest, SpecialFilesAreNeitherReadNorReplaced) {
    NamedPipe pipe(Dir.file("pipe"));
    Dir.write("plain", "x");
    for (const std::string& path :
         {pipe.path(), Dir.file("NUL"), Dir.file("CON"), Dir.file("COM1"), Dir.file("nul.ini")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(errnoOf(ReadWholeFile(U16(path))), ENXIO);
        EXPECT_EQ(errnoOf(WriteWholeFile(U16(path), "x")), ENXIO);
        EXPECT_EQ(errnoOf(CopyFile(U16(path), Dir.file16("copy"), false)), ENXIO);
        EXPECT_EQ(errnoOf(CopyFile(Dir.file16("plain"), U16(path), false)), ENXIO);
        EXPECT_EQ(errnoOf(DeleteFile(U16(path))), ENXIO);
        EXPECT_EQ(EntryKindOf(U16(path)), EntryKind::Other);
    }
    EXPECT_FALSE(pipe.ReleasedAReader()) << "the pipe was opened";
    EXPECT_EQ(entries(), Names{"plain"});
}
#else
TEST_F(FileSystemTest, SpecialFilesAreNeitherReadNorReplaced) {
    NamedPipe pipe(Dir.file("pipe"));
    fs::create_symlink(pipe.path(), Dir.file("to-pipe"));
    fs::create_symlink("/dev/zero", Dir.file("to-zero"));
    const std::string socketPath = Dir.file("sock");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    for (const char* name : {"pipe", "to-pipe", "to-zero", "sock"}) {
        SCOPED_TRACE(name);
        Result<std::string> read = ReadWholeFile(Dir.file16(name));
        EXPECT_FALSE(read);
        EXPECT_EQ(errnoOf(read), ENXIO);
        Result<void> written = WriteWholeFile(Dir.file16(name), "x");
        EXPECT_FALSE(written);
        EXPECT_EQ(errnoOf(written), ENXIO);
        EXPECT_EQ(errnoOf(CopyFile(Dir.file16(name), Dir.file16("copy"), false)), ENXIO);
    }
    ::close(sock);
    Dir.write("plain", "x");
    EXPECT_EQ(errnoOf(CopyFile(Dir.file16("plain"), Dir.file16("pipe"), false)), ENXIO);
    // A link goes itself; the pipe stays where it is.
    EXPECT_EQ(errnoOf(DeleteFile(Dir.file16("pipe"))), ENXIO);
    EXPECT_TRUE(DeleteFile(Dir.file16("to-pipe")));
    struct stat st;
    ASSERT_EQ(::lstat(pipe.path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(entries(), (Names{"pipe", "plain", "sock", "to-zero"}));
}
#endif

// On NTFS "a:b.ini" is the stream "b.ini" of the file "a": what was written
// there would be found under no name the user gave.
TEST_F(FileSystemTest, NamesOfStreamsAreRefused) {
#ifndef _WIN32
    GTEST_SKIP() << "a colon is a plain character of a Linux name";
#endif
    Dir.write("a", "plain");
    const std::u16string stream = Dir.file16("a:b.ini");
    EXPECT_EQ(errnoOf(WriteWholeFile(stream, "x")), EINVAL);
    EXPECT_EQ(errnoOf(ReadWholeFile(stream)), EINVAL);
    EXPECT_EQ(errnoOf(CopyFile(Dir.file16("a"), stream, false)), EINVAL);
    EXPECT_EQ(errnoOf(CreateDir(Dir.file16("d:e"))), EINVAL);
    EXPECT_FALSE(FileExists(stream));
    EXPECT_EQ(ReadBytes(Dir.file("a")), "plain");
    EXPECT_EQ(entries(), Names{"a"});
}

TEST_F(FileSystemTest, ReadsAreBoundedByTheReadersLimit) {
    Dir.write("ten", "0123456789");
    EXPECT_EQ(ReadWholeFile(Dir.file16("ten"), 10), "0123456789");
    EXPECT_EQ(errnoOf(ReadWholeFile(Dir.file16("ten"), 9)), EFBIG);
    EXPECT_EQ(ReadFileStart(Dir.file16("ten"), 4), "0123");
    EXPECT_EQ(ReadFileStart(Dir.file16("ten"), 20), "0123456789");
    // Four gigabytes, refused before anything is read (the file is sparse).
    const std::string huge = Dir.write("huge", "");
    fs::resize_file(test::NativePath(huge), uintmax_t{1} << 32);
    EXPECT_EQ(errnoOf(ReadWholeFile(U16(huge))), EFBIG);
    EXPECT_EQ(ReadFileStart(U16(huge), 3), std::string(3, '\0'));
    TARVEL_SKIP_ON_WINDOWS("Windows has no files longer than their size says, as /proc's are");
    // A file longer than its size says, as the system's own files are: the
    // limit holds while reading too.
    EXPECT_EQ(errnoOf(ReadWholeFile(u"/proc/self/status", 16)), EFBIG);
    EXPECT_EQ(ReadFileStart(u"/proc/self/status", 5), "Name:");
}

// Writing through a link replaces the link's target, as on Windows: the link
// stays, whichever way it points, and nothing is left beside either of them.
TEST_F(FileSystemTest, WritesGoThroughLinksToTheirTarget) {
#ifdef _WIN32
    GTEST_SKIP() << test::kNoLinks;
#else
    const struct {
        const char* Name;
        std::string Link;   // under links/
        std::string Target; // under repo/
        std::string Points; // what the link holds
    } cases[] = {
        {"relative", "a.ini", "a.ini", "../repo/a.ini"},
        {"absolute", "b.ini", "b.ini", Dir.file("repo/b.ini")},
        {"dangling", "c.ini", "c.ini", "../repo/c.ini"},
        {"chain", "d.ini", "d.ini", "d2.ini"},
    };
    Dir.write("repo/a.ini", "old");
    Dir.write("repo/b.ini", "old");
    Dir.write("repo/d.ini", "old");
    ::chmod(Dir.file("repo/a.ini").c_str(), 0640);
    fs::create_directory(Dir.file("links"));
    fs::create_symlink("../repo/d.ini", Dir.file("links/d2.ini"));
    for (const auto& c : cases)
        fs::create_symlink(c.Points, Dir.file("links/" + c.Link));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string link = Dir.file("links/" + c.Link);
        ASSERT_TRUE(WriteWholeFile(U16(link), c.Name));
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(ReadBytes(Dir.file("repo/" + c.Target)), c.Name);
        EXPECT_EQ(fs::weakly_canonical(Utf16ToUtf8(ResolveLinks(U16(link)))),
                  fs::weakly_canonical(Dir.file("repo/" + c.Target)));
    }
    struct stat st;
    ASSERT_EQ(::stat(Dir.file("repo/a.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    Dir.write("new", "copied");
    ASSERT_TRUE(CopyFile(Dir.file16("new"), Dir.file16("links/a.ini"), false));
    EXPECT_TRUE(fs::is_symlink(Dir.file("links/a.ini")));
    EXPECT_EQ(ReadBytes(Dir.file("repo/a.ini")), "copied");
    EXPECT_EQ(entries("links"), (Names{"a.ini", "b.ini", "c.ini", "d.ini", "d2.ini"}));
    EXPECT_EQ(entries("repo"), (Names{"a.ini", "b.ini", "c.ini", "d.ini"}));

    fs::create_symlink("loop", Dir.file("loop"));
    EXPECT_EQ(errnoOf(WriteWholeFile(Dir.file16("loop"), "x")), ELOOP);
    EXPECT_EQ(ResolveLinks(Dir.file16("new")), Dir.file16("new"));
#endif
}

// A temporary file left by a writer that died goes with the next write in
// its folder; one whose writer still holds it, and anything else, stays.
#ifdef _WIN32
// The writer's process is in the name: one that no longer runs left it.
TEST_F(FileSystemTest, NextWriteRemovesTemporariesOfWritersThatAreGone) {
    char self[16];
    std::snprintf(self, sizeof self, "%x", static_cast<unsigned>(_getpid()));
    Dir.write(".tarvel-write.ffffffff-1", "left by a crash"); // no process has an odd id
    Dir.write(".tarvel-write." + std::string(self) + "-9", "being written");
    Dir.write(".tarvel-write.not-ours", "not ours");
    Dir.write("keep.tmp", "");
    ASSERT_TRUE(WriteWholeFile(Dir.file16("a.ini"), "new"));
    EXPECT_EQ(entries(), (Names{".tarvel-write." + std::string(self) + "-9",
                                ".tarvel-write.not-ours", "a.ini", "keep.tmp"}));
    Dir.write(".tarvel-write.fffffffd-2", "left by another crash");
    ASSERT_TRUE(CopyFile(Dir.file16("a.ini"), Dir.file16("b.ini"), false));
    EXPECT_EQ(entries(), (Names{".tarvel-write." + std::string(self) + "-9",
                                ".tarvel-write.not-ours", "a.ini", "b.ini", "keep.tmp"}));
}
#else
TEST_F(FileSystemTest, NextWriteRemovesTemporariesOfWritersThatAreGone) {
    Dir.write(".tarvel-write.Ab12Cd", "left by a crash");
    Dir.write(".tarvel-write.liVe01", "being written");
    Dir.write(".tarvel-write.longer7", "not ours");
    Dir.write("keep.tmp", "");
    const int live = ::open(Dir.file(".tarvel-write.liVe01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    ASSERT_TRUE(WriteWholeFile(Dir.file16("a.ini"), "new"));
    EXPECT_EQ(entries(),
              (Names{".tarvel-write.liVe01", ".tarvel-write.longer7", "a.ini", "keep.tmp"}));
    ::close(live);
    ASSERT_TRUE(CopyFile(Dir.file16("a.ini"), Dir.file16("b.ini"), false));
    EXPECT_EQ(entries(), (Names{".tarvel-write.longer7", "a.ini", "b.ini", "keep.tmp"}));
}
#endif

// ---------------------------------------------------------------- letter case

TEST_F(FileSystemTest, FindsTheOnlyEntryThatMatchesWithoutCase) {
    Dir.write("Tool.ini", "content");
#ifdef _WIN32
    // The file system itself ignores letter case.
    EXPECT_EQ(ResolvePathCase(Dir.file16("tool.ini")), Dir.file16("tool.ini"));
#else
    EXPECT_EQ(ResolvePathCase(Dir.file16("tool.ini")), Dir.file16("Tool.ini"));
#endif
    EXPECT_TRUE(FileExists(Dir.file16("TOOL.INI")));
    EXPECT_EQ(ReadWholeFile(Dir.file16("tool.ini")), "content");
    // Writing under another spelling replaces the one file.
    ASSERT_TRUE(WriteWholeFile(Dir.file16("tool.INI"), "new"));
    EXPECT_EQ(entries(), Names{"Tool.ini"});
    EXPECT_EQ(ReadBytes(Dir.file("Tool.ini")), "new");
}

TEST_F(FileSystemTest, DoesNotGuessBetweenTwoMatches) {
    TARVEL_SKIP_ON_WINDOWS("no two names in a Windows folder differ by letter case alone");
    Dir.write("Tool.ini", "upper");
    Dir.write("tool.ini", "lower");
    EXPECT_EQ(ResolvePathCase(Dir.file16("TOOL.INI")), Dir.file16("TOOL.INI"));
    EXPECT_FALSE(FileExists(Dir.file16("TOOL.INI")));
    // A name that exists as written is taken as written.
    EXPECT_EQ(ResolvePathCase(Dir.file16("tool.ini")), Dir.file16("tool.ini"));
    EXPECT_EQ(ReadWholeFile(Dir.file16("Tool.ini")), "upper");
}

TEST_F(FileSystemTest, TellsFilesFromFolders) {
    Dir.write("f", "");
    fs::create_directory(Dir.file("d"));
    EXPECT_TRUE(FileExists(Dir.file16("f")));
    EXPECT_FALSE(DirectoryExists(Dir.file16("f")));
    EXPECT_TRUE(DirectoryExists(Dir.file16("D")));
    EXPECT_FALSE(FileExists(Dir.file16("d")));
    EXPECT_FALSE(FileExists(u""));
    EXPECT_FALSE(DirectoryExists(u""));
    EXPECT_EQ(EntryKindOf(Dir.file16("f")), EntryKind::File);
    EXPECT_EQ(EntryKindOf(Dir.file16("d")), EntryKind::Folder);
    EXPECT_EQ(EntryKindOf(Dir.file16("gone")), EntryKind::Missing);
    EXPECT_EQ(EntryKindOf(u""), EntryKind::Missing);
    TARVEL_SKIP_ON_WINDOWS(test::kNoLinks);
    fs::create_symlink(Dir.file("f"), Dir.file("link"));
    fs::create_symlink(Dir.file("gone"), Dir.file("dangling"));
    EXPECT_TRUE(FileExists(Dir.file16("link")));
    EXPECT_FALSE(FileExists(Dir.file16("dangling")));
    EXPECT_EQ(EntryKindOf(Dir.file16("link")), EntryKind::File);
    EXPECT_EQ(EntryKindOf(Dir.file16("dangling")), EntryKind::Missing);
}

// ---------------------------------------------------------------- folders

TEST_F(FileSystemTest, CreateDirReportsWindowsCodes) {
    EXPECT_EQ(windowsCodeOf(CreateDir(Dir.file16("new"))), 0);
    EXPECT_TRUE(DirectoryExists(Dir.file16("new")));
    EXPECT_EQ(windowsCodeOf(CreateDir(Dir.file16("new"))), kErrorAlreadyExists);
    EXPECT_EQ(windowsCodeOf(CreateDir(Dir.file16("missing/new"))), kErrorPathNotFound);
}

TEST_F(FileSystemTest, FindFilesMatchesWithoutCaseIncludingFoldersAndHiddenEntries) {
    for (const char* name : {"a.ini", "B.INI", ".hidden.ini", "c.txt", "ini", "x.ini.bak"})
        Dir.write(name, "");
    test::MarkHidden(Dir.file(".hidden.ini"));
    fs::create_directory(Dir.file("sub.Ini"));
    const struct {
        std::u16string_view Pattern;
        Names Expected;
    } cases[] = {
        {u"*.ini", {".hidden.ini", "B.INI", "a.ini", "sub.Ini"}},
        {u"?.INI", {"B.INI", "a.ini"}},
        {u"*", {".hidden.ini", "B.INI", "a.ini", "c.txt", "ini", "sub.Ini", "x.ini.bak"}},
        {u"*ini*", {".hidden.ini", "B.INI", "a.ini", "ini", "sub.Ini", "x.ini.bak"}},
        {u"c.txt", {"c.txt"}},
        {u"*.exe", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sortedUtf8(FindFiles(Dir.path16(), c.Pattern)), c.Expected)
            << Utf16ToUtf8(c.Pattern);
    EXPECT_TRUE(FindFiles(Dir.file16("missing"), u"*").empty());
}

// ---------------------------------------------------------------- delete, copy, move

TEST_F(FileSystemTest, DeleteRefusesReadOnlyFilesAndFolders) {
    std::string plain = Dir.write("plain", "");
    std::string readOnly = Dir.write("ro", "");
    test::MakeReadOnly(readOnly);
    fs::create_directory(Dir.file("d"));
    EXPECT_TRUE(DeleteFile(U16(plain)));
    EXPECT_FALSE(PathExists(plain));
    EXPECT_FALSE(DeleteFile(U16(readOnly)));
    EXPECT_TRUE(PathExists(readOnly));
    EXPECT_FALSE(DeleteFile(Dir.file16("d")));
    EXPECT_FALSE(DeleteFile(Dir.file16("none")));
}

TEST_F(FileSystemTest, CopyOverwritesOnlyWhenAllowed) {
    std::string from = Dir.write("from", "new");
    std::string to = Dir.write("to", "old");
    EXPECT_FALSE(CopyFile(U16(from), U16(to), true));
    EXPECT_EQ(ReadBytes(to), "old");
    EXPECT_TRUE(CopyFile(U16(from), U16(to), false));
    EXPECT_EQ(ReadBytes(to), "new");
    EXPECT_TRUE(CopyFile(U16(from), Dir.file16("fresh"), true));
    EXPECT_EQ(ReadBytes(Dir.file("fresh")), "new");

    std::string readOnly = Dir.write("ro", "old");
    test::MakeReadOnly(readOnly);
    EXPECT_FALSE(CopyFile(U16(from), U16(readOnly), false));
    EXPECT_EQ(ReadBytes(readOnly), "old");
    EXPECT_FALSE(CopyFile(Dir.file16("none"), Dir.file16("other"), false));
    EXPECT_EQ(entries(), (Names{"fresh", "from", "ro", "to"}));
}

TEST_F(FileSystemTest, MoveNeverReplaces) {
    std::string from = Dir.write("from", "a");
    std::string to = Dir.write("to", "b");
    EXPECT_FALSE(MoveFile(U16(from), U16(to)));
    EXPECT_EQ(ReadBytes(from), "a");
    EXPECT_EQ(ReadBytes(to), "b");
    // Not under another spelling of its name either.
    EXPECT_FALSE(MoveFile(U16(from), Dir.file16("TO")));
    EXPECT_EQ(entries(), (Names{"from", "to"}));

    EXPECT_TRUE(MoveFile(U16(from), Dir.file16("moved")));
    EXPECT_EQ(entries(), (Names{"moved", "to"}));
    EXPECT_FALSE(MoveFile(U16(from), Dir.file16("again")));
    // A file may take another spelling of its own name.
    EXPECT_TRUE(MoveFile(Dir.file16("to"), Dir.file16("To")));
    TARVEL_SKIP_UNDER_WINE("MoveFileW says the new spelling is taken and keeps the old one");
    EXPECT_EQ(entries(), (Names{"To", "moved"}));
}
