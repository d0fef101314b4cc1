/*
 * Turns a Windows error code into a SystemError. The code is mapped to the POSIX errno that
 * callers compare against, and the text comes from FormatMessageW with the system as its source.
 * LastSystemError reads GetLastError, so it must run before any other call that can change the
 * thread's last error.
 */
#include "platform/WindowsError.h"

#include <cerrno>
#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

namespace {

// The errno a caller may test for; the code itself decides everything else.
int errnoOf(DWORD code) {
    // Only the listed codes get a specific errno, and every other nonzero code becomes EIO. So
    // ERROR_BAD_NET_NAME yields ENOENT, while a code absent from the list, such as
    // ERROR_INVALID_HANDLE, yields EIO.
    switch (code) {
    case ERROR_SUCCESS:
        return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_TOO_LARGE:
        return EFBIG;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_SUPPORTED:
        return ENXIO;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
        return EINVAL;
    default:
        return EIO;
    }
}

} // namespace

std::u16string WindowsErrorMessage(unsigned long code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the buffer argument, hence the cast of &text. IGNORE_INSERTS leaves placeholders
    // such as %1 as they are instead of reading arguments that are not passed.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A zero length means the system has no text for the code. The code's decimal digits are
    // ASCII, so they widen character by character into "Error 1234".
    if (length == 0 || !text) {
        const std::string number = std::to_string(code);
        return u"Error " + std::u16string(number.begin(), number.end());
    }
    // wchar_t is 16 bits on Windows, so the buffer reads as char16_t. The system-allocated buffer
    // must be freed with LocalFree once copied.
    std::u16string message(reinterpret_cast<const char16_t*>(text), length);
    LocalFree(text);
    // The system's text ends in a line break; trailing CR, LF and spaces are trimmed so the
    // message can sit inside a longer sentence.
    while (!message.empty() &&
           (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' '))
        message.pop_back();
    return message;
}

SystemError SystemErrorFromWindows(unsigned long code) {
    return {errnoOf(code), static_cast<int>(code), WindowsErrorMessage(code)};
}

SystemError LastSystemError() {
    return SystemErrorFromWindows(GetLastError());
}

} // namespace tarvel
