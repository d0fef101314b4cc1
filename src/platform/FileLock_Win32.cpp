#include "platform/FileLock.h"

#include "platform/FileSystem.h"
#include "platform/WindowsError.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

namespace {

// A file's identity: its volume and its index there.
using FileId = std::tuple<DWORD, DWORD, DWORD>;

const wchar_t* w(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The lock is on the file's first byte; LockFileEx locks ranges.
bool lockRange(HANDLE file, bool exclusive) {
    OVERLAPPED at{};
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    return LockFileEx(file, flags, 0, 1, 0, &at);
}

void unlockRange(HANDLE file) {
    OVERLAPPED at{};
    UnlockFileEx(file, 0, 1, 0, &at);
}

// Whether the file the handle holds is on its way out: its last holder
// marked it for deletion, so a lock on it keeps no one out.
bool deletePending(HANDLE file) {
    FILE_STANDARD_INFO info{};
    return GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info) &&
           info.DeletePending;
}

// The attributes the folder lists for the name: a file that its last
// holder marked for deletion is still listed, and refuses to be opened (as
// access denied) until every handle to it is closed.
std::optional<DWORD> listedAttributes(const std::u16string& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(w(path), &found);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    FindClose(search);
    return found.dwFileAttributes;
}

SystemError lockedElsewhere() {
    SystemError error = SystemErrorFromWindows(ERROR_LOCK_VIOLATION);
    error.Errno = EWOULDBLOCK;
    return error;
}

} // namespace

// One lock file held by this process, shared by the nested holders.
struct FileLock::Held {
    Held(std::u16string path, HANDLE file, FileId id, Mode mode)
        : Path(std::move(path)), File(file), Id(id), LockMode(mode) {}
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held();

    std::u16string Path;
    HANDLE File;
    FileId Id;
    Mode LockMode;

    // The locks this process holds, by the file they are on; a second
    // handle of the same file would wait for the first.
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
    // Whoever can have the file alone is the last holder; the file is
    // marked for deletion while still locked, so a waiter that gets the
    // lock sees it on its way out and starts again.
    unlockRange(File);
    if (lockRange(File, true)) {
        FILE_DISPOSITION_INFO gone{TRUE};
        SetFileInformationByHandle(File, FileDispositionInfo, &gone, sizeof gone);
        unlockRange(File);
    }
    CloseHandle(File);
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
    const std::u16string name(path);
    // A device or pipe in its place is never waited on or used; the pipes'
    // own namespace (\\.\pipe\) is no folder a lock file could be made in.
    if (IsStreamOutput(name)) {
        const size_t separator = name.find_last_of(u"\\/");
        const bool inDevices =
            separator != std::u16string::npos && IsStreamOutput(name.substr(0, separator));
        return SystemErrorFromWindows(inDevices ? ERROR_PATH_NOT_FOUND : ERROR_NOT_SUPPORTED);
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto pause = std::chrono::milliseconds(2);
    auto waitOrGiveUp = [&]() -> bool {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
        return true;
    };
    for (;;) {
        // No link is followed: a link planted at the lock's name must not
        // make the tool create or lock a file elsewhere. The handle is held
        // only while the lock is, so that the last holder's deletion is
        // not kept waiting by the waiters.
        HANDLE file = CreateFileW(
            w(name), GENERIC_READ | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            const std::optional<DWORD> listed =
                error == ERROR_ACCESS_DENIED ? listedAttributes(name) : std::nullopt;
            // A folder in its place: told apart from a folder that may not
            // be written, where the tool goes on without a lock.
            if (listed && (*listed & FILE_ATTRIBUTE_DIRECTORY)) {
                SystemError folder = SystemErrorFromWindows(error);
                folder.Errno = EISDIR;
                return folder;
            }
            // Marked for deletion by its last holder, still open somewhere.
            if (listed) {
                if (waitOrGiveUp())
                    continue;
                return lockedElsewhere();
            }
            return SystemErrorFromWindows(error);
        }
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file, &info)) {
            const SystemError error = LastSystemError();
            CloseHandle(file);
            return error;
        }
        if (GetFileType(file) != FILE_TYPE_DISK ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY))) {
            CloseHandle(file);
            return SystemErrorFromWindows(ERROR_CANT_ACCESS_FILE);
        }
        const FileId id{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
        {
            std::lock_guard guard(Held::registryMutex());
            auto found = Held::registry().find(id);
            if (found != Held::registry().end()) {
                if (std::shared_ptr<Held> held = found->second.lock()) {
                    CloseHandle(file);
                    if (mode == Mode::Exclusive && held->LockMode == Mode::Shared) {
                        SystemError error = SystemErrorFromWindows(ERROR_POSSIBLE_DEADLOCK);
                        error.Errno = EDEADLK;
                        return error;
                    }
                    return FileLock(name, std::move(held));
                }
            }
        }
        if (lockRange(file, mode == Mode::Exclusive)) {
            if (!deletePending(file)) {
                auto held = std::make_shared<Held>(name, file, id, mode);
                std::lock_guard guard(Held::registryMutex());
                Held::registry()[id] = held;
                return FileLock(name, std::move(held));
            }
            unlockRange(file); // let go by its last holder meanwhile
            CloseHandle(file);
            if (waitOrGiveUp())
                continue;
            return lockedElsewhere();
        }
        const DWORD error = GetLastError();
        CloseHandle(file);
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_SHARING_VIOLATION)
            return SystemErrorFromWindows(error);
        if (!waitOrGiveUp())
            return lockedElsewhere();
    }
}

} // namespace tarvel
