#include "platform/FileSystem.h"

#include "platform/CharUpper.h"
#include "platform/Paths.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>

namespace tarvel {

namespace {

// A name in the file system's own bytes, and back; names that are not
// UTF-8 round-trip (see FileNameFromBytes).
std::string native(std::u16string_view path) {
    return FileNameToBytes(path);
}
std::u16string fromNative(std::string_view path) {
    return FileNameFromBytes(path);
}

// The resolved path in the file system's own bytes.
std::string nativeResolved(std::u16string_view path) {
    return native(ResolvePathCase(path));
}

bool matchPattern(std::u16string_view pattern, std::u16string_view name) {
    // Iterative '*' and '?' matching with one backtrack point.
    size_t p = 0, n = 0, starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

Result<void> failure(int err) {
    return SystemError::FromErrno(err);
}

// A descriptor closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int fd) : Fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (Fd >= 0)
            ::close(Fd);
    }

    int get() const { return Fd; }

  private:
    int Fd;
};

// The errno standing for an entry that is not a regular file: the tool
// reads and replaces files only, never a folder, pipe, device or socket.
int kindError(mode_t mode) {
    if (S_ISDIR(mode))
        return EISDIR;
    return S_ISREG(mode) ? 0 : ENXIO;
}

// Up to `limit` bytes of a regular file (links followed). A named pipe would
// block the open until a writer came and a device may never end, so the
// entry is checked before it is opened, opened without blocking, and checked
// again on the descriptor in case it was swapped in between. More than
// `limit` bytes give EFBIG, or with `cut` the first `limit` of them; a file
// larger than the limit is refused before any of it is read.
Result<std::string> readRegular(std::u16string_view path, size_t limit, bool cut) {
    const std::string p = nativeResolved(path);
    struct stat st;
    if (::stat(p.c_str(), &st) != 0)
        return SystemError::FromErrno(errno);
    if (int err = kindError(st.st_mode))
        return SystemError::FromErrno(err);
    Descriptor fd(::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return SystemError::FromErrno(errno);
    if (::fstat(fd.get(), &st) != 0)
        return SystemError::FromErrno(errno);
    if (int err = kindError(st.st_mode))
        return SystemError::FromErrno(err);
    const size_t size = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
    if (size > limit && !cut)
        return SystemError::FromErrno(EFBIG);
    // One byte beyond the size seen, so that reading a file that has not
    // grown ends without enlarging (and copying) the buffer, and one beyond
    // the limit, so that a file growing past it is seen to.
    const size_t most = limit == SIZE_MAX ? limit : limit + 1;
    std::string bytes;
    bytes.resize(size < most ? size + 1 : most);
    size_t have = 0;
    while (have < most) {
        if (have == bytes.size())
            bytes.resize(std::min(bytes.size() + 65536, most)); // the file has grown
        ssize_t n = ::read(fd.get(), bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SystemError::FromErrno(errno);
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    if (have > limit) {
        if (!cut)
            return SystemError::FromErrno(EFBIG);
        have = limit;
    }
    bytes.resize(have);
    return bytes;
}

std::string folderOf(const std::string& path) {
    return native(ExtractFileDir(fromNative(path), PathStyle::Posix));
}

constexpr long kProcSuperMagic = 0x9fa0;

// A link in /proc (/proc/self/fd/1, and /dev/stdout or /dev/fd/1 through
// it) stands for an open file, not for a name: its text may name a file
// that a write must never replace (what the shell appends to), or be no
// name at all ("pipe:[1234]").
bool isProcessLink(const std::string& link) {
    struct statfs fs;
    const std::string folder = folderOf(link);
    return ::statfs(folder.empty() ? "." : folder.c_str(), &fs) == 0 &&
           static_cast<long>(fs.f_type) == kProcSuperMagic;
}

// The entry that a chain of links at the path's last component ends at, so
// that a write replaces the link's target and the link stays, as writing
// through a link does on Windows. A path that is no link (or names nothing)
// is its own end; a link to a missing file ends at that file. A chain
// through an open file's link in /proc has no such end: ENXIO, as for any
// entry that is not a regular file.
Result<std::string> followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        std::string target(PATH_MAX, '\0');
        ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return path;
        if (static_cast<size_t>(n) == target.size())
            return SystemError::FromErrno(ENAMETOOLONG);
        if (isProcessLink(path))
            return SystemError::FromErrno(ENXIO);
        target.resize(static_cast<size_t>(n));
        if (!target.starts_with('/')) {
            std::string folder = folderOf(path);
            if (!folder.empty())
                target = (folder.ends_with('/') ? folder : folder + "/") + target;
        }
        path = std::move(target);
    }
    return SystemError::FromErrno(ELOOP);
}

// Writing over or deleting a file the user may not write fails, as a
// read-only file does on Windows; unlink alone would let it through.
Result<void> mayReplace(const std::string& path) {
    if (access(path.c_str(), F_OK) != 0)
        return {};
    if (access(path.c_str(), W_OK) == 0)
        return {};
    return failure(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void syncFolder(const std::string& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr std::string_view kTempPrefix = ".tarvel-write.";
constexpr std::string_view kTempPattern = ".tarvel-write.XXXXXX";

// Whether `path` still names the file open as `fd`.
bool stillNames(const std::string& path, int fd) {
    struct stat named, open;
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool lockNow(int fd, int how) {
    while (::flock(fd, how) != 0)
        if (errno != EINTR)
            return false;
    return true;
}

// A writer holds an exclusive lock on its temporary file from its creation
// to the rename, and the system drops the lock when the writer dies. So a
// temporary file whose lock can be had was left by a writer that is gone,
// and goes. The name is checked again under the lock: a writer may have
// renamed it meanwhile. A writer that has just created its file but not yet
// locked it sees it gone once it has the lock, and starts again.
void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return;
    const std::string prefix = folder.empty() ? std::string() : folder + "/";
    while (dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kTempPrefix) || name.size() != kTempPattern.size())
            continue;
        const std::string path = prefix + std::string(name);
        const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::open(path.c_str(), O_RDONLY | flags);
        if (fd < 0)
            fd = ::open(path.c_str(), O_WRONLY | flags); // a write-only copy's mode
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockNow(fd, LOCK_EX | LOCK_NB) &&
            stillNames(path, fd))
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// A new temporary file in the folder, created and locked (see above).
Result<int> createLockedTemporary(std::string& temp, const std::string& folder) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        // A short name of its own: one built from the target's name would
        // not fit beside a target whose name is near the system's limit.
        temp = (folder.empty() ? std::string() : folder + "/") + std::string(kTempPattern);
        int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return SystemError::FromErrno(errno);
        // Where the file system has no locks, no cleaner can take it either.
        if (!lockNow(fd, LOCK_EX) || stillNames(temp, fd))
            return fd;
        ::close(fd); // taken for a stale one before it was locked
    }
    return SystemError::FromErrno(EAGAIN);
}

// A temporary file written and synced beside its target, still locked,
// waiting for its rename.
struct PendingWrite {
    std::string Temp;
    std::string Target;
    int Lock = -1;

    // Nothing is left of it: the file goes and the lock with it.
    void discard() {
        if (Lock < 0)
            return;
        ::unlink(Temp.c_str());
        ::close(Lock);
        Lock = -1;
    }
};

Result<PendingWrite> writeTemporary(const std::string& target, std::string_view bytes,
                                    mode_t mode) {
    const std::string folder = folderOf(target);
    removeStaleTemporaries(folder);
    PendingWrite pending;
    pending.Target = target;
    Result<int> created = createLockedTemporary(pending.Temp, folder);
    if (!created)
        return created.error();
    const int fd = *created;
    int err = 0;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok)
        err = errno;
    // The lock stays on a second descriptor until the rename is done; the
    // first one is closed before it, so that a failing close still counts.
    pending.Lock = ::dup(fd);
    if (pending.Lock < 0 && ok) {
        err = errno;
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(pending.Temp.c_str());
        if (pending.Lock >= 0)
            ::close(pending.Lock);
        return SystemError::FromErrno(err);
    }
    return pending;
}

// Renames the temporary file over its target.
Result<void> commit(PendingWrite& pending) {
    if (::rename(pending.Temp.c_str(), pending.Target.c_str()) != 0) {
        const int err = errno;
        pending.discard();
        return failure(err);
    }
    ::close(pending.Lock);
    pending.Lock = -1;
    syncFolder(folderOf(pending.Target));
    return {};
}

Result<void> writeAtomically(const std::string& target, std::string_view bytes, mode_t mode) {
    Result<PendingWrite> pending = writeTemporary(target, bytes, mode);
    if (!pending)
        return pending.error();
    return commit(*pending);
}

mode_t newFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

int WindowsErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
        return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return kErrorPathNotFound;
    case EMFILE:
    case ENFILE:
        return kErrorTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return kErrorAccessDenied;
    case EEXIST:
        return kErrorAlreadyExists;
    case ENOSPC:
        return 112; // ERROR_DISK_FULL
    case EBUSY:
    case ETXTBSY:
        return 32; // ERROR_SHARING_VIOLATION
    case EINVAL:
        return 123; // ERROR_INVALID_NAME
    default:
        return 1117; // ERROR_IO_DEVICE
    }
}

