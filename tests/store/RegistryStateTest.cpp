/*
 * Tests how the remembered project name, window placement and project list are kept in a per-user
 * registry key across starts. LoadRegistryState reads the name, then the placement, then lists the
 * project folder; when no project exists it imports the key's older settings values as a legacy
 * product. SaveRegistryState writes the name and placement at closing. Each test runs against a
 * scoped registry rooted in a temporary home, and scripted dialogs record any message shown. The
 * cases cover missing, partial and mistyped values, line breaks in imported text, an unreadable
 * store file, a failed write, and (off Windows) whether another process sees a closing as one
 * change.
 */
#include "store/RegistryState.h"

#include "core/Captions.h"
#include "platform/Error.h"
#include "platform/Registry.h"
#include "platform/Unicode.h"
#include "support/ScriptedDialogs.h"
#include "support/Skip.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tarvel {
namespace {

using test::ScriptedDialogs;
using test::TempDir;

class RegistryState : public ::testing::Test {
  protected:
    TempDir Home;
    // Declared after Home because members are initialised in declaration order, and the scoped
    // registry is rooted in Home's path.
    test::ScopedRegistry Registry{Home.path()};
    // The project folder as UTF-16; SetUp gives it a placeholder file so the folder exists even in
    // tests that write no project.
    std::u16string Folder = U16(Home.file("Projects"));
    ScriptedDialogs Dialogs;
    // The placement every save() writes: not maximized, at 200,150 with size 640x480, the values
    // the first test reads back.
    WindowPlacement Placement{false, 200, 150, 640, 480};

    void SetUp() override { Home.write("Projects/.keep", ""); }
    // Gives the store directory its owner rights back, because one test makes it read-only and the
    // temporary home must still be removable; the error code is ignored for tests that never
    // created it.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(Home.file("Oblenda"), std::filesystem::perms::owner_all,
                                     ignored);
        TakeRegistryNotice();
    }

    // Opens the key and creates it if needed, so a test can seed values before loading.
    TRegistry key() {
        TRegistry registry;
        EXPECT_TRUE(registry.OpenKey(kRegistryKey, true));
        return registry;
    }
    // Opens without creating, so the expectation fails when a save did not leave the key behind.
    TRegistry existingKey() {
        TRegistry registry;
        EXPECT_TRUE(registry.OpenKey(kRegistryKey, false));
        return registry;
    }
    // Expects no failure; tests that expect one call LoadRegistryState directly.
    RegistryStartState load(std::u16string_view currentName = u"") {
        RegistryStartState state = LoadRegistryState(Folder, currentName, Dialogs);
        EXPECT_FALSE(state.Failure);
        return state;
    }
    void save(std::u16string_view name) { SaveRegistryState(name, Placement, Dialogs); }
};

// With no key yet, every optional part of the start state stays empty, even the project list, and
// no dialog is shown.
TEST_F(RegistryState, FirstStartRestoresNothingThenClosingCreatesTheKey) {
    Home.write("Projects/Tool.ini", "");
    const RegistryStartState first = load(u"Tool");
    EXPECT_FALSE(first.Name);
    EXPECT_FALSE(first.Placement);
    EXPECT_FALSE(first.Projects) << "without the key nothing is listed";
    EXPECT_FALSE(first.Legacy);
    EXPECT_TRUE(Dialogs.Requests.empty());

    // The padded name is stored as given, spaces kept.
    save(u" Tool ");
    TRegistry registry = existingKey();
    EXPECT_EQ(registry.ReadString(u"Name"), u" Tool ");
    EXPECT_FALSE(registry.ReadBool(u"Maximized"));
    EXPECT_EQ(registry.ReadInteger(u"Left"), 200);
    EXPECT_EQ(registry.ReadInteger(u"Top"), 150);
    EXPECT_EQ(registry.ReadInteger(u"Width"), 640);
    EXPECT_EQ(registry.ReadInteger(u"Height"), 480);

    const RegistryStartState next = load();
    EXPECT_EQ(next.Name, u" Tool ");
    ASSERT_TRUE(next.Projects);
    EXPECT_EQ(next.Projects->Names, std::vector<std::u16string>{u"Tool"});
    // The project list comes from Tool.ini, but the stored name is matched without trimming, so
    // nothing is selected.
    EXPECT_EQ(next.Projects->Selected, -1) << "' Tool ' is not 'Tool'";
    EXPECT_FALSE(next.Legacy) << "a project exists";
}

