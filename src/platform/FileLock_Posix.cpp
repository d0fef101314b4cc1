#include "platform/FileLock.h"

#include "platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvel {

namespace {

using FileId = std::pair<dev_t, ino_t>;

// Whether `path` still names the file open as `fd`: the last holder of a
// lock removes its file, and a waiter that then gets the lock of the removed
// file has locked nothing anyone else will look at.
bool stillNames(const std::string& path, int fd) {
    struct stat named, open;
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

} // namespace

// One lock file held by this process, shared by the nested holders.
struct FileLock::Held {
    Held(std::string path, int fd, FileId id, Mode mode)
        : Path(std::move(path)), Fd(fd), Id(id), LockMode(mode) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held();

    std::string Path;
    int Fd;
    FileId Id;
    Mode LockMode;

    // The locks this process holds, by the file they are on; flock would
    // make a second descriptor of the same file wait for the first.
    static std::mutex& registryMutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::map<FileId, std::weak_ptr<Held>>& registry() {
        static std::map<FileId, std::weak_ptr<Held>> held;
        return held;
    }
};

FileLock::Held::~Held() {
    {
        std::lock_guard guard(registryMutex());
        auto found = registry().find(Id);
        if (found != registry().end() && found->second.expired())
            registry().erase(found);
    }
    // Whoever can have the file alone is the last holder; the file goes
    // while it is still locked, so a waiter sees it gone and starts again.
    if (::flock(Fd, LOCK_EX | LOCK_NB) == 0 && stillNames(Path, Fd))
        ::unlink(Path.c_str());
    ::close(Fd);
}

FileLock::FileLock(std::u16string path, std::shared_ptr<Held> held)
    : LockPath(std::move(path)), Hold(std::move(held)) {}

FileLock::FileLock(FileLock&& other) noexcept = default;
FileLock& FileLock::operator=(FileLock&& other) noexcept = default;
FileLock::~FileLock() = default;

void FileLock::Release() {
    Hold.reset();
}

Result<FileLock> FileLock::Acquire(std::u16string_view path, Mode mode,
                                   std::chrono::milliseconds patience) {
    const std::string native = FileNameToBytes(path);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::milliseconds(2);
    for (;;) {
        // No link is followed: a link planted at the lock's name must not
        // make the tool create or lock a file elsewhere.
        const int fd =
            ::open(native.c_str(),
                   O_RDONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EINTR)
            continue;
        if (fd < 0)
            return SystemError::FromErrno(errno);
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            const int err = errno;
            ::close(fd);
            return SystemError::FromErrno(err);
        }
        if (!S_ISREG(st.st_mode)) {
            // A pipe or device in its place is never waited on or used.
            ::close(fd);
            return SystemError::FromErrno(ENXIO);
        }
        const FileId id{st.st_dev, st.st_ino};
        {
            std::lock_guard guard(Held::registryMutex());
            auto found = Held::registry().find(id);
            if (found != Held::registry().end()) {
                if (std::shared_ptr<Held> held = found->second.lock()) {
                    ::close(fd);
                    if (mode == Mode::Exclusive && held->LockMode == Mode::Shared)
                        return SystemError::FromErrno(EDEADLK);
                    return FileLock(std::u16string(path), std::move(held));
                }
            }
        }
        const int how = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
        if (::flock(fd, how | LOCK_NB) == 0) {
            if (stillNames(native, fd)) {
                auto held = std::make_shared<Held>(native, fd, id, mode);
                std::lock_guard guard(Held::registryMutex());
                Held::registry()[id] = held;
                return FileLock(std::u16string(path), std::move(held));
            }
            ::close(fd); // removed by its last holder meanwhile
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err == EINTR)
            continue;
        if (err != EWOULDBLOCK)
            return SystemError::FromErrno(err);
        if (std::chrono::steady_clock::now() >= deadline)
            return SystemError::FromErrno(EWOULDBLOCK);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

} // namespace tarvel
