#include "platform/CodePage.h"

#include "platform/Error.h"
#include "platform/Unicode.h"
#include "platform/WindowsError.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <stdexcept>
#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

namespace {

// The pages the Linux build has tables for: --codepage offers the same
// choice on both systems, and every one of them takes WC_NO_BEST_FIT_CHARS.
constexpr unsigned kOfferedPages[] = {874,  932,  936,  949,  950,  1250, 1251,
                                      1252, 1253, 1254, 1255, 1256, 1257, 1258};

std::atomic<unsigned> chosenPage{0};

// The conversion functions count in int; the tool's texts are far below,
// being bounded by what it reads whole.
int checkedLength(size_t size) {
    if (size > INT_MAX / 4)
        throw std::length_error("text too long to convert");
    return static_cast<int>(size);
}

// The system turned down a conversion it should never refuse (a page it
// has lost, say): an error rather than text silently dropped.
[[noreturn]] void conversionFailed(unsigned codePage) {
    const std::string number = std::to_string(codePage);
    throw Exception(u"Cannot convert text in code page " +
                    std::u16string(number.begin(), number.end()) + u". " +
                    LastSystemError().Message);
}

} // namespace

bool IsSupportedCodePage(unsigned codePage) {
    const bool offered = codePage == kCodePageUtf8 ||
                         std::find(std::begin(kOfferedPages), std::end(kOfferedPages), codePage) !=
                             std::end(kOfferedPages);
    return offered && IsValidCodePage(codePage);
}

void SetACP(unsigned codePage) {
    chosenPage = codePage;
}

const char* CodePageVariable() {
    return nullptr;
}

std::u16string CodePageVariableProblem() {
    // TARVEL_ACP stands in for the system's page on Linux only.
    return {};
}

unsigned GetACP() {
    if (const unsigned chosen = chosenPage)
        return chosen;
    return ::GetACP();
}

std::u16string AnsiToUtf16(std::string_view bytes, unsigned codePage) {
    if (bytes.empty())
        return {};
    const int size = checkedLength(bytes.size());
    // Without MB_ERR_INVALID_CHARS nothing fails: a byte the page does not
    // define becomes the page's default unit, ill-formed UTF-8 U+FFFD.
    const int units = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    if (units <= 0)
        conversionFailed(codePage);
    std::u16string out(static_cast<size_t>(units), u'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()),
                        units);
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, unsigned codePage) {
    if (text.empty())
        return {};
    const int size = checkedLength(text.size());
    const auto* units = reinterpret_cast<const wchar_t*>(text.data());
    // No best fit: a character the page lacks is '?', never a look-alike.
    // UTF-8 takes no flags and writes U+FFFD for an unpaired surrogate.
    const DWORD flags = codePage == kCodePageUtf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* defaultChar = codePage == kCodePageUtf8 ? nullptr : "?";
    const int bytes =
        WideCharToMultiByte(codePage, flags, units, size, nullptr, 0, defaultChar, nullptr);
    if (bytes <= 0)
        conversionFailed(codePage);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(codePage, flags, units, size, out.data(), bytes, defaultChar, nullptr);
    return out;
}

} // namespace tarvel