TEST_F(RegistryState, ClosingMaximizedKeepsTheEarlierPlacement) {
    // The first save stores the placement at Left 200.
    save(u"");
    Placement.Maximized = true;
    Placement.Left = -5000;
    // A maximized closing sets only the flag; the stored Left stays 200 instead of -5000.
    save(u"");
    TRegistry registry = existingKey();
    EXPECT_TRUE(registry.ReadBool(u"Maximized"));
    EXPECT_EQ(registry.ReadInteger(u"Left"), 200);

    // Even a changed stored Left is not restored once Maximized is true.
    registry.WriteInteger(u"Left", 3000);
    const RegistryStartState state = load();
    ASSERT_TRUE(state.Placement);
    EXPECT_TRUE(state.Placement->Maximized);
    EXPECT_FALSE(state.Placement->Left) << "a maximized start reads no placement";
    EXPECT_FALSE(state.Placement->Width);
}

// Left and Top are restored only together, and so are Width and Height; a missing or mistyped
// member drops its pair's values and nothing more.
TEST_F(RegistryState, EachPlacementPairIsRestoredAsFarAsItGoes) {
    TRegistry registry = key();
    registry.WriteBool(u"Maximized", false);
    registry.WriteInteger(u"Left", -300);
    registry.WriteInteger(u"Width", 700);
    registry.WriteInteger(u"Height", 500);
    RegistryStartState state = load();
    ASSERT_TRUE(state.Placement);
    EXPECT_FALSE(state.Placement->Maximized);
    // Left -300 is read as a valid position, yet Top is missing, so the expected Top is empty.
    EXPECT_EQ(state.Placement->Left, -300) << "a screen left of the primary one";
    EXPECT_FALSE(state.Placement->Top);
    EXPECT_EQ(state.Placement->Width, 700);
    EXPECT_EQ(state.Placement->Height, 500);

    // A text value where a number belongs counts like a missing one, here for Top and for Height.
    registry.WriteString(u"Top", u"not a number");
    registry.WriteInteger(u"Left", 50);
    registry.WriteString(u"Height", u"tall");
    state = load();
    ASSERT_TRUE(state.Placement);
    EXPECT_EQ(state.Placement->Left, 50);
    EXPECT_FALSE(state.Placement->Top);
    EXPECT_EQ(state.Placement->Width, 700);
    EXPECT_FALSE(state.Placement->Height);
    ASSERT_TRUE(state.Projects) << "a broken pair ends nothing else";

    // A text Maximized is a hard failure (see the failure test below), so this calls
    // LoadRegistryState directly instead of load(), which expects none.
    registry.WriteString(u"Maximized", u"yes");
    EXPECT_FALSE(LoadRegistryState(Folder, u"", Dialogs).Placement);
}

// A window rectangle and the top-left corner expected after moving it onto a 1920x1080 primary
// screen.
struct OffScreenCase {
    int Left, Width, Top, Height;
    int ExpectedLeft, ExpectedTop;
};

TEST(OntoPrimaryScreen, WindowOffThePrimaryScreenComesBack) {
    // Right edge 1300+700=2000 passes 1920 and is expected back at Left 10, while 1220+700=1920
    // just fits and stays; vertically 600+500=1100 passes 1080 while 580+500=1080 stays; a window
    // at Left -300 keeps its position.
    const OffScreenCase cases[] = {
        {1300, 700, 100, 500, 10, 100}, {1220, 700, 100, 500, 1220, 100},
        {100, 700, 600, 500, 100, 10},  {100, 700, 580, 500, 100, 580},
        {2000, 700, 2000, 500, 10, 10}, {-300, 700, 100, 500, -300, 100},
    };
    for (const OffScreenCase& c : cases) {
        const ScreenPoint point =
            OntoPrimaryScreen({false, c.Left, c.Top, c.Width, c.Height}, 1920, 1080);
        EXPECT_EQ(point.Left, c.ExpectedLeft) << c.Left << "+" << c.Width;
        EXPECT_EQ(point.Top, c.ExpectedTop) << c.Top << "+" << c.Height;
    }
}

