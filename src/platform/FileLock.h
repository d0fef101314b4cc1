// An advisory lock on a lock file, held while the object lives, so that the
// tool's processes take turns over files that belong together (a project
// file and its companion) instead of losing each other's changes.
//
// The lock file is created when missing and removed by the last holder to
// let go, so nothing stays behind after runs that end; one that a killed
// holder left behind is an empty file that the next holder takes over and
// removes. Within one process the locks nest: taking a lock the process
// already holds (a shared one under an exclusive one included) succeeds at
// once, and the file is let go with the outermost holder.
#pragma once

#include "platform/Result.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tarvel {

class FileLock {
  public:
    enum class Mode { Shared, Exclusive };

    // Waits up to `patience` while another process holds the lock in a way
    // that excludes this one, then fails with EWOULDBLOCK. A lock file that
    // cannot be created or opened (a read-only folder, a link or a folder in
    // its place) fails with the system's error; so does an exclusive lock
    // asked for where this process holds only a shared one.
    static Result<FileLock> Acquire(std::u16string_view path, Mode mode,
                                    std::chrono::milliseconds patience);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    const std::u16string& Path() const { return LockPath; }

    // Lets go before the object goes (nothing when already let go).
    void Release();

  private:
    struct Held;
    FileLock(std::u16string path, std::shared_ptr<Held> held);

    std::u16string LockPath;
    std::shared_ptr<Held> Hold;
};

} // namespace tarvel
