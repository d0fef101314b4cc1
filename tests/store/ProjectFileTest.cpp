/*
 * Tests for reading and writing a product's project file and its companion text: the exact key
 * table WriteProjectFile produces, round trips through ReadProjectFile, defaults for missing keys,
 * AsListed reducing values to the offered choices, links, pipes, and unreadable or undecodable
 * files. Each test works in its own TempDir through the fixture, which builds paths, writes raw
 * project bodies after the mark, and strips the mark when reading results back. The companion sits
 * beside the project with the same stem and a .txt extension, as the tests that pass Tool.ini and
 * then check Tool.txt show. WriteCompanion with empty text removes that file instead of writing
 * it.
 */
#include "store/ProjectFile.h"

#include "platform/Error.h"
#include "platform/SystemError.h"
#include "platform/Unicode.h"
#include "support/NamedPipe.h"
#include "support/Permissions.h"
#include "support/Skip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace tarvel {
namespace {

using test::PathExists;
using test::ReadBytes;
using test::TempDir;

// The bytes every project file starts with. writeProject puts them before a raw body, and
// projectText checks for them and strips them.
constexpr std::string_view kMark = "\xEF\xBB\xBF";

// Each test gets a fresh folder, and every helper resolves names inside it, so tests never see
// each other's files.
class ProjectFileTest : public ::testing::Test {
  protected:
    TempDir Dir;

    std::u16string path(std::string_view name) const { return Dir.file16(name); }
    void writeProject(std::string_view name, std::string_view body) const {
        // The body is written exactly as given after the mark, so a test can feed keys, orders and
        // values that WriteProjectFile itself would never produce.
        Dir.write(name, std::string(kMark) + std::string(body));
    }
    // The lines of a project file, without its mark.
    std::string projectText(std::string_view name) const {
        std::string bytes = ReadBytes(Dir.file(name));
        EXPECT_TRUE(bytes.starts_with(kMark));
        return bytes.substr(kMark.size());
    }

    // Every string gets a distinct value and the flags a mix of true and false, so a key written
    // from the wrong member, or dropped, shows up in an exact text comparison. Method is left for
    // each test to set.
    static TProductSettings filled() {
        TProductSettings s;
        s.Name = u"Tool";
        s.AppEdition = u"Pro";
        s.MainExe = u"C:\\Tool\\tool.exe";
        s.GUID = u"{GUID}";
        s.Version = u"1.0";
        s.UpdateURL = u"https://x.test/update.txt";
        s.NewVersion = u"2.0";
        s.DownloadLink = u"https://x.test/setup.exe";
        s.Language = u"German";
        s.RequireAdmin = true;
        s.SupportOldVer = false;
        s.CheckSmartNotification = true;
        s.UpdateFrequency = 3;
        s.SmartMethod = 1;
        s.UpdaterParameters = u"/silent";
        s.URLParameters = u"&lang=de";
        return s;
    }
};

// One row per Method value, holding the GUID and Version lines it should produce in the order
// expected, or nothing.
struct MethodCase {
    int Method;
    const char* GuidAndVersion;
};

// Method 0 and 1 write GUID before Version, and 2 writes them swapped. Values outside those, such
// as -1 and 7, write neither key. Every other key keeps its place, flags are written as 0 or 1,
// lines end in CR LF, and the section ends with an empty line.
TEST_F(ProjectFileTest, WritesTheKeyTableInOrderWithTheSourcesKeys) {
    const MethodCase cases[] = {
        {0, "GUID={GUID}\r\nVersion=1.0\r\n"},
        {1, "GUID={GUID}\r\nVersion=1.0\r\n"},
        {2, "Version=1.0\r\nGUID={GUID}\r\n"},
        {-1, ""},
        {7, ""},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.Method);
        TProductSettings s = filled();
        s.Method = c.Method;
        // The same file is rewritten on every round, so the exact comparison also shows that a
        // save replaces the whole file rather than merging into it.
        WriteProjectFile(path("Tool.ini"), s);
        EXPECT_EQ(projectText("Tool.ini"),
                  "[Info]\r\nName=Tool\r\nAppEdition=Pro\r\nMainExe=C:\\Tool\\tool.exe\r\n"
                  "Method=" +
                      std::to_string(c.Method) + "\r\n" + c.GuidAndVersion +
                      "UpdateURL=https://x.test/update.txt\r\nNewVersion=2.0\r\n"
                      "DownloadLink=https://x.test/setup.exe\r\nLanguage=German\r\n"
                      "RequireAdmin=1\r\n64bit=0\r\nSupportOldVer=0\r\nCheckUpdaterTitle=0\r\n"
                      "AllowChangeUpdate=0\r\nCheckUseDownloader=0\r\nReplaceMainExe=0\r\n"
                      "AutoCheckForUpdate=0\r\nUpdateFrequency=3\r\nAutoSilentUpdate=0\r\n"
                      "CheckSmartNotification=1\r\nSmartMethod=1\r\n"
                      "UpdaterParameters=/silent\r\nURLParameters=&lang=de\r\n\r\n");
    }
    EXPECT_FALSE(PathExists(Dir.file("Tool.txt"))) << "the companion is written on its own";
}

