// Files and folders, with the behaviour the tool expects of a Windows file
// system: existence tests follow links; names resolve without regard to
// letter case when exactly one entry matches; a file the user may not write
// cannot be deleted or replaced; whole-file writes are atomic and go through
// links; only regular files are read or replaced, never waited on. Names
// are the system's bytes: one that is not UTF-8 comes and goes with its
// bytes kept (FileNameFromBytes).
#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <optional>
#include <span>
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
// otherwise the path unchanged. On Windows, whose file systems ignore case,
// the last component as its folder spells it.
std::u16string ResolvePathCase(std::u16string_view path);

bool FileExists(std::u16string_view path);      // an existing entry that is not a folder
bool DirectoryExists(std::u16string_view path); // an existing folder

// The path made absolute against the current folder, for messages that name
// a file and for names given on the command line; the path unchanged when
// the system cannot say. Windows resolves "." and ".." in the text, as its
// own functions do; Linux keeps them, since ".." after a link is not the
// folder the text shows.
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
// folder, pipe, device or socket is never replaced, nor the file that an
// open descriptor's link in /proc names (/dev/stdout): ENXIO. On failure the
// old file is untouched. A temporary file that a killed writer left in the
// folder goes.
Result<void> WriteWholeFile(std::u16string_view path, std::string_view bytes);

struct FileReplacement {
    std::u16string Path;
    std::optional<std::string> Bytes; // nothing: the file is deleted when it exists
};

// Replaces several files together, each as WriteWholeFile does (a deletion
// as DeleteFile does): every check first, then every new content into its
// temporary file, and only then the renames and deletions. A failure before
// the renames leaves every file as it was; one during them puts back the
// files already changed. `failed` gets the index of the file at fault.
Result<void> ReplaceFiles(std::span<const FileReplacement> files, size_t* failed = nullptr);

// Whether WriteWholeFile may replace the file, by the same checks (a regular
// file the user may write, in a folder they may write), writing nothing.
Result<void> MayReplaceFile(std::u16string_view path);

// An output that is written in place rather than replaced: a descriptor of
// this process named through /proc (/dev/stdout, /dev/fd/N), a terminal or
// another device of characters, a named pipe.
bool IsStreamOutput(std::u16string_view path);

// Writes the bytes to such an output: to the descriptor itself, at its
// offset and in its append mode; to a terminal, device or pipe opened
// without waiting (a pipe nothing reads from fails with ENXIO). Anything
// else fails.
Result<void> WriteStream(std::u16string_view path, std::string_view bytes);

// Whether the path leads where this process's standard output goes (the
// same file, pipe or terminal), so that nothing else is written there.
bool IsStandardOutput(std::u16string_view path);

// Writes the bytes to this process's standard output.
Result<void> WriteStandardOutput(std::string_view bytes);

// The names of the entries of `folder` matching `pattern` ('*' and '?',
// without regard to case), folders and hidden entries included, in the order
// the system returns them.
std::vector<std::u16string> FindFiles(std::u16string_view folder, std::u16string_view pattern);

} // namespace tarvel
