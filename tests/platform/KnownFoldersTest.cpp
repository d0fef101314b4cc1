/*
 * Checks the folder lookups against what the system itself reports. The program's own folder is
 * compared with the module path on Windows or the /proc link elsewhere. The roaming settings
 * folder is compared with the shell's redirection on Windows, or with the XDG_CONFIG_HOME and HOME
 * variables elsewhere. Environment changes are scoped to each case, so each lookup sees only the
 * variables set for it.
 */
#include "platform/KnownFolders.h"

#include "platform/Unicode.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace tarvel {
namespace {

// The running program's own path, as the system gives it.
std::string selfPath() {
#ifdef _WIN32
    wchar_t buffer[4096];
    const DWORD length = GetModuleFileNameW(nullptr, buffer, 4096);
    return Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(buffer), length));
#else
    char buffer[4096];
    // readlink writes no terminating NUL, so the returned length bounds the string; a failure (-1)
    // or a zero length gives an empty path, which the test then rejects.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
#endif
}

TEST(KnownFolders, AppFolderIsTheRunningProgramsFolderWithSeparator) {
    const std::string self = selfPath();
    ASSERT_FALSE(self.empty());
    // The expected folder runs through the last separator inclusive, e.g. "/opt/x/app" gives
    // "/opt/x/"; with no separator at all, npos + 1 wraps to 0 and the expected text would be
    // empty.
    EXPECT_EQ(Utf16ToUtf8(AppFolder()), self.substr(0, self.rfind(test::kSep[0]) + 1));
}

#ifdef _WIN32
// The shell's own setting decides, whatever the environment says.
TEST(KnownFolders, RoamingFolderIsTheShells) {
    // The variable is set to a path the result must not follow, so only the shell's setting can
    // produce the expected folder.
    test::ScopedEnv noXdg("XDG_CONFIG_HOME", "C:\\elsewhere");
    test::TempDir roaming;
    {
        test::ScopedRoamingFolder redirected(roaming.path());
        EXPECT_EQ(RoamingAppDataFolder(), roaming.path16());
    }
    const std::u16string usual = RoamingAppDataFolder();
    EXPECT_TRUE(usual.ends_with(u"\\AppData\\Roaming")) << Utf16ToUtf8(usual);
}
#else
TEST(KnownFolders, RoamingFolderFollowsXdgThenHome) {
    struct Case {
        const char* Xdg;
        const char* Home;
        std::u16string Expected;
    };
    // An empty variable counts as unset: an empty XDG_CONFIG_HOME falls back to HOME plus
    // "/.config", and with no usable HOME the result is empty.
    const Case cases[] = {
        {"/cfg", "/home/u", u"/cfg"},
        {"", "/home/u", u"/home/u/.config"},
        {nullptr, "/home/u", u"/home/u/.config"},
        {nullptr, nullptr, u""},
        {"", "", u""},
    };
    for (const Case& c : cases) {
        test::ScopedEnv xdg("XDG_CONFIG_HOME", c.Xdg);
        test::ScopedEnv home("HOME", c.Home);
        EXPECT_EQ(RoamingAppDataFolder(), c.Expected)
            << (c.Xdg ? c.Xdg : "(unset)") << " " << (c.Home ? c.Home : "(unset)");
    }
}
#endif

} // namespace
} // namespace tarvel
