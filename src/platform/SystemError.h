// A failure the system reported: its POSIX errno, the Windows error code it
// stands for (for the texts chosen by code) and the system's message (for the
// %s of the error texts).
#pragma once

#include <string>

namespace tarvel {

struct SystemError {
    int Errno = 0;
    int WindowsCode = 0;
    std::u16string Message;

    static SystemError FromErrno(int err);
};

} // namespace tarvel
