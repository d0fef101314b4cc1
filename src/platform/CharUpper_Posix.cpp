#include "platform/CharUpper.h"

namespace tarvel {

namespace {
#include "platform/UpperTable.inc"
} // namespace

char16_t UpperCaseUnit(char16_t unit) {
    // Two loads and an add: this runs for every character of every INI key
    // that is hashed or compared.
    return static_cast<char16_t>(unit + kUpperBlocks[kUpperBlockIndex[unit >> 8]][unit & 0xFF]);
}

} // namespace tarvel