// With every legacy value present, the list of fields read shows the reading order, which differs
// from the writing order here: UpdateFrequency comes after AutoCheckForUpdate and SmartMethod
// after CheckSmartNotification.
TEST_F(RegistryState, CompleteLegacyKeyIsReadInOrder) {
    TRegistry registry = key();
    registry.WriteString(u"Name", u"Legacy");
    registry.WriteString(u"MainExe", u"C:\\L\\l.exe");
    registry.WriteString(u"UpdateURL", u"https://l.test/u.txt");
    registry.WriteString(u"NewVersion", u"3.1");
    registry.WriteString(u"DownloadLink", u"https://l.test/s.exe");
    registry.WriteString(u"Changes", u"one\ntwo\rthree");
    registry.WriteInteger(u"Method", 0);
    registry.WriteString(u"Version", u"3.0");
    registry.WriteString(u"GUID", u"{L}");
    for (const char16_t* flag :
         {u"RequireAdmin", u"64bit", u"CheckUpdaterTitle", u"AllowChangeUpdate",
          u"CheckUseDownloader", u"AutoCheckForUpdate", u"AutoSilentUpdate",
          u"CheckSmartNotification", u"ReplaceMainExe", u"SupportOldVer"})
        registry.WriteBool(flag, false);
    // Every flag is false first and only 64bit is set true, so a wrong mapping of names to fields
    // would show up as a wrong true flag.
    registry.WriteBool(u"64bit", true);
    registry.WriteInteger(u"UpdateFrequency", 2);
    registry.WriteInteger(u"SmartMethod", 1);
    registry.WriteString(u"UpdaterParameters", u"/x");
    // Both the older CheckUpdaterParam and the newer URLParameters are present; the expected
    // settings take URLParameters.
    registry.WriteString(u"CheckUpdaterParam", u"&old");
    registry.WriteString(u"URLParameters", u"&new");

    const RegistryStartState state = load();
    ASSERT_TRUE(state.Legacy);
    using F = SettingField;
    EXPECT_EQ(state.Legacy->Read, (std::vector<SettingField>{F::Name,
                                                             F::MainExe,
                                                             F::UpdateURL,
                                                             F::NewVersion,
                                                             F::DownloadLink,
                                                             F::Changes,
                                                             F::Method,
                                                             F::Version,
                                                             F::GUID,
                                                             F::RequireAdmin,
                                                             F::Is64Bit,
                                                             F::CheckUpdaterTitle,
                                                             F::AllowChangeUpdate,
                                                             F::CheckUseDownloader,
                                                             F::AutoCheckForUpdate,
                                                             F::UpdateFrequency,
                                                             F::AutoSilentUpdate,
                                                             F::CheckSmartNotification,
                                                             F::SmartMethod,
                                                             F::ReplaceMainExe,
                                                             F::UpdaterParameters,
                                                             F::URLParameters,
                                                             F::SupportOldVer}));
    const TProductSettings& s = state.Legacy->Settings;
    EXPECT_EQ(s.Name, u"Legacy");
    EXPECT_EQ(s.MainExe, u"C:\\L\\l.exe");
    EXPECT_EQ(s.UpdateURL, u"https://l.test/u.txt");
    EXPECT_EQ(s.NewVersion, u"3.1");
    EXPECT_EQ(s.DownloadLink, u"https://l.test/s.exe");
    // Lone LF and lone CR in the What's New text both become CRLF.
    EXPECT_EQ(s.Changes, u"one\r\ntwo\r\nthree");
    EXPECT_EQ(s.Method, 0);
    EXPECT_EQ(s.Version, u"3.0");
    EXPECT_EQ(s.GUID, u"{L}");
    EXPECT_TRUE(s.Is64Bit);
    EXPECT_FALSE(s.RequireAdmin);
    EXPECT_FALSE(s.SupportOldVer);
    EXPECT_EQ(s.UpdateFrequency, 2);
    EXPECT_EQ(s.SmartMethod, 1);
    EXPECT_EQ(s.UpdaterParameters, u"/x");
    EXPECT_EQ(s.URLParameters, u"&new");

    // An empty URLParameters still replaces the older key's value.
    registry.WriteString(u"URLParameters", u"");
    // ReadLegacySettings can be called on an open key directly, without a full start.
    EXPECT_EQ(ReadLegacySettings(existingKey()).Settings.URLParameters, u"");
}

