/*
 * Builds a SystemError from an errno with its Windows code and message.
 */
#include "platform/SystemError.h"

#include "platform/FileSystem.h"

namespace tarvel {

SystemError SystemError::FromErrno(int err) {
    return {err, WindowsErrorFromErrno(err), SystemErrorMessage(err)};
}

} // namespace tarvel
