#include "platform/EntryKind.h"

#include "platform/FileSystem.h"
#include "platform/WindowsError.h"

#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

namespace {

// The errors that say nothing is there: the entry, or a folder above it.
bool meansMissing(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DIRECTORY: // a file where a folder of the path should be
        return true;
    default:
        return false;
    }
}

// A name longer than any a Windows file system keeps (255 units): the
// system would say only that it is not found.
bool hasOverlongName(std::u16string_view path) {
    constexpr size_t kLongestName = 255;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos)
            end = path.size();
        if (end - start > kLongestName)
            return true;
        start = end + 1;
    }
    return false;
}

EntryKind kindOf(DWORD attributes) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EntryKind::Folder;
    return (attributes & FILE_ATTRIBUTE_DEVICE) ? EntryKind::Other : EntryKind::File;
}

} // namespace

Result<EntryKind> KindOfEntry(std::u16string_view path) {
    if (path.empty())
        return EntryKind::Missing;
    const std::u16string p(path);
    // A device or pipe is never opened to be looked at: asking a pipe
    // would connect to it.
    if (IsStreamOutput(p))
        return EntryKind::Other;
    if (hasOverlongName(p))
        return SystemErrorFromWindows(ERROR_FILENAME_EXCED_RANGE);
    const auto* name = reinterpret_cast<const wchar_t*>(p.c_str());
    const DWORD attributes = GetFileAttributesW(name);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (meansMissing(error))
            return EntryKind::Missing;
        return SystemErrorFromWindows(error);
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0)
        return kindOf(attributes);
    // A link: what it leads to.
    HANDLE target = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (meansMissing(error))
            return EntryKind::Missing;
        return SystemErrorFromWindows(error);
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(target, &info);
    const SystemError error = known ? SystemError{} : LastSystemError();
    CloseHandle(target);
    if (!known)
        return error;
    return kindOf(info.dwFileAttributes);
}

} // namespace tarvel