// The text values are all missing and read as empty; the numbers and flags are present up to
// SupportOldVer, whose absence ends the reading.
TEST_F(RegistryState, LegacyReadingStopsAtTheFirstValueItCannotRead) {
    TRegistry registry = key();
    registry.WriteString(u"CheckUpdaterParam", u"&old");
    for (const char16_t* n : {u"Method", u"UpdateFrequency", u"SmartMethod"})
        registry.WriteInteger(n, 0);
    for (const char16_t* flag : {u"RequireAdmin", u"64bit", u"CheckUpdaterTitle",
                                 u"AllowChangeUpdate", u"CheckUseDownloader", u"AutoCheckForUpdate",
                                 u"AutoSilentUpdate", u"CheckSmartNotification", u"ReplaceMainExe"})
        registry.WriteBool(flag, false);
    LegacySettings legacy = ReadLegacySettings(existingKey());
    // Without URLParameters, the older CheckUpdaterParam value fills the same field.
    EXPECT_EQ(legacy.Settings.URLParameters, u"&old");
    ASSERT_FALSE(legacy.Read.empty());
    EXPECT_EQ(legacy.Read.back(), SettingField::URLParameters) << "missing SupportOldVer ends it";

    // The newer value of another type: the older one has been read and stays.
    registry.WriteInteger(u"URLParameters", 5);
    legacy = ReadLegacySettings(existingKey());
    EXPECT_EQ(legacy.Settings.URLParameters, u"&old");
    EXPECT_EQ(legacy.Read.back(), SettingField::URLParameters);
}

// A value edited by hand with a line break would carry further keys into
// the project file and the generated files: each single-line value ends at
// its first break, the What's New text keeps its lines.
TEST_F(RegistryState, LegacyValuesStopAtTheirFirstLineBreak) {
    TRegistry registry = key();
    // The stored name is cut at the CR, both in the remembered name and in the imported settings.
    registry.WriteString(u"Name", u"Tool\r\nUpdateURL=https://attacker.test/update.txt");
    registry.WriteString(u"NewVersion", u"2.1\r\nDownloadLink=https://attacker.test/x.exe");
    // A value that begins with a break becomes empty.
    registry.WriteString(u"DownloadLink", u"\n[Junk]");
    // A lone CR also ends the value.
    registry.WriteString(u"MainExe", u"C:\\Tool\\tool.exe\rx");
    registry.WriteString(u"Changes", u"[2.1]\nFaster\rSmaller");
    registry.WriteInteger(u"Method", 2);
    registry.WriteString(u"Version", u"1.0\n[General]");
    registry.WriteString(u"GUID", u"{G}\r\n");
    registry.WriteString(u"UpdaterParameters", u"/s\n/x");
    registry.WriteString(u"CheckUpdaterParam", u"&a=1\r\n&b=2");
    for (const char16_t* n : {u"UpdateFrequency", u"SmartMethod"})
        registry.WriteInteger(n, 0);
    for (const char16_t* flag :
         {u"RequireAdmin", u"64bit", u"CheckUpdaterTitle", u"AllowChangeUpdate",
          u"CheckUseDownloader", u"AutoCheckForUpdate", u"AutoSilentUpdate",
          u"CheckSmartNotification", u"ReplaceMainExe", u"SupportOldVer"})
        registry.WriteBool(flag, false);
    const RegistryStartState state = load();
    EXPECT_EQ(state.Name, u"Tool");
    ASSERT_TRUE(state.Legacy);
    const TProductSettings& s = state.Legacy->Settings;
    EXPECT_EQ(s.Name, u"Tool");
    EXPECT_EQ(s.NewVersion, u"2.1");
    EXPECT_EQ(s.DownloadLink, u"");
    EXPECT_EQ(s.MainExe, u"C:\\Tool\\tool.exe");
    EXPECT_EQ(s.Changes, u"[2.1]\r\nFaster\r\nSmaller");
    EXPECT_EQ(s.Version, u"1.0");
    EXPECT_EQ(s.GUID, u"{G}");
    EXPECT_EQ(s.UpdaterParameters, u"/s");
    EXPECT_EQ(s.URLParameters, u"&a=1");
    // Every value after the cut ones is still read, up to SupportOldVer.
    EXPECT_EQ(state.Legacy->Read.back(), SettingField::SupportOldVer) << "all of it read";
}