TEST_F(ProjectFileTest, ReadsBackWhatWasWritten) {
    TProductSettings s = filled();
    s.Method = 2;
    s.Is64Bit = true;
    s.ReplaceMainExe = true;
    WriteProjectFile(path("Tool.ini"), s);
    TProductSettings read = ReadProjectFile(path("Tool.ini"));
    // Changes belongs to the companion, which this test never writes, so the project file alone
    // cannot carry it back.
    s.Changes.clear();
    // Every field is compared through its pointer to member. A field added to AllSettingFields is
    // therefore checked here without changing the test.
    for (SettingField field : AllSettingFields()) {
        SCOPED_TRACE(static_cast<int>(field));
        std::visit([&](auto member) { EXPECT_EQ(read.*member, s.*member); }, MemberOf(field));
    }
}

TEST_F(ProjectFileTest, MissingKeysReadTheirDefaults) {
    writeProject("Bare.ini", "[Info]\r\nName=Bare\r\n");
    const TProductSettings s = ReadProjectFile(path("Bare.ini"));
    EXPECT_EQ(s.Name, u"Bare");
    // A missing Method key reads as kMethodMainExecutable, and UpdateFrequency as 1.
    EXPECT_EQ(s.Method, kMethodMainExecutable);
    EXPECT_EQ(s.UpdateFrequency, 1);
    EXPECT_EQ(s.SmartMethod, 0);
    EXPECT_EQ(s.Language, u"English");
    // Not a fresh window's values: a missing key reads as empty or unticked.
    EXPECT_EQ(s.UpdateURL, u"");
    EXPECT_EQ(s.DownloadLink, u"");
    EXPECT_EQ(s.NewVersion, u"");
    EXPECT_FALSE(s.RequireAdmin);
    EXPECT_FALSE(s.SupportOldVer);
    EXPECT_EQ(s.Changes, u"");
}

// Odd values are read as they stand: Method 7 and Language Klingon are kept, a non-number falls
// back to its default, "$3" reads as 3, "0x10" reads as true and "no" reads as false. AsListed
// then reduces anything outside the offered choices before the save.
TEST_F(ProjectFileTest, ValuesAreReadAsTheyStandAndListedBeforeSaving) {
    writeProject("Odd.ini", "[Info]\r\nName=Odd\r\nMethod=7\r\nGUID=g\r\nVersion=v\r\n"
                            "Language=Klingon\r\nUpdateFrequency=x\r\nSmartMethod=$3\r\n"
                            "RequireAdmin=0x10\r\n64bit=no\r\n");
    const TProductSettings read = ReadProjectFile(path("Odd.ini"));
    EXPECT_EQ(read.Method, 7);
    EXPECT_EQ(read.Language, u"Klingon");
    EXPECT_EQ(read.UpdateFrequency, 1) << "a value that is no number reads as the default";
    EXPECT_EQ(read.SmartMethod, 3);
    EXPECT_TRUE(read.RequireAdmin);
    EXPECT_FALSE(read.Is64Bit);

    // Klingon is not in the offered list, so Language becomes empty. Method 7 becomes -1, which,
    // as in the key table test, writes no GUID or Version key.
    const TProductSettings listed = AsListed(read, {u"English", u"German"});
    EXPECT_EQ(listed.Method, -1);
    EXPECT_EQ(listed.Language, u"");
    EXPECT_EQ(listed.SmartMethod, 3);
    WriteProjectFile(path("Odd.ini"), listed);
    const std::string text = projectText("Odd.ini");
    // Method=-1 directly followed by UpdateURL shows that both GUID and Version were left out at
    // that spot.
    EXPECT_NE(text.find("Method=-1\r\nUpdateURL="), std::string::npos);
    EXPECT_EQ(text.find("GUID"), std::string::npos);
    // The search includes the CR LF before the key, so that NewVersion= cannot match.
    EXPECT_EQ(text.find("\r\nVersion="), std::string::npos);
    EXPECT_NE(text.find("Language=\r\n"), std::string::npos);
}

