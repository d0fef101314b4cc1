// The system ANSI code page (GetACP) and conversion to and from it, with
// Windows' own tables: no best-fit mapping, '?' for what the page cannot hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

constexpr unsigned kCodePageUtf8 = 65001;

// The ANSI code page: the one set with SetACP, else the system's. On Windows
// that is the system's own; the Linux stand-in takes the number in
// TARVEL_ACP when that names a supported page, else the page of the user's
// locale (LC_ALL, LC_CTYPE, LANG).
unsigned GetACP();

// Whether the tool converts a code page (65001 is UTF-8): the same pages on
// both systems, from its own tables on Linux and from the system's on
// Windows.
bool IsSupportedCodePage(unsigned codePage);

// The code page a text names: decimal digits only, a page the tool has.
std::optional<unsigned> ParseCodePage(std::string_view text);

// Makes `codePage` (a supported one) the ANSI code page for the rest of the
// process, whatever the environment says; 0 gives the choice back to it.
void SetACP(unsigned codePage);

// The environment variable by which the Linux stand-in's page is chosen,
// "TARVEL_ACP"; nullptr on Windows, where the system's page is the system's.
const char* CodePageVariable();

// Why TARVEL_ACP is not followed: it is set but names no supported code
// page. Empty when it is unset or valid, and on Windows, where the system's
// page stands in for nothing.
std::u16string CodePageVariableProblem();

// Never fails: every byte of the single-byte pages maps to a unit.
std::u16string AnsiToUtf16(std::string_view bytes, unsigned codePage);

// Each unit the page cannot hold becomes '?' (a pair outside the BMP "??").
std::string Utf16ToAnsi(std::u16string_view text, unsigned codePage);

} // namespace tarvel