std::u16string SystemErrorMessage(int err) {
    return U16(std::strerror(err));
}

std::u16string ResolvePathCase(std::u16string_view path) {
    std::string asGiven = native(path);
    struct stat st;
    if (asGiven.empty() || ::lstat(asGiven.c_str(), &st) == 0 || errno != ENOENT)
        return std::u16string(path);
    std::u16string folder = ExtractFilePath(path, PathStyle::Posix);
    std::u16string name = ExtractFileName(path, PathStyle::Posix);
    if (name.empty())
        return std::u16string(path);
    DIR* dir = ::opendir(folder.empty() ? "." : native(folder).c_str());
    if (!dir)
        return std::u16string(path);
    std::u16string wanted = UpperCase(name);
    std::u16string found;
    int matches = 0;
    while (dirent* entry = ::readdir(dir)) {
        std::u16string entryName = fromNative(entry->d_name);
        if (UpperCase(entryName) == wanted && ++matches == 1)
            found = std::move(entryName);
    }
    ::closedir(dir);
    return matches == 1 ? folder + found : std::u16string(path);
}

bool FileExists(std::u16string_view path) {
    struct stat st;
    return !path.empty() && ::stat(nativeResolved(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(std::u16string_view path) {
    struct stat st;
    return !path.empty() && ::stat(nativeResolved(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::u16string FullPath(std::u16string_view path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(native(path), error);
    if (error)
        return std::u16string(path);
    // "." and doubled separators go; ".." stays, since after a link it is
    // not the folder that the text before it shows.
    std::string full;
    for (const std::filesystem::path& part : absolute.relative_path()) {
        const std::string name = part.string();
        if (name.empty() || name == ".")
            continue;
        full += '/' + name;
    }
    if (full.empty() || absolute.native().ends_with('/'))
        full += '/';
    return fromNative(full);
}

Result<std::u16string> MakeTemporaryFolder() {
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error)
        return SystemError::FromErrno(error.value());
    std::string pattern = (base / "tarvel-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        return SystemError::FromErrno(errno);
    return fromNative(pattern);
}

Result<void> CreateDir(std::u16string_view path) {
    if (::mkdir(native(path).c_str(), 0777) == 0)
        return {};
    SystemError error = SystemError::FromErrno(errno);
    // A missing parent is "path not found" on Windows.
    if (error.Errno == ENOENT)
        error.WindowsCode = kErrorPathNotFound;
    return error;
}

Result<void> DeleteFile(std::u16string_view path) {
    std::string p = nativeResolved(path);
    struct stat st;
    if (::lstat(p.c_str(), &st) != 0)
        return failure(errno);
    // A link goes itself; a pipe, device or socket is not the tool's to delete.
    if (!S_ISLNK(st.st_mode))
        if (int err = kindError(st.st_mode))
            return failure(err);
    if (Result<void> allowed = mayReplace(p); !allowed)
        return allowed;
    if (::unlink(p.c_str()) != 0)
        return failure(errno);
    return {};
}

Result<void> CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists) {
    std::string source = nativeResolved(from);
    Result<std::string> target = followLinks(nativeResolved(to));
    if (!target)
        return target.error();
    struct stat st;
    if (::stat(source.c_str(), &st) != 0)
        return failure(errno);
    if (int err = kindError(st.st_mode))
        return failure(err);
    struct stat existing;
    if (::stat(target->c_str(), &existing) == 0) {
        if (failIfExists)
            return failure(EEXIST);
        if (int err = kindError(existing.st_mode))
            return failure(err);
    }
    if (Result<void> allowed = mayReplace(*target); !allowed)
        return allowed;
    // The program files copied are far below the limit, but a larger file
    // is copied whole as long as it does not grow meanwhile.
    const size_t size = static_cast<size_t>(std::max<off_t>(st.st_size, 0));
    Result<std::string> bytes = ReadWholeFile(fromNative(source), std::max(size, kWholeFileLimit));
    if (!bytes)
        return bytes.error();
    return writeAtomically(*target, *bytes, st.st_mode & 07777);
}

Result<void> MoveFile(std::u16string_view from, std::u16string_view to) {
    std::string source = nativeResolved(from), target = native(to);
    struct stat st, existing;
    if (::lstat(source.c_str(), &st) != 0)
        return failure(errno);
    // MoveFile never replaces an existing entry, also not one whose name
    // differs only in case; renaming a file to another spelling of its own
    // name is allowed.
    if (::lstat(nativeResolved(to).c_str(), &existing) == 0 &&
        (existing.st_dev != st.st_dev || existing.st_ino != st.st_ino))
        return failure(EEXIST);
    if (::rename(source.c_str(), target.c_str()) != 0)
        return failure(errno);
    return {};
}

Result<std::string> ReadWholeFile(std::u16string_view path, size_t limit) {
    return readRegular(path, limit, false);
}

Result<std::string> ReadFileStart(std::u16string_view path, size_t count) {
    return readRegular(path, count, true);
}

std::u16string ResolveLinks(std::u16string_view path) {
    Result<std::string> target = followLinks(nativeResolved(path));
    return target ? fromNative(*target) : std::u16string(path);
}

namespace {

// One file of ReplaceFiles, checked and with what it held before, so that
// a later failure can put it back.
struct PlannedChange {
    std::string Target; // links followed for a write; the entry itself for a deletion
    bool Existed = false;
    bool IsLink = false;
    std::string LinkText;
    std::optional<std::string> OldBytes;
    mode_t Mode = 0;
};

// The checks of a write: the target found through its links, a regular
// file (or nothing yet) that the user may write.
Result<PlannedChange> planWrite(std::u16string_view path) {
    Result<std::string> target = followLinks(nativeResolved(path));
    if (!target)
        return target.error();
    PlannedChange planned;
    planned.Target = std::move(*target);
    planned.Mode = newFileMode();
    struct stat st;
    if (::stat(planned.Target.c_str(), &st) != 0)
        return planned;
    if (int err = kindError(st.st_mode))
        return SystemError::FromErrno(err);
    if (Result<void> allowed = mayReplace(planned.Target); !allowed)
        return allowed.error();
    planned.Existed = true;
    planned.Mode = st.st_mode & 07777;
    return planned;
}

// The checks of a deletion, as DeleteFile makes them.
Result<PlannedChange> planDeletion(std::u16string_view path) {
    PlannedChange planned;
    planned.Target = nativeResolved(path);
    struct stat st;
    if (::lstat(planned.Target.c_str(), &st) != 0)
        return errno == ENOENT ? Result<PlannedChange>(planned) : SystemError::FromErrno(errno);
    planned.IsLink = S_ISLNK(st.st_mode);
    if (!planned.IsLink)
        if (int err = kindError(st.st_mode))
            return SystemError::FromErrno(err);
    if (Result<void> allowed = mayReplace(planned.Target); !allowed)
        return allowed.error();
    planned.Existed = true;
    planned.Mode = st.st_mode & 07777;
    return planned;
}

// Puts back what a change replaced or removed; best effort, as the failure
// that calls for it is already the one reported.
void putBack(const PlannedChange& planned, bool deleted) {
    if (!planned.Existed) {
        ::unlink(planned.Target.c_str());
        return;
    }
    if (deleted && planned.IsLink) {
        static_cast<void>(::symlink(planned.LinkText.c_str(), planned.Target.c_str()));
        return;
    }
    if (planned.OldBytes)
        static_cast<void>(writeAtomically(planned.Target, *planned.OldBytes, planned.Mode));
}

} // namespace

Result<void> ReplaceFiles(std::span<const FileReplacement> files, size_t* failed) {
    auto fail = [&](size_t index, SystemError error) -> Result<void> {
        if (failed)
            *failed = index;
        return error;
    };
    // Every check first: nothing is written while one file is refused.
    std::vector<PlannedChange> plans;
    plans.reserve(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        Result<PlannedChange> planned =
            files[i].Bytes ? planWrite(files[i].Path) : planDeletion(files[i].Path);
        if (!planned)
            return fail(i, planned.error());
        plans.push_back(std::move(*planned));
    }
    // What each file held, in case a later rename fails. The files the
    // tool writes together are small.
    if (files.size() > 1) {
        for (PlannedChange& planned : plans) {
            if (!planned.Existed)
                continue;
            if (planned.IsLink) {
                std::string text(PATH_MAX, '\0');
                const ssize_t n = ::readlink(planned.Target.c_str(), text.data(), text.size());
                text.resize(n > 0 ? static_cast<size_t>(n) : 0);
                planned.LinkText = std::move(text);
            } else if (Result<std::string> old = ReadWholeFile(fromNative(planned.Target))) {
                planned.OldBytes = std::move(*old);
            }
        }
    }
    // Then every new content into its temporary file: a full disk or a
    // folder that cannot be written stops the change here, before any
    // file is touched.
    std::vector<PendingWrite> pending(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i].Bytes)
            continue;
        Result<PendingWrite> written =
            writeTemporary(plans[i].Target, *files[i].Bytes, plans[i].Mode);
        if (!written) {
            for (PendingWrite& other : pending)
                other.discard();
            return fail(i, written.error());
        }
        pending[i] = std::move(*written);
    }
    // Then the renames and deletions; one that fails puts back the ones
    // done before it.
    for (size_t i = 0; i < files.size(); ++i) {
        Result<void> done;
        if (files[i].Bytes)
            done = commit(pending[i]);
        else if (plans[i].Existed && ::unlink(plans[i].Target.c_str()) != 0)
            done = failure(errno);
        if (done)
            continue;
        for (size_t k = i + 1; k < files.size(); ++k)
            pending[k].discard();
        for (size_t k = 0; k < i; ++k)
            putBack(plans[k], !files[k].Bytes);
        return fail(i, done.error());
    }
    return {};
}

Result<void> WriteWholeFile(std::u16string_view path, std::string_view bytes) {
    Result<PlannedChange> planned = planWrite(path);
    if (!planned)
        return planned.error();
    return writeAtomically(planned->Target, bytes, planned->Mode);
}

Result<void> MayReplaceFile(std::u16string_view path) {
    Result<PlannedChange> planned = planWrite(path);
    if (!planned)
        return planned.error();
    const std::string folder = folderOf(planned->Target);
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0)
        return failure(errno);
    return {};
}

namespace {

// The descriptor of this process that `path` names through /proc
// (/dev/stdout, /dev/fd/3, /proc/self/fd/1); -1 for any other path.
int ownDescriptorNamed(const std::string& path) {
    std::string link = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(link.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return -1;
        if (isProcessLink(link)) {
            char own[PATH_MAX], folder[PATH_MAX];
            const std::string linkFolder = folderOf(link);
            const std::string name = native(ExtractFileName(fromNative(link), PathStyle::Posix));
            if (!::realpath("/proc/self/fd", own) || !::realpath(linkFolder.c_str(), folder) ||
                std::strcmp(own, folder) != 0 || name.empty() ||
                name.find_first_not_of("0123456789") != std::string::npos || name.size() > 9)
                return -1;
            return std::stoi(name);
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(link.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) == target.size())
            return -1;
        target.resize(static_cast<size_t>(n));
        if (!target.starts_with('/')) {
            const std::string folder = folderOf(link);
            if (!folder.empty())
                target = (folder.ends_with('/') ? folder : folder + "/") + target;
        }
        link = std::move(target);
    }
    return -1;
}

Result<void> writeToDescriptor(int fd, std::string_view bytes) {
    if (!writeAll(fd, bytes))
        return failure(errno);
    return {};
}

} // namespace

bool IsStreamOutput(std::u16string_view path) {
    const std::string p = native(path);
    if (ownDescriptorNamed(p) >= 0)
        return true;
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

Result<void> WriteStream(std::u16string_view path, std::string_view bytes) {
    const std::string p = native(path);
    // An open descriptor is written as it stands, at its offset and with
    // its append mode: opening its link anew would start a new file
    // description at the beginning of the file.
    if (const int own = ownDescriptorNamed(p); own >= 0) {
        const int fd = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            return failure(errno);
        Result<void> written = writeToDescriptor(fd, bytes);
        ::close(fd);
        return written;
    }
    // A pipe without a reader fails at once (ENXIO) instead of waiting.
    Descriptor fd(::open(p.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return failure(errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0)
        return failure(errno);
    // Only a terminal, a device of characters or a pipe: a regular file
    // is replaced whole (WriteWholeFile), never written over in place.
    if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
        return failure(S_ISDIR(st.st_mode) ? EISDIR : ENXIO);
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return failure(errno);
    return writeToDescriptor(fd.get(), bytes);
}

bool IsStandardOutput(std::u16string_view path) {
    struct stat named, out;
    return ::stat(native(path).c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

Result<void> WriteStandardOutput(std::string_view bytes) {
    return writeToDescriptor(STDOUT_FILENO, bytes);
}

std::vector<std::u16string> FindFiles(std::u16string_view folder, std::u16string_view pattern) {
    std::vector<std::u16string> names;
    DIR* dir = ::opendir(folder.empty() ? "." : nativeResolved(folder).c_str());
    if (!dir)
        return names;
    std::u16string wanted = UpperCase(pattern);
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        std::u16string name = fromNative(entry->d_name);
        if (matchPattern(wanted, UpperCase(name)))
            names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
}

} // namespace tarvel