// Matching ignores case and gives back the list's own spelling. With an empty list nothing
// matches, and the language is cleared.
TEST_F(ProjectFileTest, ListedLanguageTakesTheListsSpelling) {
    TProductSettings s;
    s.Language = u"gERMAN";
    EXPECT_EQ(AsListed(s, {u"English", u"German"}).Language, u"German");
    EXPECT_EQ(AsListed(s, {}).Language, u"");
}

// With no URLParameters key present, the older CheckUpdaterParam key is read into URLParameters. A
// save writes only the current key and drops unknown keys such as Extra.
TEST_F(ProjectFileTest, OlderUrlParametersKeyIsReadAndDropped) {
    writeProject("Old.ini", "[Info]\r\nName=Old\r\nCheckUpdaterParam=&a=1\r\nExtra=1\r\n");
    TProductSettings s = ReadProjectFile(path("Old.ini"));
    EXPECT_EQ(s.URLParameters, u"&a=1");
    WriteProjectFile(path("Old.ini"), s);
    const std::string text = projectText("Old.ini");
    EXPECT_NE(text.find("URLParameters=&a=1\r\n"), std::string::npos);
    EXPECT_EQ(text.find("CheckUpdaterParam"), std::string::npos);
    EXPECT_EQ(text.find("Extra"), std::string::npos);

    // Whether the key is present decides which one is read, not whether its value is empty.
    writeProject("Both.ini", "[Info]\r\nName=Both\r\nCheckUpdaterParam=old\r\nURLParameters=\r\n");
    EXPECT_EQ(ReadProjectFile(path("Both.ini")).URLParameters, u"")
        << "an empty URLParameters still wins";
}

// Project files kept in a product's repository and linked into the project
// folder: saving writes the repository's copies, the links stay.
TEST_F(ProjectFileTest, LinkedProjectFilesAreWrittenThrough) {
    TARVEL_SKIP_ON_WINDOWS(test::kNoLinks);
    namespace fs = std::filesystem;
    writeProject("repo/Tool.ini", "[Info]\r\nName=Tool\r\n");
    Dir.write("repo/Tool.txt", "old notes");
    fs::create_directory(Dir.file("App"));
    // One link is relative and one absolute, so both kinds must be followed through when writing.
    fs::create_symlink("../repo/Tool.ini", Dir.file("App/Tool.ini"));
    fs::create_symlink(Dir.file("repo/Tool.txt"), Dir.file("App/Tool.txt"));
    WriteProjectFile(path("App/Tool.ini"), filled());
    WriteCompanion(path("App/Tool.ini"), u"new notes", TextEncoding::Ansi);
    EXPECT_TRUE(fs::is_symlink(Dir.file("App/Tool.ini")));
    EXPECT_TRUE(fs::is_symlink(Dir.file("App/Tool.txt")));
    EXPECT_EQ(ReadProjectFile(path("repo/Tool.ini")).AppEdition, u"Pro");
    EXPECT_EQ(ReadBytes(Dir.file("repo/Tool.txt")), "new notes");
    // Exactly the two links remain in App: no temporary file or replacing copy is left beside
    // them.
    EXPECT_EQ(std::distance(fs::directory_iterator(Dir.file("App")), fs::directory_iterator()), 2);
}

// A project path that is a named pipe must fail at once, with the open error text for ENXIO,
// instead of blocking while it waits for a writer.
TEST_F(ProjectFileTest, PipesAreRefusedNotWaitedOn) {
    test::NamedPipe project(Dir.file("Pipe.ini"));
    try {
        ReadProjectFile(U16(project.path()));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Cannot open file \"" + U16(project.path()) + u"\". " +
                                   SystemError::FromErrno(ENXIO).Message);
    }
    EXPECT_FALSE(project.ReleasedAReader()) << "the pipe was opened";
#ifdef _WIN32
    GTEST_SKIP() << "Windows keeps named pipes in \\\\.\\pipe\\: none can stand beside a project";
