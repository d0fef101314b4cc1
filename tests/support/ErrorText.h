// What the tests compare error texts with.
#pragma once

#include "platform/Error.h"
#include "platform/Unicode.h"

#include <cstring>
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

// The system's text for an errno, as the error texts quote it.
inline std::u16string strerror16(int err) {
    return U16(std::strerror(err));
}

} // namespace tarvel::test
