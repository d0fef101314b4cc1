// TarvelConfig.exe started as a program by a user the installation has not
// seen: it makes the user's own tool folder, as an installation provides it,
// and the projects' folder in it, with no error to show.
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tarvel::test {
namespace {

TEST(ProgramStart, AFirstStartMakesTheUsersToolFolder) {
    TempDir roaming;
    ScopedRoamingFolder user(roaming.path());
    ScopedEnv quit("TARVEL_QUIT_AFTER_SHOW", "1");
    const ProgramRun run = RunProgram(TARVEL_WINDOW_PROGRAM, {}, 60);
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Err, "") << "no error box";
    EXPECT_TRUE(
        std::filesystem::is_directory(NativePath(roaming.file("Tarvel Updater" + kSep + "App"))));
}

// Without a roaming folder the tool's folder cannot be made: start-up says
// so in its error box, as before, and the window still opens.
TEST(ProgramStart, AMissingRoamingFolderIsReportedAtStartUp) {
    TempDir parent;
    const std::string missing = parent.file("gone");
    ScopedRoamingFolder user(missing);
    ScopedEnv quit("TARVEL_QUIT_AFTER_SHOW", "1");
    const ProgramRun run = RunProgram(TARVEL_WINDOW_PROGRAM, {}, 60);
    EXPECT_EQ(run.Status, 0);
    EXPECT_NE(run.Err.find("Invalid filename"), std::string::npos) << run.Err;
    EXPECT_FALSE(PathExists(missing));
}

} // namespace
} // namespace tarvel::test
