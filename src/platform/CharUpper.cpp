/*
 * Builds whole-string upper-casing and case-blind comparison on UpperCaseUnit, one UTF-16 unit at
 * a time; comparison skips the mapping where units already match.
 */
#include "platform/CharUpper.h"

namespace tarvel {

std::u16string UpperCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        c = UpperCaseUnit(c);
    return out;
}

bool SameTextIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && UpperCaseUnit(a[i]) != UpperCaseUnit(b[i]))
            return false;
    return true;
}

} // namespace tarvel
