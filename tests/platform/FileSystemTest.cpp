#include "platform/FileSystem.h"

#include "platform/Paths.h"
#include "platform/Unicode.h"
#include "support/FileSizeLimit.h"
#include "support/NamedPipe.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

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
        for (const auto& e : fs::directory_iterator(sub.empty() ? Dir.path() : Dir.file(sub)))
            names.push_back(e.path().filename().string());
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
    Result<void> written = WriteWholeFile(Dir.file16(name), "new");
    ASSERT_TRUE(written) << errnoOf(written);
    EXPECT_EQ(ReadBytes(Dir.file(name)), "new");
    EXPECT_EQ(entries(), Names{name});
}

TEST_F(FileSystemTest, WriteKeepsTheModeOfAFileItReplaces) {
    std::string path = Dir.write("a.sh", "old");
    ::chmod(path.c_str(), 0750);
    ASSERT_TRUE(WriteWholeFile(U16(path), "new"));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

TEST_F(FileSystemTest, FailedWritesLeaveTheFolderAsItWas) {
    std::string readOnly = Dir.write("ro.ini", "keep");
    ::chmod(readOnly.c_str(), 0444);
    Result<void> written = WriteWholeFile(U16(readOnly), "x");
    EXPECT_FALSE(written);
    EXPECT_EQ(errnoOf(written), EACCES);
    EXPECT_EQ(ReadBytes(readOnly), "keep");

    Dir.write("locked/in.ini", "keep");
    ::chmod(Dir.file("locked").c_str(), 0555);
    written = WriteWholeFile(Dir.file16("locked/in.ini"), "x");
    EXPECT_FALSE(written);
    EXPECT_EQ(errnoOf(written), EACCES);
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

TEST_F(FileSystemTest, ReadsAreBoundedByTheReadersLimit) {
    Dir.write("ten", "0123456789");
    EXPECT_EQ(ReadWholeFile(Dir.file16("ten"), 10), "0123456789");
    EXPECT_EQ(errnoOf(ReadWholeFile(Dir.file16("ten"), 9)), EFBIG);
    EXPECT_EQ(ReadFileStart(Dir.file16("ten"), 4), "0123");
    EXPECT_EQ(ReadFileStart(Dir.file16("ten"), 20), "0123456789");
    // A terabyte, refused before anything is read (the file is sparse).
    const std::string huge = Dir.write("huge", "");
    ASSERT_EQ(::truncate(huge.c_str(), off_t{1} << 40), 0);
    EXPECT_EQ(errnoOf(ReadWholeFile(U16(huge))), EFBIG);
    EXPECT_EQ(ReadFileStart(U16(huge), 3), std::string(3, '\0'));
    // A file longer than its size says, as the system's own files are: the
    // limit holds while reading too.
    EXPECT_EQ(errnoOf(ReadWholeFile(u"/proc/self/status", 16)), EFBIG);
    EXPECT_EQ(ReadFileStart(u"/proc/self/status", 5), "Name:");
}

// Writing through a link replaces the link's target, as on Windows: the link
// stays, whichever way it points, and nothing is left beside either of them.
TEST_F(FileSystemTest, WritesGoThroughLinksToTheirTarget) {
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
}

// A temporary file left by a writer that died goes with the next write in
// its folder; one whose writer still holds it, and anything else, stays.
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

// ---------------------------------------------------------------- several files

TEST_F(FileSystemTest, ReplaceFilesWritesAndDeletesTogether) {
    Dir.write("p.ini", "old project");
    Dir.write("p.txt", "old text");
    Dir.write("q.txt", "goes");
    const FileReplacement changes[] = {
        {Dir.file16("p.ini"), "new project"},
        {Dir.file16("p.txt"), "new text"},
        {Dir.file16("q.txt"), std::nullopt},
        {Dir.file16("never.txt"), std::nullopt},
    };
    ASSERT_TRUE(ReplaceFiles(changes));
    EXPECT_EQ(ReadBytes(Dir.file("p.ini")), "new project");
    EXPECT_EQ(ReadBytes(Dir.file("p.txt")), "new text");
    EXPECT_EQ(entries(), (Names{"p.ini", "p.txt"}));
}

// One file that cannot be written stops all of them before any is
// touched, whatever the reason and wherever it stands in the list.
TEST_F(FileSystemTest, ReplaceFilesChangesNothingWhenOneFails) {
    struct Case {
        const char* Name;
        void (*Prepare)(const TempDir& dir);
        int Errno;
    };
    const Case cases[] = {
        {"read-only companion",
         [](const TempDir& dir) { ::chmod(dir.file("p.txt").c_str(), 0444); }, EACCES},
        {"folder as companion",
         [](const TempDir& dir) {
             fs::remove(dir.file("p.txt"));
             fs::create_directory(dir.file("p.txt"));
         },
         EISDIR},
        {"full disk", [](const TempDir&) {}, EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDir dir;
        dir.write("p.ini", "old project");
        dir.write("p.txt", "old text");
        c.Prepare(dir);
        const std::string text = std::string(4096, 't');
        const FileReplacement changes[] = {
            {dir.file16("p.ini"), "new project"},
            {dir.file16("p.txt"), text},
        };
        size_t failed = 99;
        Result<void> replaced;
        {
            // Room for the project, not for the text.
            test::FileSizeLimit limit(c.Errno == EFBIG ? 1024 : RLIM_INFINITY);
            replaced = ReplaceFiles(changes, &failed);
        }
        ASSERT_FALSE(replaced);
        EXPECT_EQ(replaced.error().Errno, c.Errno);
        EXPECT_EQ(failed, 1u);
        EXPECT_EQ(ReadBytes(dir.file("p.ini")), "old project");
        if (c.Errno != EISDIR) {
            EXPECT_EQ(ReadBytes(dir.file("p.txt")), "old text");
        }
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (Names{"p.ini", "p.txt"})) << "no temporary file stays";
        ::chmod(dir.file("p.txt").c_str(), 0644);
    }
}

// ---------------------------------------------------------------- names and outputs

// A name that is not UTF-8 (a Latin-1 "é") names that very file in every
// operation, and the folder's listing gives it back so.
TEST_F(FileSystemTest, NamesThatAreNotUtf8AreKeptByteForByte) {
    const std::string raw = "caf\xE9.ini";
    const std::u16string name = FileNameFromBytes(raw);
    const std::u16string path = JoinPath(Dir.path16(), name);
    ASSERT_TRUE(WriteWholeFile(path, "one"));
    EXPECT_EQ(entries(), Names{raw});
    EXPECT_EQ(ReadWholeFile(path), "one");
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(FileExists(JoinPath(Dir.path16(), FileNameFromBytes("CAF\xE9.INI"))))
        << "found without regard to case";
    const std::vector<std::u16string> found = FindFiles(Dir.path16(), u"*.ini");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], name);
    EXPECT_EQ(FileNameToBytes(found[0]), raw);
    ASSERT_TRUE(CopyFile(path, JoinPath(Dir.path16(), FileNameFromBytes("\xFF.bak")), false));
    EXPECT_EQ(ReadBytes(Dir.file("\xFF.bak")), "one");
    ASSERT_TRUE(DeleteFile(path));
    EXPECT_EQ(entries(), Names{"\xFF.bak"});
}

