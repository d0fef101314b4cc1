// Fixes the ANSI code page while it lives and gives the system's back
// afterwards, so tests do not depend on the machine's locale.
#pragma once

#include "platform/CodePage.h"

#include <gtest/gtest.h>

namespace tarvel::test {

// The variable by which the tests choose the ANSI code page of the programs
// they start: the Linux stand-in's own, TARVEL_ACP; on Windows, where the
// system's page is the system's, the command line's TARVEL_CODEPAGE.
#ifdef _WIN32
inline constexpr const char* kCodePageVariable = "TARVEL_CODEPAGE";
#else
inline constexpr const char* kCodePageVariable = "TARVEL_ACP";
#endif

class AnsiPage {
  public:
    explicit AnsiPage(unsigned page) {
        EXPECT_TRUE(IsSupportedCodePage(page)) << "code page " << page << " is not offered";
        SetACP(page);
    }
    ~AnsiPage() { SetACP(0); }
    AnsiPage(const AnsiPage&) = delete;
    AnsiPage& operator=(const AnsiPage&) = delete;
};

} // namespace tarvel::test
