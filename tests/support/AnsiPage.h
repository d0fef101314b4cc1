// Fixes the ANSI code page while it lives and gives the system's back
// afterwards, so tests do not depend on the machine's locale.
#pragma once

#include "platform/CodePage.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarvel::test {

class AnsiPage {
  public:
    explicit AnsiPage(unsigned page) {
        EXPECT_TRUE(UseAnsiCodePage(page)) << "code page " << page << " is not offered";
    }
    ~AnsiPage() { UseAnsiCodePage(std::nullopt); }
    AnsiPage(const AnsiPage&) = delete;
    AnsiPage& operator=(const AnsiPage&) = delete;
};

} // namespace tarvel::test