// /dev/stdout and /proc/self/fd/N name an open file, not a path: a whole
// write must not resolve them and rename over the file they lead to (what
// a shell appends to), nor over anything else.
TEST_F(FileSystemTest, WholeWritesNeverGoThroughAnOpenFilesLink) {
    const std::string log = Dir.write("ci.log", "earlier lines\n");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const std::string& path :
         {"/proc/self/fd/" + std::to_string(fd), "/dev/fd/" + std::to_string(fd)}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(errnoOf(WriteWholeFile(U16(path), "replaced")), ENXIO);
        EXPECT_EQ(errnoOf(CopyFile(Dir.file16("ci.log"), U16(path), false)), ENXIO);
        EXPECT_EQ(ReadBytes(log), "earlier lines\n");
        EXPECT_TRUE(IsStreamOutput(U16(path)));
    }
    ::close(fd);
    EXPECT_EQ(entries(), Names{"ci.log"});
}

TEST_F(FileSystemTest, StreamsAreWrittenInPlace) {
    // Our own descriptor: written at its offset in its append mode.
    const std::string log = Dir.write("ci.log", "earlier lines\n");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(WriteStream(U16("/proc/self/fd/" + std::to_string(fd)), "[Update]\r\n"));
    ASSERT_TRUE(WriteStream(U16("/dev/fd/" + std::to_string(fd)), "more\r\n"));
    ::close(fd);
    EXPECT_EQ(ReadBytes(log), "earlier lines\n[Update]\r\nmore\r\n");

    EXPECT_TRUE(IsStreamOutput(u"/dev/null"));
    EXPECT_TRUE(WriteStream(u"/dev/null", "gone"));

    // A named pipe: written when something reads it, refused at once when
    // nothing does.
    const std::string pipe = Dir.file("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_TRUE(IsStreamOutput(U16(pipe)));
    EXPECT_EQ(errnoOf(WriteStream(U16(pipe), "x")), ENXIO);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(WriteStream(U16(pipe), "through"));
    char buffer[16] = {};
    EXPECT_EQ(::read(reader, buffer, sizeof buffer), 7);
    EXPECT_EQ(std::string(buffer), "through");
    ::close(reader);

    // A regular file and a folder are no streams: they are replaced whole,
    // never written over in place.
    Dir.write("plain.txt", "kept");
    fs::create_directory(Dir.file("folder"));
    for (const char* name : {"plain.txt", "folder", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsStreamOutput(Dir.file16(name)));
        EXPECT_FALSE(WriteStream(Dir.file16(name), "x"));
    }
    EXPECT_EQ(ReadBytes(Dir.file("plain.txt")), "kept");
    EXPECT_FALSE(PathExists(Dir.file("missing")));
}

// ---------------------------------------------------------------- letter case

TEST_F(FileSystemTest, FindsTheOnlyEntryThatMatchesWithoutCase) {
    Dir.write("Tool.ini", "content");
    EXPECT_EQ(ResolvePathCase(Dir.file16("tool.ini")), Dir.file16("Tool.ini"));
    EXPECT_TRUE(FileExists(Dir.file16("TOOL.INI")));
    EXPECT_EQ(ReadWholeFile(Dir.file16("tool.ini")), "content");
    // Writing under another spelling replaces the one file.
    ASSERT_TRUE(WriteWholeFile(Dir.file16("tool.INI"), "new"));
    EXPECT_EQ(entries(), Names{"Tool.ini"});
    EXPECT_EQ(ReadBytes(Dir.file("Tool.ini")), "new");
}

TEST_F(FileSystemTest, DoesNotGuessBetweenTwoMatches) {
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
    fs::create_symlink(Dir.file("f"), Dir.file("link"));
    fs::create_symlink(Dir.file("gone"), Dir.file("dangling"));
    EXPECT_TRUE(FileExists(Dir.file16("f")));
    EXPECT_FALSE(DirectoryExists(Dir.file16("f")));
    EXPECT_TRUE(DirectoryExists(Dir.file16("D")));
    EXPECT_FALSE(FileExists(Dir.file16("d")));
    EXPECT_TRUE(FileExists(Dir.file16("link")));
    EXPECT_FALSE(FileExists(Dir.file16("dangling")));
    EXPECT_FALSE(FileExists(u""));
    EXPECT_FALSE(DirectoryExists(u""));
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
    ::chmod(readOnly.c_str(), 0444);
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
    ::chmod(readOnly.c_str(), 0444);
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
    EXPECT_EQ(entries(), (Names{"To", "moved"}));
}
