/*
 * Tests PrepareProjectFolder, which settles where projects live under the roaming folder. It makes
 * an App subfolder inside "Tarvel Updater" and, only when it creates App, moves older project
 * files into it. Failures are raised as EInOutError carrying a code and a text. The fixture points
 * the roaming folder at a TempDir and gives the base back full owner permissions in TearDown, so a
 * test that made it read-only can still be cleaned up. IoErrorText and GetAppDataFolder are
 * checked for their texts by code and for a missing roaming folder.
 */
#include "store/ProjectFolder.h"

#include "platform/Error.h"
#include "platform/Unicode.h"
#include "support/Permissions.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace tarvel {
namespace {

using test::kSep;
using test::kSep16;
using test::PathExists;
using test::ScopedEnv;
using test::TempDir;

namespace fs = std::filesystem;

// Gives the sorted names of a folder's entries, or an empty list when it cannot be listed; the
// error code keeps a missing folder from throwing.
std::vector<std::string> entriesOf(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(test::NativePath(folder), error))
        names.push_back(Utf16ToUtf8(entry.path().filename().u16string()));
    std::sort(names.begin(), names.end());
    return names;
}

class ProjectFolder : public ::testing::Test {
  protected:
    TempDir Home;
    test::ScopedRoamingFolder Roaming{Home.path()};
    std::string Base = Home.file("Tarvel Updater");

    void TearDown() override {
        std::error_code ignored;
        fs::permissions(test::NativePath(Base), fs::perms::owner_all, ignored);
    }
};

// Entries named .ini or .txt move to App, including a hidden one and a folder named notes.txt.
// Uninstall.ini and uninstall_2.ini stay behind, while MyUninstall.ini moves, and keep.dat stays
// too.
TEST_F(ProjectFolder, FirstStartMovesOlderProjectsIntoTheAppFolder) {
    for (const char* name : {"Old.ini", "Old.txt", "Uninstall.ini", "uninstall_2.ini",
                             "MyUninstall.ini", "readme.txt", ".hidden.ini", "keep.dat"})
        Home.write(std::string("Tarvel Updater/") + name, name);
    test::MarkHidden(Base + kSep + ".hidden.ini");
    ASSERT_TRUE(fs::create_directory(test::NativePath(Base + kSep + "notes.txt")));

    std::u16string folder;
    PrepareProjectFolder(folder);
    EXPECT_EQ(folder, U16(Base + kSep + "App"));
    EXPECT_EQ(entriesOf(Base + kSep + "App"),
              (std::vector<std::string>{".hidden.ini", "MyUninstall.ini", "Old.ini", "Old.txt",
                                        "notes.txt", "readme.txt"}));
    EXPECT_EQ(entriesOf(Base),
              (std::vector<std::string>{"App", "Uninstall.ini", "keep.dat", "uninstall_2.ini"}));
    // Moved, not copied: the content comes along, and the original is gone from the base listing.
    EXPECT_EQ(test::ReadBytes(Base + kSep + "App" + kSep + "Old.ini"), "Old.ini");
}

// The move happens only when App is created. An App that already exists leaves the base's files
// where they are.
TEST_F(ProjectFolder, ExistingAppFolderMovesNothing) {
    Home.write("Tarvel Updater/App/Kept.ini", "");
    Home.write("Tarvel Updater/Left.ini", "");
    std::u16string folder;
    PrepareProjectFolder(folder);
    EXPECT_EQ(folder, U16(Base + kSep + "App"));
    EXPECT_TRUE(PathExists(Base + kSep + "Left.ini"));
    EXPECT_FALSE(PathExists(Base + kSep + "App" + kSep + "Left.ini"));
}

// With no base folder the error is code 3. The out parameter keeps the base path, because it was
// set before the failure.
TEST_F(ProjectFolder, FolderThatCannotBeMadeRaisesItsCodesText) {
    std::u16string folder;
    try {
        PrepareProjectFolder(folder);
        FAIL() << "the base folder is missing";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.errorCode(), 3);
        EXPECT_EQ(e.message(), u"Invalid filename");
    }
    EXPECT_EQ(folder, U16(Base)) << "the folder stays the base";

#ifdef _WIN32
    GTEST_SKIP() << "a read-only attribute does not keep folders out of a folder on Windows";
#endif
    ASSERT_TRUE(fs::create_directory(test::NativePath(Base)));
    // Read and execute but no write, so making App inside fails with code 5.
    fs::permissions(test::NativePath(Base), fs::perms::owner_read | fs::perms::owner_exec);
    try {
        PrepareProjectFolder(folder);
        FAIL() << "the base folder is read-only";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.errorCode(), 5);
        EXPECT_EQ(e.message(), u"File access denied");
    }
    EXPECT_EQ(folder, U16(Base));
}

// Codes without a text of their own, such as 183 and 0, fall back to "I/O error" followed by the
// number.
TEST_F(ProjectFolder, IoErrorTextsByCode) {
    const std::pair<int, const char16_t*> cases[] = {
        {2, u"File not found"},     {3, u"Invalid filename"}, {4, u"Too many open files"},
        {5, u"File access denied"}, {183, u"I/O error 183"},  {0, u"I/O error 0"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(IoErrorText(code), text) << code;
}

// With both variables empty the roaming folder is empty, so the base becomes "/Tarvel Updater" at
// the root, which cannot be made there. The skip covers a machine where that folder already
// exists.
TEST_F(ProjectFolder, WithoutAppDataTheFolderStartsAtTheRoot) {
#ifdef _WIN32
    GTEST_SKIP() << "the shell always has a roaming folder to give on Windows";
#endif
    ScopedEnv noConfig("XDG_CONFIG_HOME", "");
    ScopedEnv noHome("HOME", "");
    EXPECT_EQ(GetAppDataFolder(), u"");
    if (PathExists("/Tarvel Updater"))
        GTEST_SKIP() << "this machine has the folder at its root";
    std::u16string folder;
    EXPECT_THROW(PrepareProjectFolder(folder), EInOutError);
    EXPECT_EQ(folder, u"/Tarvel Updater");
}

} // namespace
} // namespace tarvel
