// Errors raised by the platform layer and the layers above it, up to the
// front ends, which alone turn them into a message box or an exit status.
// One value travels: what failed, naming the file, and the system's reason
// where the system gave one. The text the user sees joins the two; `what()`
// gives it in UTF-8 for logs and tests.
#pragma once

#include "platform/SystemError.h"

#include <exception>
#include <optional>
#include <string>

namespace tarvel {

struct Error {
    // What could not be done, with the file it concerns.
    std::u16string Message;
    // Why, as the system said it; nothing where no system call failed.
    std::optional<SystemError> Reason;

    // The message, then the system's reason after a blank.
    std::u16string Text() const;
};

class Exception : public std::exception {
  public:
    explicit Exception(std::u16string message);
    explicit Exception(Error error);

    const Error& error() const noexcept { return Value; }
    // The text the user sees.
    const std::u16string& message() const noexcept { return Shown; }
    const char* what() const noexcept override { return Utf8.c_str(); }

  private:
    Error Value;
    std::u16string Shown;
    std::string Utf8;
};

// An I/O error that carries the Windows error code it stands for, so that the
// texts chosen by code ("File access denied", ...) can be given.
class EInOutError : public Exception {
  public:
    EInOutError(std::u16string message, int errorCode)
        : Exception(std::move(message)), ErrorCode(errorCode) {}

    int errorCode() const noexcept { return ErrorCode; }

  private:
    int ErrorCode;
};

} // namespace tarvel
