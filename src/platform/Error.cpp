/*
 * Joins an Error's message and system reason into display text, which each Exception computes once
 * when it is built.
 */
#include "platform/Error.h"

#include "platform/Unicode.h"

namespace tarvel {

std::u16string Error::Text() const {
    if (!Reason || Reason->Message.empty())
        return Message;
    return Message + u" " + Reason->Message;
}

Exception::Exception(std::u16string message) : Exception(Error{std::move(message), std::nullopt}) {}

// Relies on the declaration order Value, Shown, Utf8: each member is built from the one before it.
Exception::Exception(Error error)
    : Value(std::move(error)), Shown(Value.Text()), Utf8(Utf16ToUtf8(Shown)) {}

} // namespace tarvel
