#include "platform/FileSystem.h"

#include "platform/EntryKind.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"
#include "support/FileSizeLimit.h"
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
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// The tool's own operations carry these names.
#undef DeleteFile
#undef CopyFile
#undef MoveFile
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
#ifdef _WIN32
            names.push_back(FileNameToBytes(e.path().filename().u16string()));
#else
            names.push_back(e.path().filename().string()); // the bytes, UTF-8 or not
#endif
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
        EXPECT_EQ(KindOfEntry(U16(path)), EntryKind::Other);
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
        {"read-only companion", [](const TempDir& dir) { test::MakeReadOnly(dir.file("p.txt")); },
         EACCES},
        {"folder as companion",
         [](const TempDir& dir) {
             fs::remove(test::NativePath(dir.file("p.txt")));
             fs::create_directory(test::NativePath(dir.file("p.txt")));
         },
#ifdef _WIN32
         EACCES}, // what replacing a folder gives there
#else
         EISDIR},
        // Windows has no limit of a process's file size to stand in for a
        // full disk.
        {"full disk", [](const TempDir&) {}, EFBIG},
#endif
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
        if (c.Errno == EFBIG) {
            // Room for the project, not for the text.
            test::FileSizeLimit limit(1024);
            replaced = ReplaceFiles(changes, &failed);
        } else {
            replaced = ReplaceFiles(changes, &failed);
        }
        ASSERT_FALSE(replaced);
        EXPECT_EQ(replaced.error().Errno, c.Errno);
        EXPECT_EQ(failed, 1u);
        EXPECT_EQ(ReadBytes(dir.file("p.ini")), "old project");
        if (c.Name != std::string("folder as companion")) {
            EXPECT_EQ(ReadBytes(dir.file("p.txt")), "old text");
        }
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(test::NativePath(dir.path())))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (Names{"p.ini", "p.txt"})) << "no temporary file stays";
        fs::permissions(test::NativePath(dir.file("p.txt")), fs::perms::owner_write,
                        fs::perm_options::add);
    }
}

// A companion that another program holds open without sharing it cannot be
// replaced: found before anything is written, as a read-only one is.
TEST_F(FileSystemTest, ReplaceFilesChangesNothingWhileAnotherProgramHoldsAFile) {
    TARVEL_SKIP_UNLESS_WINDOWS("Linux lets a file that another program has open be replaced");
    Dir.write("p.ini", "old project");
    Dir.write("p.txt", "old text");
    const FileReplacement changes[] = {
        {Dir.file16("p.ini"), "new project"},
        {Dir.file16("p.txt"), std::nullopt},
    };
    size_t failed = 99;
    Result<void> replaced;
    {
        test::NoAccess held(Dir.file("p.txt"));
        replaced = ReplaceFiles(changes, &failed);
    }
    ASSERT_FALSE(replaced);
    EXPECT_EQ(failed, 1u);
    EXPECT_EQ(replaced.error().Message, test::NoAccess::Reason());
    EXPECT_EQ(ReadBytes(Dir.file("p.ini")), "old project");
    EXPECT_EQ(ReadBytes(Dir.file("p.txt")), "old text");
    EXPECT_EQ(entries(), (Names{"p.ini", "p.txt"}));
}

// ---------------------------------------------------------------- names and outputs

#ifdef _WIN32
// A name with a lone surrogate, which Windows' names may hold, names that
// very file in every operation, and the folder's listing gives it back so.
TEST_F(FileSystemTest, NamesWithLoneSurrogatesAreKeptUnitForUnit) {
    const std::u16string name = u"caf\xD800.ini";
    const std::u16string path = JoinPath(Dir.path16(), name);
    const Result<void> written = WriteWholeFile(path, "one");
    if (!written)
        TARVEL_SKIP_UNDER_WINE(std::string(test::kNoLoneSurrogateNames) + " (" +
                               Utf16ToUtf8(written.error().Message) + ")");
    ASSERT_TRUE(written);
    EXPECT_EQ(entries(), Names{FileNameToBytes(name)});
    EXPECT_EQ(FileNameFromBytes(FileNameToBytes(name)), name) << "the bytes give the name back";
    EXPECT_EQ(ReadWholeFile(path), "one");
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(FileExists(JoinPath(Dir.path16(), u"CAF\xD800.INI")))
        << "found without regard to case";
    EXPECT_FALSE(FileExists(JoinPath(Dir.path16(), u"caf\xFFFD.ini"))) << "no other name";
    const std::vector<std::u16string> found = FindFiles(Dir.path16(), u"*.ini");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], name);
    const std::u16string copy = JoinPath(Dir.path16(), u"\xDFFF.bak");
    ASSERT_TRUE(CopyFile(path, copy, false));
    EXPECT_EQ(ReadWholeFile(copy), "one");
    ASSERT_TRUE(DeleteFile(path));
    EXPECT_EQ(entries(), Names{FileNameToBytes(u"\xDFFF.bak")});
}