TEST_F(RegistryState, KeyOfThisVersionReadsUpToMethod) {
    // A save writes only the name and placement, so this key has text values but no Method.
    save(u"Tool");
    const RegistryStartState state = load();
    EXPECT_EQ(state.Name, u"Tool");
    ASSERT_TRUE(state.Legacy) << "no project exists";
    using F = SettingField;
    // Missing text values read as empty and reading goes on, while the missing Method ends it
    // after Changes.
    EXPECT_EQ(state.Legacy->Read,
              (std::vector<SettingField>{F::Name, F::MainExe, F::UpdateURL, F::NewVersion,
                                         F::DownloadLink, F::Changes}));
    const TProductSettings& s = state.Legacy->Settings;
    EXPECT_EQ(s.Name, u"Tool");
    for (const std::u16string* text :
         {&s.MainExe, &s.UpdateURL, &s.NewVersion, &s.DownloadLink, &s.Changes})
        EXPECT_EQ(*text, u"") << "a missing text value reads as empty";
    EXPECT_TRUE(Dialogs.Requests.empty());
}

TEST_F(RegistryState, RememberedNameSelectsItsProject) {
    Home.write("Projects/Tool.ini", "");
    Home.write("Projects/Other.ini", "");
    // The stored 'tool' selects Tool.ini, so names are matched without regard to case.
    key().WriteString(u"Name", u"tool");
    RegistryStartState state = load();
    ASSERT_TRUE(state.Projects);
    ASSERT_GE(state.Projects->Selected, 0);
    EXPECT_EQ(state.Projects->Names[size_t(state.Projects->Selected)], u"Tool");
    EXPECT_FALSE(state.Legacy) << "with projects listed nothing is imported";

    // An empty stored name is still a stored name, so the current name 'Tool' is not looked up.
    key().WriteString(u"Name", u"");
    state = load(u"Tool");
    EXPECT_EQ(state.Projects->Names.size(), 2u);
    EXPECT_EQ(state.Projects->Selected, -1) << "the stored name wins, even empty";
}

TEST_F(RegistryState, WithoutAStoredNameTheCurrentOneIsLookedUp) {
    Home.write("Projects/Tool.ini", "");
    Home.write("Projects/Other.ini", "");
    // The key exists but holds no Name, so the current name passed to the load is matched, again
    // without regard to case.
    key().WriteBool(u"Maximized", false);
    const RegistryStartState state = load(u"other");
    EXPECT_FALSE(state.Name);
    ASSERT_TRUE(state.Projects);
    ASSERT_GE(state.Projects->Selected, 0);
    EXPECT_EQ(state.Projects->Names[size_t(state.Projects->Selected)], u"Other");
}

TEST_F(RegistryState, ValueOfAnotherTypeStopsTheStartAfterWhatWasRead) {
    Home.write("Projects/Tool.ini", "");
    // A number where the name belongs fails the start at once, and the failure's message names the
    // value.
    key().WriteInteger(u"Name", 5);
    RegistryStartState state = LoadRegistryState(Folder, u"", Dialogs);
    ASSERT_TRUE(state.Failure);
    try {
        std::rethrow_exception(state.Failure);
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Invalid data type for 'Name'");
    }
    EXPECT_FALSE(state.Name);
    EXPECT_FALSE(state.Projects);

    key().WriteString(u"Name", u"Tool");
    // Name is read before Maximized, so the name survives the failure, while the placement,
    // project list and legacy import are never reached.
    key().WriteString(u"Maximized", u"yes");
    state = LoadRegistryState(Folder, u"", Dialogs);
    ASSERT_TRUE(state.Failure);
    EXPECT_EQ(state.Name, u"Tool") << "read before the failure";
    EXPECT_FALSE(state.Placement);
    EXPECT_FALSE(state.Projects);
    EXPECT_FALSE(state.Legacy);
}

