// The system ANSI code page (GetACP) and conversion to and from it, with
// Windows' own tables: no best-fit mapping, '?' for what the page cannot hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

constexpr unsigned kCodePageUtf8 = 65001;

// The system's ANSI code page, unless UseAnsiCodePage chose another. On
// Windows the system's own; the Linux stand-in takes the page of the user's
// locale (LC_ALL, LC_CTYPE, LANG), or the number in TARVEL_ACP when set.
unsigned GetACP();

// From now on GetACP answers `codePage` (the command line's --codepage);
// nullopt gives the system's page back. False, with nothing changed, for a
// page this build has no conversion for.
bool UseAnsiCodePage(std::optional<unsigned> codePage);

// Never fails: every byte of the single-byte pages maps to a unit.
std::u16string AnsiToUtf16(std::string_view bytes, unsigned codePage);

// Each unit the page cannot hold becomes '?' (a pair outside the BMP "??").
std::string Utf16ToAnsi(std::u16string_view text, unsigned codePage);

} // namespace tarvel
