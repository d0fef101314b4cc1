#include "platform/CharUpper.h"

#include <array>
#include <memory>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

namespace {

using UpperTable = std::array<char16_t, 0x10000>;

// CharUpperBuffW's answer for every unit, asked once: a call per unit would
// cost more than the lookups it serves. The surrogates are left out and stay
// as they are, as Windows leaves them; asked about a pair, Wine would
// upper-case the character it makes.
std::unique_ptr<UpperTable> askSystem() {
    auto table = std::make_unique<UpperTable>();
    std::array<wchar_t, 0x10000> units;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        units[unit] = static_cast<wchar_t>(unit);
        (*table)[unit] = static_cast<char16_t>(unit);
    }
    CharUpperBuffW(units.data(), 0xD800);
    CharUpperBuffW(units.data() + 0xE000, 0x10000 - 0xE000);
    for (unsigned unit = 0; unit < 0x10000; ++unit)
        if (unit < 0xD800 || unit >= 0xE000)
            (*table)[unit] = static_cast<char16_t>(units[unit]);
    return table;
}

} // namespace

char16_t UpperCaseUnit(char16_t unit) {
    static const std::unique_ptr<UpperTable> table = askSystem();
    return (*table)[unit];
}

} // namespace tarvel
