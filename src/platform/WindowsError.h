// Errors of the Win32 implementations: a Windows error code with the
// system's own text for it (FormatMessageW), and the POSIX errno that the
// callers tell apart (ENOENT, EFBIG, ...). Used by the *_Win32.cpp files
// only; it names no Windows type, so <windows.h> stays out of headers.
#pragma once

#include "platform/SystemError.h"

#include <string>

namespace tarvel {

// The system's text for a Windows error code, without the line break that
// ends it; "Error <code>" when the system has none.
std::u16string WindowsErrorMessage(unsigned long code);

// The error with that code, its text and the errno that stands for it.
SystemError SystemErrorFromWindows(unsigned long code);

// SystemErrorFromWindows of the thread's last error (GetLastError).
SystemError LastSystemError();

} // namespace tarvel
