// Files and folders, with the behaviour the tool expects of a Windows file
// system: existence tests follow links; names resolve without regard to
// letter case when exactly one entry matches; a file the user may not write
// cannot be deleted or replaced; whole-file writes are atomic and go through
// links; only regular files are read or replaced, never waited on.
#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// Windows error codes that the callers tell apart.
enum : int {
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorAlreadyExists = 183,
};

// The Windows error code that stands for a POSIX errno.
int WindowsErrorFromErrno(int err);

// The system's message for a POSIX errno, as the %s of error texts.
std::u16string SystemErrorMessage(int err);

// Where the last component does not exist as written but exactly one entry
// of its folder matches it without regard to case, the path of that entry;
// otherwise the path unchanged.
std::u16string ResolvePathCase(std::u16string_view path);

bool FileExists(std::u16string_view path);      // an existing entry that is not a folder
bool DirectoryExists(std::u16string_view path); // an existing folder

// What a path names, links followed: nothing, a regular file, a folder, or
// something else (a pipe, a device, a socket) that the tool never reads or
// replaces.
enum class EntryKind { Missing, File, Folder, Other };
EntryKind EntryKindOf(std::u16string_view path);

// The path made absolute against the current folder, "." and ".."
// resolved, for messages that name a file and for names given on the
// command line; the path unchanged when the system cannot say.
std::u16string FullPath(std::u16string_view path);

// A new, empty folder of this process's own under the system's temporary
// folder.
Result<std::u16string> MakeTemporaryFolder();

// Each operation gives nothing or the system's error (see Result).

// Creates one level. A missing parent is kErrorPathNotFound, as on Windows.
Result<void> CreateDir(std::u16string_view path);

// Deletes a file or a link (not its target); a folder, pipe, device or
// socket is refused.
Result<void> DeleteFile(std::u16string_view path);
Result<void> CopyFile(std::u16string_view from, std::u16string_view to, bool failIfExists);
Result<void> MoveFile(std::u16string_view from, std::u16string_view to);

// More than any file the tool reads whole (projects, INI and language files,
// update.txt, the registry store) comes near; it bounds a file that grows
// without end.
inline constexpr size_t kWholeFileLimit = size_t{1} << 28;

// The whole of a regular file, links followed. Anything else fails without
// waiting on it: a folder with EISDIR, a named pipe, device or socket with
// ENXIO; more than `limit` bytes give EFBIG, a file already larger before any
// of it is read.
Result<std::string> ReadWholeFile(std::u16string_view path, size_t limit = kWholeFileLimit);

// The first `count` bytes of a regular file (fewer when it is shorter).
Result<std::string> ReadFileStart(std::u16string_view path, size_t count);

// The entry that a chain of links at the path's last component ends at; the
// path itself when it is no link.
std::u16string ResolveLinks(std::u16string_view path);

// Replaces the file atomically: a temporary file in the same folder, fsync,
// rename. A link is followed and its target replaced, so the link stays. A
// folder, pipe, device or socket is never replaced. On failure the old file
// is untouched.
Result<void> WriteWholeFile(std::u16string_view path, std::string_view bytes);

// The names of the entries of `folder` matching `pattern` ('*' and '?',
// without regard to case), folders and hidden entries included, in the order
// the system returns them.
std::vector<std::u16string> FindFiles(std::u16string_view folder, std::u16string_view pattern);

} // namespace tarvel