TEST_F(FileSystemTest, WholeWritesNeverGoThroughAnOpenFilesLink) {
    GTEST_SKIP() << "Windows names no open file by a path (no /proc, no /dev/fd)";
}

// The devices and the pipes are written in place; a pipe nothing serves
// is refused at once, never waited for.
TEST_F(FileSystemTest, StreamsAreWrittenInPlace) {
    EXPECT_TRUE(IsStreamOutput(u"NUL"));
    EXPECT_TRUE(IsStreamOutput(Dir.file16("nul.txt")));
    EXPECT_TRUE(WriteStream(u"NUL", "gone"));

    const std::u16string name =
        u"\\\\.\\pipe\\tarvel-streams-" + U16(std::to_string(GetCurrentProcessId()));
    EXPECT_TRUE(IsStreamOutput(name));
    EXPECT_FALSE(WriteStream(name, "x")) << "no server";
    HANDLE server =
        CreateNamedPipeW(reinterpret_cast<const wchar_t*>(name.c_str()), PIPE_ACCESS_INBOUND,
                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(WriteStream(name, "through"));
    char buffer[16] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(server, buffer, sizeof buffer, &got, nullptr));
    EXPECT_EQ(std::string(buffer, got), "through");
    CloseHandle(server);

    // A regular file and a folder are no streams: they are replaced whole,
    // never written over in place.
    Dir.write("plain.txt", "kept");
    fs::create_directory(test::NativePath(Dir.file("folder")));
    for (const char* file : {"plain.txt", "folder", "missing"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(IsStreamOutput(Dir.file16(file)));
        EXPECT_FALSE(WriteStream(Dir.file16(file), "x"));
    }
    EXPECT_EQ(ReadBytes(Dir.file("plain.txt")), "kept");
    EXPECT_FALSE(PathExists(Dir.file("missing")));
}
#else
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
#endif

// ---------------------------------------------------------------- letter case

TEST_F(FileSystemTest, FindsTheOnlyEntryThatMatchesWithoutCase) {
    Dir.write("Tool.ini", "content");
    // On Windows too, where the name as written is found: it is named as its
    // folder spells it.
    EXPECT_EQ(ResolvePathCase(Dir.file16("tool.ini")), Dir.file16("Tool.ini"));
    EXPECT_EQ(ResolvePathCase(Dir.file16("gone.ini")), Dir.file16("gone.ini"));
    // A wildcard is no pattern here: nothing else is named in its place.
    EXPECT_EQ(ResolvePathCase(Dir.file16("*.ini")), Dir.file16("*.ini"));
    EXPECT_EQ(ResolvePathCase(Dir.file16("t??l.ini")), Dir.file16("t??l.ini"));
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
    EXPECT_EQ(KindOfEntry(Dir.file16("f")), EntryKind::File);
    EXPECT_EQ(KindOfEntry(Dir.file16("d")), EntryKind::Folder);
    EXPECT_EQ(KindOfEntry(Dir.file16("gone")), EntryKind::Missing);
    EXPECT_EQ(KindOfEntry(u""), EntryKind::Missing);
    TARVEL_SKIP_ON_WINDOWS(test::kNoLinks);
    fs::create_symlink(Dir.file("f"), Dir.file("link"));
    fs::create_symlink(Dir.file("gone"), Dir.file("dangling"));
    EXPECT_TRUE(FileExists(Dir.file16("link")));
    EXPECT_FALSE(FileExists(Dir.file16("dangling")));
    EXPECT_EQ(KindOfEntry(Dir.file16("link")), EntryKind::File);
    EXPECT_EQ(KindOfEntry(Dir.file16("dangling")), EntryKind::Missing);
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