#endif
    // For ReadCompanion a pipe in the companion's place is not an exception: it returns empty text
    // with the open failure in Problem. WriteCompanion over the same pipe throws.
    test::NamedPipe companion(Dir.file("Tool.txt"));
    const std::optional<CompanionText> read = ReadCompanion(path("Tool.ini"), TextEncoding::Ansi);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, u"");
    EXPECT_NE(read->Problem.find(u"Cannot open file \"" + path("Tool.txt")), std::u16string::npos)
        << Utf16ToUtf8(read->Problem);
    EXPECT_THROW(WriteCompanion(path("Tool.ini"), u"notes", TextEncoding::Ansi), Exception);
}

// The value is not valid UTF-8 and no mark precedes it, so reading throws.
TEST_F(ProjectFileTest, UndecodableProjectFileRaises) {
    Dir.write("Bad.ini", "[Info]\r\nName=\xC3\x28\r\n");
    EXPECT_THROW(ReadProjectFile(path("Bad.ini")), Exception);
}

TEST_F(ProjectFileTest, CompanionKeepsItsEncoding) {
    // With no A.txt present, ReadCompanion returns nullopt rather than empty text.
    EXPECT_FALSE(ReadCompanion(path("A.ini"), TextEncoding::Ansi));

    // The text holds a bare LF, and reading turns it into CR LF.
    const std::string utf16be = std::string("\xFE\xFF") + Utf16ToUtf16BE(u"Größe\nNeu");
    Dir.write("A.txt", utf16be);
    const std::optional<CompanionText> read = ReadCompanion(path("A.ini"), TextEncoding::Ansi);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, u"Größe\r\nNeu");
    EXPECT_EQ(read->Encoding, TextEncoding::Utf16BE);
    EXPECT_EQ(read->Problem, u"");

    // Writing with the encoding that was read back starts B.txt with the same mark, followed by
    // the one character in that encoding.
    WriteCompanion(path("B.ini"), u"x", read->Encoding);
    EXPECT_EQ(ReadBytes(Dir.file("B.txt")), std::string("\xFE\xFF\0x", 4));
}

// Text that is only a line break is still written. Empty text deletes the file, and deleting again
// once it is gone does not throw.
TEST_F(ProjectFileTest, CompanionFollowsTheText) {
    WriteCompanion(path("Tool.ini"), u"\r\n", TextEncoding::Ansi);
    EXPECT_EQ(ReadBytes(Dir.file("Tool.txt")), "\r\n");
    WriteCompanion(path("Tool.ini"), u"", TextEncoding::Ansi);
    EXPECT_FALSE(PathExists(Dir.file("Tool.txt")));
    WriteCompanion(path("Tool.ini"), u"", TextEncoding::Ansi);

    WriteCompanion(path("Tool.ini"), u"notes", TextEncoding::Ansi);
    // When the file cannot be removed, the empty write throws and the old notes stay in place.
    test::MakeReadOnly(Dir.file("Tool.txt"));
    EXPECT_THROW(WriteCompanion(path("Tool.ini"), u"", TextEncoding::Ansi), Exception);
    EXPECT_EQ(ReadBytes(Dir.file("Tool.txt")), "notes");
}

// While NoAccess is in scope the file exists but cannot be read. The result is present and empty,
// keeps the caller's encoding, and its Problem names both the path and the reason.
TEST_F(ProjectFileTest, UnreadableCompanionIsReportedWithItsReason) {
    Dir.write("Tool.txt", "secret");
    std::optional<CompanionText> read;
    {
        test::NoAccess noAccess(Dir.file("Tool.txt"));
        read = ReadCompanion(path("Tool.ini"), TextEncoding::Utf16LE);
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, u"");
    EXPECT_EQ(read->Encoding, TextEncoding::Utf16LE) << "nothing was found";
    EXPECT_NE(read->Problem.find(path("Tool.txt")), std::u16string::npos);
    EXPECT_NE(read->Problem.find(test::NoAccess::Reason()), std::u16string::npos);

    // Not valid UTF-8 behind its mark: the encoding found is kept.
    std::filesystem::permissions(test::NativePath(Dir.file("Tool.txt")),
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write);
    Dir.write("Tool.txt", "\xEF\xBB\xBF\xC3\x28");
    read = ReadCompanion(path("Tool.ini"), TextEncoding::Ansi);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Text, u"");
    EXPECT_EQ(read->Encoding, TextEncoding::Utf8);
    EXPECT_NE(read->Problem, u"");
}

} // namespace
} // namespace tarvel
