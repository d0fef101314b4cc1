// What the tests compare error texts with.
#pragma once

#include "platform/Error.h"
#include "platform/FileSystem.h"
#include "platform/Unicode.h"
#include "platform/WindowsError.h"

#include <string>

namespace tarvel::test {

// The message of the Exception `f` raises, or a marker when it raises none.
template <typename F> std::u16string messageOf(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.message();
    }
    return u"<no error>";
}

// The system's text for an errno, as the error texts quote it: on Windows
// the system's text for the error code that stands for it.
inline std::u16string strerror16(int err) {
    return SystemErrorMessage(err);
}

// The system's text for a failure that is `err` on Linux and the error code
// `windowsCode` on Windows, where the two systems tell causes apart
// differently (a missing folder is "path not found" there).
inline std::u16string reasonOf([[maybe_unused]] int err, [[maybe_unused]] unsigned windowsCode) {
#ifdef _WIN32
    return WindowsErrorMessage(windowsCode);
#else
    return SystemErrorMessage(err);
#endif
}

// Windows error codes the tests expect.
inline constexpr unsigned kWinFileNotFound = 2, kWinPathNotFound = 3, kWinAccessDenied = 5,
                          kWinSharingViolation = 32, kWinDiskFull = 112, kWinFilenameTooLong = 206;

} // namespace tarvel::test
