// The lock the tool's processes take turns with: other processes wait or
// give up, the holder's own nested locks do not, and the lock file goes
// with the last holder.
#include "platform/FileLock.h"

#include "platform/Unicode.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvel {
namespace {

using namespace std::chrono_literals;
using test::PathExists;
using test::TempDir;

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

class FileLockTest : public testing::Test {
  protected:
    TempDir Dir;
    std::string LockFile = Dir.file("projects.lock");
    std::u16string Lock = U16(LockFile);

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
    ASSERT_EQ(::symlink(Dir.file("elsewhere").c_str(), LockFile.c_str()), 0);
    Result<FileLock> link = FileLock::Acquire(Lock, FileLock::Mode::Exclusive, 0ms);
    ASSERT_FALSE(link);
    EXPECT_EQ(link.error().Errno, ELOOP);
    EXPECT_FALSE(PathExists(Dir.file("elsewhere"))) << "nothing made through the link";

    const std::u16string folder = U16(Dir.file("folder.lock"));
    ASSERT_EQ(::mkdir(Dir.file("folder.lock").c_str(), 0755), 0);
    EXPECT_FALSE(FileLock::Acquire(folder, FileLock::Mode::Shared, 0ms));

    const std::string fifo = Dir.file("fifo.lock");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const Result<FileLock> pipe = FileLock::Acquire(U16(fifo), FileLock::Mode::Shared, 0ms);
    ASSERT_FALSE(pipe);
    EXPECT_EQ(pipe.error().Errno, ENXIO);

    const Result<FileLock> missing =
        FileLock::Acquire(U16(Dir.file("no/such/folder.lock")), FileLock::Mode::Shared, 0ms);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().Errno, ENOENT);
}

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

} // namespace
} // namespace tarvel
