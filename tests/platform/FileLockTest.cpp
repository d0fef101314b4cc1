// The lock the tool's processes take turns with: other processes wait or
// give up, the holder's own nested locks do not, and the lock file goes
// with the last holder.
#include "platform/FileLock.h"

#include "platform/FileSystem.h"
#include "platform/Unicode.h"
#include "support/NamedPipe.h"
#include "support/RunProgram.h"
#include "support/Skip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvel {
namespace {

using namespace std::chrono_literals;
using test::PathExists;
using test::TempDir;

#ifdef _WIN32
// Another process holding the lock: the lock_holder program, which knows
// nothing of this process's locks. It lets go when told (its standard input
// closed), or after `holdFor` when given.
class OtherHolder {
  public:
    OtherHolder(const std::u16string& lock, FileLock::Mode mode,
                std::optional<std::chrono::milliseconds> holdFor = std::nullopt) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE outRead, outWrite, inRead, inWrite;
        if (!CreatePipe(&outRead, &outWrite, &inherit, 0) ||
            !CreatePipe(&inRead, &inWrite, &inherit, 0))
            throw std::runtime_error("pipe");
        SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
        const std::u16string program = U16(TARVEL_LOCK_HOLDER);
        std::u16string line = u"\"" + program + u"\" \"" + lock + u"\" " +
                              (mode == FileLock::Mode::Shared ? u"shared" : u"exclusive");
        if (holdFor)
            line += u" " + U16(std::to_string(holdFor->count()));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inRead;
        startup.hStdOutput = outWrite;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION process{};
        const bool started =
            CreateProcessW(reinterpret_cast<const wchar_t*>(program.c_str()),
                           reinterpret_cast<wchar_t*>(line.data()), nullptr, nullptr, TRUE,
                           DETACHED_PROCESS, nullptr, nullptr, &startup, &process);
        CloseHandle(outWrite);
        CloseHandle(inRead);
        if (!started)
            throw std::runtime_error("cannot start " + std::string(TARVEL_LOCK_HOLDER));
        CloseHandle(process.hThread);
        Child = process.hProcess;
        Release = inWrite;
        char got = '0';
        DWORD read = 0;
        static_cast<void>(ReadFile(outRead, &got, 1, &read, nullptr));
        CloseHandle(outRead);
        Holds = got == '1';
    }
    ~OtherHolder() { LetGo(); }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

    void LetGo() {
        if (!Child)
            return;
        CloseHandle(Release);
        WaitForSingleObject(Child, INFINITE);
        CloseHandle(Child);
        Child = nullptr;
    }

    bool Holds = false;

  private:
    HANDLE Child = nullptr;
    HANDLE Release = nullptr;
};