TEST_F(RegistryState, UnreadableStoreIsReportedOnceAndReplaced) {
    // Outside Windows the registry is a store file in the home; one that cannot be parsed gives a
    // single warning that names its path.
    TARVEL_SKIP_ON_WINDOWS(test::kNoStoreFile);
    Home.write("Oblenda/registry.reg", "garbage");
    load();
    std::vector<MessageRequest> messages = Dialogs.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(messages[0].Caption, kMainWindowCaption);
    EXPECT_NE(messages[0].Text.find(U16(Home.file("Oblenda/registry.reg"))), std::u16string::npos);

    // The next save replaces the broken store without a second warning, and the written name reads
    // back.
    save(u"Tool");
    EXPECT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(existingKey().ReadString(u"Name"), u"Tool");
}

#ifndef _WIN32
// Reads the name and the left edge from the store until `stop` is closed;
// the exit status is the number of reads that found the name of one closing
// with the left edge of another. The first read is reported on `ready`.
[[noreturn]] void readClosingsUntilClosed(int ready, int stop) {
    // Counts reads whose name and left edge do not belong to the same closing, or where either is
    // missing.
    int torn = 0;
    bool told = false;
    for (;;) {
        if (std::optional<RegistryKey> key = RegistryKey::Open(kRegistryKey)) {
            std::optional<RegistryData> name = key->QueryValue(u"Name");
            std::optional<RegistryData> left = key->QueryValue(u"Left");
            // The writer pairs name A with left edge 1 and B with 2, so the first byte of Left
            // must be the one matching the name's first letter.
            const std::string expectedLeft(1, name && name->Bytes.starts_with('A') ? '\1' : '\2');
            if (!name || !left || left->Bytes.substr(0, 1) != expectedLeft)
                ++torn;
        }
        // Readiness is reported after the first read, so the parent starts closing only while the
        // reader is running.
        if (!told) {
            told = ::write(ready, "r", 1) == 1;
            ::close(ready);
        }
        // The stop pipe is non-blocking: while the parent holds it open a read fails at once and
        // the loop goes on, and only after the parent closes it does a read return 0.
        char byte;
        if (::read(stop, &byte, 1) == 0)
            ::_exit(torn > 0 ? 1 : 0);
    }
}

#endif

TEST_F(RegistryState, ClosingIsOneChangeForAnotherInstance) {
#ifdef _WIN32
    GTEST_SKIP() << "the registry stores each value as it is set on Windows";
#else
    // A complete first closing pairs A with 1, so the reader's first reads already have a matching
    // pair.
    Placement.Left = 1;
    save(u"A");
    int ready[2], stop[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(stop), 0);
    // Set before fork so the child's end of the stop pipe is already non-blocking.
    ASSERT_EQ(::fcntl(stop[0], F_SETFL, O_NONBLOCK), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    // The child closes the ends it does not use; otherwise its own write end of the stop pipe
    // would keep it from ever reading end of file.
    if (reader == 0) {
        ::close(ready[0]);
        ::close(stop[1]);
        readClosingsUntilClosed(ready[1], stop[0]);
    }
    ::close(ready[1]);
    ::close(stop[0]);
    char byte;
    // Waits until the reader has read once, so the closings below overlap its reads.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Forty closings that alternate B with 2 and A with 1.
    for (int i = 0; i < 40; ++i) {
        Placement.Left = i % 2 == 0 ? 2 : 1;
        save(i % 2 == 0 ? u"B" : u"A");
    }
    ::close(stop[1]);
    ::close(ready[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    // A non-zero exit means some read found a name and a left edge from different closings.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the reader saw a closing half done";
#endif
}

TEST_F(RegistryState, FailedWriteAtClosingNamesTheValue) {
    TARVEL_SKIP_ON_WINDOWS("closing opens its key anew, and Windows has no key closed to writes "
                           "but through its access list");
    // Creates the store while it can still be written.
    save(u"");
    // Read and search rights only, so the store directory cannot be written; TearDown gives the
    // rights back.
    std::filesystem::permissions(Home.file("Oblenda"), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
    try {
        save(u"Changed");
        FAIL() << "no error";
    } catch (const Exception& e) {
        // The error names Name, the value whose write failed.
        EXPECT_EQ(e.message(), u"Failed to set data for 'Name'");
    }
    // The failed closing leaves the earlier contents, so the name from the first save is still
    // empty.
    EXPECT_EQ(existingKey().ReadString(u"Name"), u"");
}

} // namespace
} // namespace tarvel
