// Cases whose behaviour exists on one system only: elsewhere they are
// reported as skipped, with the reason.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define TARVEL_SKIP_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#define TARVEL_SKIP_UNLESS_WINDOWS(reason) static_cast<void>(0)
#else
#define TARVEL_SKIP_ON_WINDOWS(reason) static_cast<void>(0)
#define TARVEL_SKIP_UNLESS_WINDOWS(reason) GTEST_SKIP() << (reason)
#endif

// Ends a test where Wine's answer differs from what Windows documents.
#define TARVEL_SKIP_UNDER_WINE(reason)                                                             \
    do {                                                                                           \
        if (::tarvel::test::RunningUnderWine())                                                    \
            GTEST_SKIP() << "Wine differs from Windows here: " << (reason);                        \
    } while (false)

namespace tarvel::test {

// Whether the tests run under Wine rather than on Windows itself.
bool RunningUnderWine();

// The reasons given most.
inline constexpr const char* kNoStoreFile =
    "the registry itself stands on Windows where Linux keeps its store file";
inline constexpr const char* kNoReadOnlyFolders =
    "a read-only attribute does not keep files out of a folder on Windows";
inline constexpr const char* kNoPipesInFolders =
    "Windows keeps named pipes in \\\\.\\pipe\\, never in a folder";
inline constexpr const char* kNoLoneSurrogateNames =
    "a name is UTF-8 on the Unix side, which holds no lone surrogate";
inline constexpr const char* kNoLinks =
    "no symbolic links here: mingw's std::filesystem cannot make them, and Wine 8's "
    "CreateSymbolicLinkW says it did and makes none";

} // namespace tarvel::test
