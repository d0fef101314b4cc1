#include "platform/FileSystem.h"

#include "platform/CharUpper.h"
#include "platform/Paths.h"
#include "platform/WindowsError.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cwchar>
#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Our own operations carry these names; the system's are called by their
// W names.
#undef DeleteFile
#undef CopyFile
#undef MoveFile

namespace tarvel {

namespace {

// UTF-16 both: a path travels to the system as it is, lone surrogates
// included.
const wchar_t* w(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

std::u16string u16(const wchar_t* text, size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

class Handle {
  public:
    explicit Handle(HANDLE handle) : H(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { close(); }

    explicit operator bool() const { return H != INVALID_HANDLE_VALUE && H != nullptr; }
    HANDLE get() const { return H; }
    // Closes now; false when closing fails (data not written, say).
    bool close() {
        const bool closed = !*this || CloseHandle(H);
        H = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE H;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Result<void> failure(DWORD code) {
    return SystemErrorFromWindows(code);
}

Result<void> lastFailure() {
    return LastSystemError();
}

// The form the system resolves a path to ("\\.\NUL" for "nul.txt", say).
std::u16string fullPathName(const std::u16string& path) {
    DWORD size = GetFullPathNameW(w(path), 0, nullptr, nullptr);
    for (int attempt = 0; size != 0 && attempt < 4; ++attempt) {
        std::wstring buffer(size, L'\0');
        const DWORD length = GetFullPathNameW(w(path), size, buffer.data(), nullptr);
        if (length == 0)
            break;
        if (length < size)
            return u16(buffer.c_str(), length);
        size = length + 1; // the current folder changed meanwhile
    }
    return path;
}

// A device, a pipe or a reserved name ("CON", "nul.txt") rather than a
// file: the system's own device namespace, or a "\\?\" path that names no
// drive and no share.
bool isDevicePath(const std::u16string& path) {
    if (path.empty())
        return false;
    const std::u16string full = fullPathName(path);
    if (full.starts_with(u"\\\\.\\"))
        return true;
    if (!full.starts_with(u"\\\\?\\"))
        return false;
    const std::u16string_view rest = std::u16string_view(full).substr(4);
    const bool drive = rest.size() >= 2 && rest[1] == u':';
    const bool share = rest.size() >= 4 && (rest[0] == u'U' || rest[0] == u'u') &&
                       (rest[1] == u'N' || rest[1] == u'n') &&
                       (rest[2] == u'C' || rest[2] == u'c') && rest[3] == u'\\';
    return !drive && !share;
}

// A colon past the drive names a stream of a file on NTFS ("a:b.ini" is the
// stream "b.ini" of the file "a"): what was written there would be found
// under no name the user gave. Such a name is refused, as Windows refuses
// the other characters a name cannot hold.
bool namesAStream(const std::u16string& path) {
    std::u16string_view rest = path;
    if (rest.starts_with(u"\\\\?\\") || rest.starts_with(u"\\\\.\\"))
        rest.remove_prefix(4);
    if (rest.size() >= 2 && rest[1] == u':')
        rest.remove_prefix(2);
    return rest.find(u':') != std::u16string_view::npos;
}

// The attributes of what the path names, a link followed to its target
// (GetFileAttributesW alone describes the link).
std::optional<DWORD> attributesOf(const std::u16string& path) {
    if (path.empty() || namesAStream(path))
        return std::nullopt;
    // Asking about a pipe would connect to it: a device is taken to be
    // there, and never touched.
    if (isDevicePath(path))
        return FILE_ATTRIBUTE_DEVICE;
    const DWORD attributes = GetFileAttributesW(w(path));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::nullopt;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return attributes;
    Handle target(CreateFileW(w(path), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!target || !GetFileInformationByHandle(target.get(), &info))
        return std::nullopt; // a link to nothing
    return info.dwFileAttributes;
}

// folder + '\' + name, without a doubled separator after a root ("C:\",
// "\\?\C:\"), which a "\\?\" path would not forgive.
std::u16string joinName(const std::u16string& folder, std::u16string_view name) {
    if (folder.empty())
        return std::u16string(name);
    if (folder.back() == u'\\' || folder.back() == u':')
        return folder + std::u16string(name);
    return JoinPath(folder, name, PathStyle::Windows);
}

// A path the system accepts at any length: beyond the classic limit its
// "\\?\" form, which must be absolute.
std::u16string anyLength(const std::u16string& path) {
    constexpr size_t kClassicLimit = 248; // CreateDirectoryW's, the lowest
    if (path.size() < kClassicLimit || path.starts_with(u"\\\\?\\"))
        return path;
    std::u16string full = fullPathName(path);
    if (full.size() < kClassicLimit)
        return full;
    if (full.starts_with(u"\\\\"))
        return u"\\\\?\\UNC" + full.substr(1);
    return u"\\\\?\\" + full;
}

// Up to `limit` bytes of a file on disk (links followed). Reads are bounded
// by what the caller can hold: more than `limit` bytes give EFBIG (Windows'
// "file too large"), or with `cut` the first `limit` of them.
Result<std::string> readRegular(std::u16string_view path, size_t limit, bool cut) {
    const std::u16string p(path);
    if (isDevicePath(p))
        return SystemErrorFromWindows(ERROR_NOT_SUPPORTED);
    if (namesAStream(p))
        return SystemErrorFromWindows(ERROR_INVALID_NAME);
    if (const std::optional<DWORD> attributes = attributesOf(p);
        attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // What opening a folder as a file gives, told apart for the callers.
        SystemError error = SystemErrorFromWindows(ERROR_ACCESS_DENIED);
        error.Errno = EISDIR;
        return error;
    }
    Handle file(CreateFileW(w(p), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file)
        return LastSystemError();
    // A pipe or a console opened by a name the checks above did not catch.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return SystemErrorFromWindows(ERROR_NOT_SUPPORTED);
    LARGE_INTEGER fileSize;
    if (!GetFileSizeEx(file.get(), &fileSize))
        return LastSystemError();
    const auto size = static_cast<uint64_t>(std::max<LONGLONG>(fileSize.QuadPart, 0));
    if (size > limit && !cut)
        return SystemErrorFromWindows(ERROR_FILE_TOO_LARGE);
    // One byte beyond the limit, so that a file growing past it is seen to.
    const size_t most = limit == SIZE_MAX ? limit : limit + 1;
    std::string bytes;
    bytes.resize(size < most ? static_cast<size_t>(size) + 1 : most);
    size_t have = 0;
    while (have < most) {
        if (have == bytes.size())
            bytes.resize(std::min(bytes.size() + 65536, most)); // the file has grown
        const DWORD want =
            static_cast<DWORD>(std::min<size_t>(bytes.size() - have, DWORD{1} << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + have, want, &got, nullptr))
            return LastSystemError();
        if (got == 0)
            break;
        have += got;
    }
    if (have > limit) {
        if (!cut)
            return SystemErrorFromWindows(ERROR_FILE_TOO_LARGE);
        have = limit;
    }
    bytes.resize(have);
    return bytes;
}

// --- Temporary files of whole-file writes ------------------------------------

constexpr std::u16string_view kTempPrefix = u".tarvel-write.";

std::u16string hex(unsigned long long value) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string out;
    do {
        out.insert(out.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return out;
}

// The process that owns a temporary file is in its name, so that a file
// left by a writer that died can be told from one being written.
bool processIsRunning(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return GetLastError() == ERROR_ACCESS_DENIED; // running, as another user
    DWORD status = 0;
    const bool running = GetExitCodeProcess(process, &status) && status == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

void removeStaleTemporaries(const std::u16string& folder) {
    WIN32_FIND_DATAW found;
    const std::u16string pattern = joinName(folder, std::u16string(kTempPrefix) + u"*");
    HANDLE search = FindFirstFileW(w(anyLength(pattern)), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const DWORD self = GetCurrentProcessId();
    do {
        const std::u16string name = u16(found.cFileName, wcslen(found.cFileName));
        if (!name.starts_with(kTempPrefix) || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const std::u16string_view rest = std::u16string_view(name).substr(kTempPrefix.size());
        unsigned long long pid = 0;
        size_t digits = 0;
        for (char16_t c : rest.substr(0, rest.find(u'-'))) {
            const int value = c >= u'0' && c <= u'9'   ? c - u'0'
                              : c >= u'a' && c <= u'f' ? c - u'a' + 10
                                                       : -1;
            if (value < 0 || ++digits > 8)
                break;
            pid = pid * 16 + static_cast<unsigned>(value);
        }
        if (digits == 0 || pid == self || processIsRunning(static_cast<DWORD>(pid)))
            continue;
        DeleteFileW(w(anyLength(joinName(folder, name))));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

std::atomic<unsigned long long> temporaryCounter{0};

std::u16string temporaryName() {
    return std::u16string(kTempPrefix) + hex(GetCurrentProcessId()) + u"-" +
           hex(temporaryCounter.fetch_add(1) ^ (GetTickCount64() << 16));
}

// Puts `temp` in the place of `target` in one step, the data on the disk
// before the call returns. A failure leaves the target as it was and takes
// the temporary file away.
Result<void> replaceWith(const std::u16string& temp, const std::u16string& target) {
    if (MoveFileExW(w(temp), w(anyLength(target)),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    const SystemError error = LastSystemError();
    DeleteFileW(w(temp));
    return error;
}

// An existing entry's path under the name it has: a file written under
// another spelling of its name keeps its own, as Windows keeps it.
std::u16string asNamed(const std::u16string& path) {
    if (path.find_first_of(u"*?") != std::u16string::npos)
        return path;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(w(anyLength(path)), &found);
    if (search == INVALID_HANDLE_VALUE)
        return path;
    FindClose(search);
    return ExtractFilePath(path, PathStyle::Windows) +
           u16(found.cFileName, wcslen(found.cFileName));
}

// What may be replaced: nothing, or a file that is not read-only. Windows
// refuses to replace a read-only file, and a folder is never replaced.
Result<void> mayReplace(const std::u16string& target) {
    const std::optional<DWORD> attributes = attributesOf(target);
    if (!attributes)
        return {};
    if (*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return failure(ERROR_ACCESS_DENIED);
    return {};
}

// The attributes a replacement keeps from the file it replaces.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::u16string folderOf(const std::u16string& path) {
    return ExtractFileDir(path, PathStyle::Windows);
}

// A new content written beside its target, not yet in its place.
struct PendingWrite {
    std::u16string Temp;
    std::u16string Target;

    // Takes the temporary file away (nothing when there is none).
    void discard() {
        if (!Temp.empty())
            DeleteFileW(w(Temp));
        Temp.clear();
    }
};

// Writes `bytes` to a new temporary file in the target's folder, with the
// attributes the replaced file keeps, on the disk before it returns.
Result<PendingWrite> writeTemporary(const std::u16string& target, std::string_view bytes) {
    const std::u16string folder = folderOf(target);
    removeStaleTemporaries(folder);
    const std::optional<DWORD> old = attributesOf(target);
    const DWORD attributes = old ? (*old & kKeptAttributes) : 0;
    std::u16string temp;
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 8 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temp = anyLength(joinName(folder, temporaryName()));
        created = CreateFileW(w(temp), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | attributes, nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return LastSystemError();
    }
    Handle file(created);
    if (!file)
        return SystemErrorFromWindows(ERROR_FILE_EXISTS);
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        const DWORD want =
            static_cast<DWORD>(std::min<size_t>(bytes.size() - done, DWORD{1} << 30));
        DWORD put = 0;
        ok = WriteFile(file.get(), bytes.data() + done, want, &put, nullptr) && put != 0;
        done += put;
    }
    ok = ok && FlushFileBuffers(file.get());
    const SystemError error = ok ? SystemError{} : LastSystemError();
    ok = file.close() && ok;
    if (!ok) {
        const SystemError closing = error.WindowsCode != 0 ? error : LastSystemError();
        DeleteFileW(w(temp));
        return closing;
    }
    return PendingWrite{temp, target};
}

// Puts a pending write in its target's place (see replaceWith).
Result<void> commit(PendingWrite& pending) {
    Result<void> done = replaceWith(pending.Temp, pending.Target);
    pending.Temp.clear();
    return done;
}

Result<void> writeAtomically(const std::u16string& target, std::string_view bytes) {
    Result<PendingWrite> pending = writeTemporary(target, bytes);
    if (!pending)
        return pending.error();
    return commit(*pending);
}

// The target of a whole-file write, found through its links, with the
// checks of WriteWholeFile made: no device, no stream, nothing that may not
// be replaced.
Result<std::u16string> planWrite(std::u16string_view path) {
    const std::u16string resolved = ResolveLinks(path);
    if (isDevicePath(resolved))
        return SystemErrorFromWindows(ERROR_NOT_SUPPORTED);
    if (namesAStream(resolved))
        return SystemErrorFromWindows(ERROR_INVALID_NAME);
    std::u16string target = asNamed(resolved);
    if (Result<void> allowed = mayReplace(target); !allowed)
        return allowed.error();
    return target;
}

// The checks of DeleteFile, made before anything changes. The entry
// itself, a link included; whether it exists.
Result<bool> planDeletion(const std::u16string& path) {
    if (isDevicePath(path))
        return SystemErrorFromWindows(ERROR_NOT_SUPPORTED);
    if (namesAStream(path))
        return SystemErrorFromWindows(ERROR_INVALID_NAME);
    const DWORD attributes = GetFileAttributesW(w(path));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return false;
        return SystemErrorFromWindows(error);
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
        return SystemErrorFromWindows(ERROR_ACCESS_DENIED);
    return true;
}

// Whether another program has the file open in a way that keeps it from
// being replaced (without FILE_SHARE_DELETE), or the user may not: asked by
// opening it for deletion, which changes nothing.
Result<void> mayDelete(const std::u16string& path) {
    Handle file(CreateFileW(w(path), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return {};
        return failure(error);
    }
    return {};
}

} // namespace

int WindowsErrorFromErrno(int err) {
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ENXIO:
        return ERROR_NOT_SUPPORTED;
    default:
        return ERROR_GEN_FAILURE;
    }
}

std::u16string SystemErrorMessage(int err) {
    return WindowsErrorMessage(static_cast<DWORD>(WindowsErrorFromErrno(err)));
}

std::u16string ResolvePathCase(std::u16string_view path) {
    // The file system itself ignores letter case; the name as its folder
    // spells it is what a message shows. A wildcard would make the search a
    // pattern, and a device is no entry of a folder.
    const std::u16string given(path);
    const size_t name = given.find_last_of(u"\\/:");
    const std::u16string_view last =
        std::u16string_view(given).substr(name == std::u16string::npos ? 0 : name + 1);
    if (last.empty() || last.find_first_of(u"*?") != std::u16string_view::npos ||
        namesAStream(given) || isDevicePath(given))
        return given;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(w(given), &found);
    if (search == INVALID_HANDLE_VALUE)
        return given;
    FindClose(search);
    const std::u16string spelt = u16(found.cFileName, std::wcslen(found.cFileName));
    // The long name, not the 8.3 one a short name given would find.
    if (!SameTextIgnoringCase(spelt, last))
        return given;
    return given.substr(0, given.size() - last.size()) + spelt;
}

bool FileExists(std::u16string_view path) {
    const std::optional<DWORD> attributes = attributesOf(std::u16string(path));
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(std::u16string_view path) {
    const std::optional<DWORD> attributes = attributesOf(std::u16string(path));
    return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::u16string FullPath(std::u16string_view path) {
    if (path.empty())
        return {};
    const std::u16string given(path);
    std::u16string full = fullPathName(given);
    // A device ("\\.\NUL" for "C:\dir\nul") is named as it was given.
    if (full.starts_with(u"\\\\.\\") && !given.starts_with(u"\\\\.\\"))
        return given;
    return full;
}

Result<std::u16string> MakeTemporaryFolder() {
    wchar_t base[MAX_PATH + 2];
    const DWORD length = GetTempPathW(MAX_PATH + 2, base);
    if (length == 0 || length > MAX_PATH + 1)
        return LastSystemError();
    const std::u16string folder = u16(base, length);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::u16string candidate =
            joinName(folder, u"tarvel-" + temporaryName().substr(kTempPrefix.size()));
        if (CreateDirectoryW(w(candidate), nullptr))
            return candidate;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return LastSystemError();
    }
    return SystemErrorFromWindows(ERROR_ALREADY_EXISTS);
}

Result<void> CreateDir(std::u16string_view path) {
    if (namesAStream(std::u16string(path)))
        return failure(ERROR_INVALID_NAME);
    if (CreateDirectoryW(w(std::u16string(path)), nullptr))
        return {};
    return lastFailure();
}

Result<void> DeleteFile(std::u16string_view path) {
    const std::u16string p(path);
    if (isDevicePath(p))
        return failure(ERROR_NOT_SUPPORTED);
    if (namesAStream(p))
        return failure(ERROR_INVALID_NAME);
    if (DeleteFileW(w(p)))
        return {};
    return lastFailure();
}

Result<void> CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists) {
    const std::u16string source(from);
    if (isDevicePath(source))
        return failure(ERROR_NOT_SUPPORTED);
    if (namesAStream(source) || namesAStream(std::u16string(to)))
        return failure(ERROR_INVALID_NAME);
    if (failIfExists) {
        if (CopyFileW(w(source), w(std::u16string(to)), TRUE))
            return {};
        return lastFailure();
    }
    const std::u16string resolved = ResolveLinks(to);
    if (isDevicePath(resolved))
        return failure(ERROR_NOT_SUPPORTED);
    const std::u16string target = asNamed(resolved);
    if (Result<void> allowed = mayReplace(target); !allowed)
        return allowed;
    // A copy beside the target, then put in its place: the target is never
    // half copied.
    const std::u16string folder = folderOf(target);
    removeStaleTemporaries(folder);
    std::u16string temp;
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = anyLength(joinName(folder, temporaryName()));
        if (CopyFileW(w(source), w(temp), TRUE))
            return replaceWith(temp, target);
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return lastFailure();
    }
    return failure(ERROR_FILE_EXISTS);
}

Result<void> MoveFile(std::u16string_view from, std::u16string_view to) {
    if (namesAStream(std::u16string(from)) || namesAStream(std::u16string(to)))
        return failure(ERROR_INVALID_NAME);
    if (MoveFileW(w(std::u16string(from)), w(std::u16string(to))))
        return {};
    return lastFailure();
}

Result<std::string> ReadWholeFile(std::u16string_view path, size_t limit) {
    return readRegular(path, limit, false);
}

Result<std::string> ReadFileStart(std::u16string_view path, size_t count) {
    return readRegular(path, count, true);
}

std::u16string ResolveLinks(std::u16string_view path) {
    const std::u16string p(path);
    const DWORD attributes = GetFileAttributesW(w(p));
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return p;
    Handle target(CreateFileW(w(p), 0, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!target)
        return p;
    std::wstring buffer(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 4; ++attempt) {
        const DWORD length = GetFinalPathNameByHandleW(target.get(), buffer.data(),
                                                       static_cast<DWORD>(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return p;
        if (length < buffer.size()) {
            std::u16string final = u16(buffer.c_str(), length);
            // "\\?\C:\..." and "\\?\UNC\server\..." back to the usual forms
            // when they fit them.
            if (final.starts_with(u"\\\\?\\UNC\\") && final.size() - 6 < MAX_PATH)
                return u"\\" + final.substr(7);
            if (final.starts_with(u"\\\\?\\") && final.size() - 4 < MAX_PATH)
                return final.substr(4);
            return final;
        }
        buffer.resize(length + 1);
    }
    return p;
}

Result<void> WriteWholeFile(std::u16string_view path, std::string_view bytes) {
    Result<std::u16string> target = planWrite(path);
    if (!target)
        return target.error();
    return writeAtomically(*target, bytes);
}

namespace {

// One file of ReplaceFiles, checked, with what it held before, so that a
// later failure can put it back.
struct PlannedChange {
    std::u16string Target;
    bool Existed = false;
    std::optional<std::string> OldBytes;
};

// Puts back what a change replaced or removed; best effort, as the failure
// that calls for it is already the one reported.
void putBack(const PlannedChange& planned) {
    if (!planned.Existed) {
        DeleteFileW(w(planned.Target));
        return;
    }
    if (planned.OldBytes)
        static_cast<void>(writeAtomically(planned.Target, *planned.OldBytes));
}

} // namespace

Result<void> ReplaceFiles(std::span<const FileReplacement> files, size_t* failed) {
    auto fail = [&](size_t index, SystemError error) -> Result<void> {
        if (failed)
            *failed = index;
        return error;
    };
    // Every check first: nothing is written while one file is refused.
    std::vector<PlannedChange> plans(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        PlannedChange& planned = plans[i];
        if (files[i].Bytes) {
            Result<std::u16string> target = planWrite(files[i].Path);
            if (!target)
                return fail(i, target.error());
            planned.Target = std::move(*target);
            planned.Existed = attributesOf(planned.Target).has_value();
        } else {
            planned.Target = std::u16string(files[i].Path);
            Result<bool> exists = planDeletion(planned.Target);
            if (!exists)
                return fail(i, exists.error());
            planned.Existed = *exists;
        }
        if (planned.Existed)
            if (Result<void> allowed = mayDelete(planned.Target); !allowed)
                return fail(i, allowed.error());
    }
    // What each file held, in case a later step fails. The files the tool
    // writes together are small.
    if (files.size() > 1)
        for (PlannedChange& planned : plans)
            if (planned.Existed)
                if (Result<std::string> old = ReadWholeFile(planned.Target))
                    planned.OldBytes = std::move(*old);
    // Then every new content into its temporary file: a full disk or a
    // folder that cannot be written stops the change here, before any file
    // is touched.
    std::vector<PendingWrite> pending(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        if (!files[i].Bytes)
            continue;
        Result<PendingWrite> written = writeTemporary(plans[i].Target, *files[i].Bytes);
        if (!written) {
            for (PendingWrite& other : pending)
                other.discard();
            return fail(i, written.error());
        }
        pending[i] = std::move(*written);
    }
    // Then the replacements and deletions; one that fails puts back the
    // ones done before it.
    for (size_t i = 0; i < files.size(); ++i) {
        Result<void> done;
        if (files[i].Bytes)
            done = commit(pending[i]);
        else if (plans[i].Existed && !DeleteFileW(w(plans[i].Target)))
            done = lastFailure();
        if (done)
            continue;
        for (size_t k = i + 1; k < files.size(); ++k)
            pending[k].discard();
        for (size_t k = 0; k < i; ++k)
            putBack(plans[k]);
        return fail(i, done.error());
    }
    return {};
}

Result<void> MayReplaceFile(std::u16string_view path) {
    Result<std::u16string> target = planWrite(path);
    if (!target)
        return target.error();
    return mayDelete(*target);
}

namespace {

// The system's kind of an open handle: a disk file, a console or other
// device of characters, a pipe.
bool isStreamHandle(HANDLE handle) {
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

Result<void> writeToHandle(HANDLE handle, std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const DWORD want =
            static_cast<DWORD>(std::min<size_t>(bytes.size() - done, DWORD{1} << 30));
        DWORD put = 0;
        if (!WriteFile(handle, bytes.data() + done, want, &put, nullptr))
            return lastFailure();
        if (put == 0)
            return failure(ERROR_WRITE_FAULT);
        done += put;
    }
    return {};
}

// The console's own names: the console itself, and its output buffer.
bool namesTheConsole(std::u16string_view path) {
    const std::u16string full = fullPathName(std::u16string(path));
    const std::u16string upper = UpperCase(full);
    return upper == u"\\\\.\\CON" || upper == u"\\\\.\\CONOUT$";
}

} // namespace

bool IsStreamOutput(std::u16string_view path) {
    // Windows names no open handle by a path; a device (the console, NUL,
    // a port) or a pipe is what is written in place.
    return isDevicePath(std::u16string(path));
}

Result<void> WriteStream(std::u16string_view path, std::string_view bytes) {
    const std::u16string p(path);
    if (!isDevicePath(p))
        return failure(ERROR_NOT_SUPPORTED);
    // A pipe without a server fails at once (it is never waited for); a
    // console or device is opened as it stands.
    Handle stream(CreateFileW(w(p), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!stream)
        return lastFailure();
    if (!isStreamHandle(stream.get()))
        return failure(ERROR_NOT_SUPPORTED);
    return writeToHandle(stream.get(), bytes);
}

bool IsStandardOutput(std::u16string_view path) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        return false;
    const std::u16string p(path);
    switch (GetFileType(out)) {
    case FILE_TYPE_CHAR: {
        DWORD mode = 0;
        return GetConsoleMode(out, &mode) && namesTheConsole(p);
    }
    case FILE_TYPE_DISK: {
        if (isDevicePath(p))
            return false;
        Handle named(CreateFileW(w(p), 0, kShareAll, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION a, b;
        return named && GetFileInformationByHandle(named.get(), &a) &&
               GetFileInformationByHandle(out, &b) &&
               a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
               a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
    }
    default:
        // An anonymous pipe has no name a path could give.
        return false;
    }
}

Result<void> WriteStandardOutput(std::string_view bytes) {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE)
        return failure(ERROR_INVALID_HANDLE);
    return writeToHandle(out, bytes);
}

std::vector<std::u16string> FindFiles(std::u16string_view folder, std::u16string_view pattern) {
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found;
    const std::u16string query = joinName(std::u16string(folder), pattern);
    HANDLE search = FindFirstFileW(w(query), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::u16string name = u16(found.cFileName, wcslen(found.cFileName));
        if (name != u"." && name != u"..")
            names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

} // namespace tarvel