// Whether a handle that knows nothing of this process's locks gets a
// shared lock on the file at once.
bool OthersGet(const std::string& file) {
    const std::u16string name = FileNameFromBytes(file);
    HANDLE other = CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
    if (other == INVALID_HANDLE_VALUE)
        return false;
    OVERLAPPED at{};
    const bool got = LockFileEx(other, LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
    CloseHandle(other);
    return got;
}
#else
// Another process holding the lock: forked while this one holds nothing,
// so that it shares none of its locks. It lets go when told, or after
// `holdFor` when given.
class OtherHolder {
  public:
    OtherHolder(const std::u16string& lock, FileLock::Mode mode,
                std::optional<std::chrono::milliseconds> holdFor = std::nullopt) {
        int ready[2], release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            throw std::runtime_error("pipe");
        Child = ::fork();
        if (Child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            Result<FileLock> held = FileLock::Acquire(lock, mode, 0ms);
            const char got = held ? '1' : '0';
            static_cast<void>(::write(ready[1], &got, 1));
            char ignored;
            if (holdFor)
                ::usleep(static_cast<useconds_t>(holdFor->count() * 1000));
            else
                static_cast<void>(::read(release[0], &ignored, 1)); // until told
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        ReleasePipe = release[1];
        char got = '0';
        static_cast<void>(::read(ready[0], &got, 1));
        ::close(ready[0]);
        Holds = got == '1';
    }
    ~OtherHolder() { LetGo(); }
    OtherHolder(const OtherHolder&) = delete;
    OtherHolder& operator=(const OtherHolder&) = delete;

    void LetGo() {
        if (Child <= 0)
            return;
        ::close(ReleasePipe);
        ::waitpid(Child, nullptr, 0);
        Child = -1;
    }

    bool Holds = false;

  private:
    pid_t Child = -1;
    int ReleasePipe = -1;
};

// Whether a program that knows nothing of this process gets a shared lock
// on the file at once (util-linux's flock).
bool OthersGet(const std::string& file) {
    return test::RunProgram("/usr/bin/flock", {"--shared", "--nonblock", file, "true"}).Status == 0;
}
#endif

class FileLockTest : public testing::Test {
  protected:
    TempDir Dir;
    std::string LockFile = Dir.file("projects.lock");
    std::u16string Lock = FileNameFromBytes(LockFile);

    Result<FileLock> Take(FileLock::Mode mode, std::chrono::milliseconds patience = 0ms) {
        return FileLock::Acquire(Lock, mode, patience);
    }
};

TEST_F(FileLockTest, AnExclusiveLockKeepsOtherProcessesOut) {
    OtherHolder other(Lock, FileLock::Mode::Exclusive);
    ASSERT_TRUE(other.Holds);
    Result<FileLock> mine = Take(FileLock::Mode::Exclusive);
    ASSERT_FALSE(mine);
    EXPECT_EQ(mine.error().Errno, EWOULDBLOCK);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(Take(FileLock::Mode::Shared, 150ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms) << "waited, then gave up";
    other.LetGo();
    EXPECT_TRUE(Take(FileLock::Mode::Exclusive));
}

TEST_F(FileLockTest, SharedLocksAreHeldTogether) {
    OtherHolder other(Lock, FileLock::Mode::Shared);
    ASSERT_TRUE(other.Holds);
    EXPECT_TRUE(Take(FileLock::Mode::Shared));
    EXPECT_FALSE(Take(FileLock::Mode::Exclusive));
}

TEST_F(FileLockTest, AWaiterGetsTheLockWhenItIsLetGo) {
    // The holder removes the file as it lets go; the waiter, which had the
    // old file open, starts again on a new one.
    OtherHolder other(Lock, FileLock::Mode::Exclusive, 300ms);
    ASSERT_TRUE(other.Holds);
    Result<FileLock> mine = Take(FileLock::Mode::Exclusive, 10s);
    ASSERT_TRUE(mine);
    EXPECT_TRUE(PathExists(LockFile)) << "the lock is on a file that is there";
    EXPECT_FALSE(OthersGet(LockFile)) << "and it keeps others out";
}

TEST_F(FileLockTest, LocksNestWithinTheProcess) {
    Result<FileLock> outer = FileLock::Acquire(Lock, FileLock::Mode::Exclusive, 0ms);
    ASSERT_TRUE(outer);
    {
        Result<FileLock> inner = FileLock::Acquire(Lock, FileLock::Mode::Exclusive, 0ms);
        ASSERT_TRUE(inner) << "no wait on itself";
        Result<FileLock> shared = FileLock::Acquire(Lock, FileLock::Mode::Shared, 0ms);
        EXPECT_TRUE(shared);
    }
    EXPECT_FALSE(OthersGet(LockFile)) << "the outer lock still holds";
    outer->Release();
    EXPECT_FALSE(PathExists(LockFile));

    Result<FileLock> shared = FileLock::Acquire(Lock, FileLock::Mode::Shared, 0ms);
    ASSERT_TRUE(shared);
    const Result<FileLock> upgrade = FileLock::Acquire(Lock, FileLock::Mode::Exclusive, 0ms);
    ASSERT_FALSE(upgrade);
    EXPECT_EQ(upgrade.error().Errno, EDEADLK);
}

TEST_F(FileLockTest, TheLastHolderRemovesTheFileAndALeftOneIsTakenOver) {
    {
        Result<FileLock> lock = FileLock::Acquire(Lock, FileLock::Mode::Exclusive, 0ms);
        ASSERT_TRUE(lock);
        EXPECT_TRUE(PathExists(LockFile));
    }
    EXPECT_FALSE(PathExists(LockFile));

    // A holder that was killed leaves an empty file behind.
    Dir.write("projects.lock", "");
    Result<FileLock> lock = FileLock::Acquire(Lock, FileLock::Mode::Shared, 0ms);
    ASSERT_TRUE(lock);
    lock->Release();
    EXPECT_FALSE(PathExists(LockFile));
}

TEST_F(FileLockTest, WhatCannotBeALockFileIsRefusedWithItsReason) {
    const std::u16string folder = Dir.file16("folder.lock");
    std::filesystem::create_directory(std::filesystem::path(folder));
    const Result<FileLock> onFolder = FileLock::Acquire(folder, FileLock::Mode::Shared, 0ms);
    ASSERT_FALSE(onFolder);
    EXPECT_EQ(onFolder.error().Errno, EISDIR);

    test::NamedPipe fifo(Dir.file("fifo.lock"));
    const Result<FileLock> pipe = FileLock::Acquire(U16(fifo.path()), FileLock::Mode::Shared, 0ms);
    ASSERT_FALSE(pipe);
#ifdef _WIN32
    // Windows keeps pipes in \\.\pipe\, which is no folder to hold a lock
    // file: as a folder that does not exist.
    EXPECT_EQ(pipe.error().Errno, ENOENT);
    const Result<FileLock> device =
        FileLock::Acquire(Dir.file16("NUL"), FileLock::Mode::Shared, 0ms);
    ASSERT_FALSE(device);
    EXPECT_EQ(device.error().Errno, ENXIO);
#else
    EXPECT_EQ(pipe.error().Errno, ENXIO);
#endif
    EXPECT_FALSE(fifo.ReleasedAReader()) << "the pipe was opened";

    const Result<FileLock> missing =
        FileLock::Acquire(Dir.file16("no/such/folder.lock"), FileLock::Mode::Shared, 0ms);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().Errno, ENOENT);

    TARVEL_SKIP_ON_WINDOWS(test::kNoLinks);
#ifndef _WIN32
    ASSERT_EQ(::symlink(Dir.file("elsewhere").c_str(), LockFile.c_str()), 0);
    Result<FileLock> link = FileLock::Acquire(Lock, FileLock::Mode::Exclusive, 0ms);
    ASSERT_FALSE(link);
    EXPECT_EQ(link.error().Errno, ELOOP);
    EXPECT_FALSE(PathExists(Dir.file("elsewhere"))) << "nothing made through the link";
#endif
}

#ifdef _WIN32
// A folder whose name holds a lone surrogate, which the wide API takes as it
// is, holds its own lock.
TEST_F(FileLockTest, AFolderNamedWithALoneSurrogateHoldsItsLock) {
    const std::u16string folder = Dir.path16() + u"\\caf\xD800";
    if (!CreateDir(folder))
        TARVEL_SKIP_UNDER_WINE(test::kNoLoneSurrogateNames);
    ASSERT_TRUE(DirectoryExists(folder));
    const std::u16string file = folder + u"\\.tarvel.lock";
    Result<FileLock> lock = FileLock::Acquire(file, FileLock::Mode::Exclusive, 0ms);
    ASSERT_TRUE(lock) << Utf16ToUtf8(lock.error().Message);
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(OthersGet(FileNameToBytes(file))) << "the lock keeps others out";
    lock->Release();
    EXPECT_FALSE(FileExists(file));
}
#else
// A folder whose name is not UTF-8 holds its own lock: the lock file goes
// there, not to some other name that does not exist.
TEST_F(FileLockTest, AFolderNamedInOtherBytesHoldsItsLock) {
    const std::string folder = Dir.file("caf\xE9");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string file = folder + "/.tarvel.lock";
    Result<FileLock> lock =
        FileLock::Acquire(FileNameFromBytes(file), FileLock::Mode::Exclusive, 0ms);
    ASSERT_TRUE(lock) << Utf16ToUtf8(lock.error().Message);
    EXPECT_TRUE(PathExists(file));
    EXPECT_FALSE(OthersGet(file)) << "the lock keeps others out";
}
#endif

} // namespace
} // namespace tarvel
