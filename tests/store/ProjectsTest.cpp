/*
 * Tests the project operations the main window relies on: listing, saving, loading and removing a
 * project in a folder, and the questions these ask. Every dialog goes through ScriptedDialogs,
 * which records each request and answers from the queued Answers and InputAnswers, so tests check
 * both the files left on disk and the exact messages shown. A save returns a SaveOutcome whose
 * Result, Focus, encoding written and file state tell the caller whether to go on. A load returns
 * the settings, the companion's encoding, any companion problem and the state later used to spot
 * changes made by another program. The fixture makes an App folder in a TempDir and restores its
 * permissions on teardown.
 */
#include "store/Projects.h"

#include "core/Captions.h"
#include "core/SingleLineText.h"
#include "platform/Error.h"
#include "platform/Unicode.h"
#include "store/ProjectFile.h"
#include "support/ErrorText.h"
#include "support/Permissions.h"
#include "support/ScopedEnv.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace tarvel {
namespace {

using test::kSep;
using test::kSep16;
using test::PathExists;
using test::ReadBytes;
using test::ScriptedDialogs;
using test::TempDir;

constexpr std::string_view kMark = "\xEF\xBB\xBF";

class ProjectsTest : public ::testing::Test {
  protected:
    TempDir Base;
    std::string FolderPath = Base.file("App");
    std::u16string Folder = U16(FolderPath);
    ScriptedDialogs Dialogs;

    // Asserting here stops the test if the folder already existed or could not be made.
    void SetUp() override { ASSERT_TRUE(makeFolder(FolderPath)); }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::permissions(test::NativePath(FolderPath),
                                     std::filesystem::perms::owner_all, ignored);
    }

    static bool makeFolder(const std::string& path) {
        return std::filesystem::create_directory(test::NativePath(path));
    }

    std::string path(std::string_view name) const { return FolderPath + kSep + std::string(name); }
    void writeProject(std::string_view name, std::string_view body) const {
        Base.write("App/" + std::string(name), std::string(kMark) + std::string(body));
    }
    // Assumes the mark is present and cuts its length off without checking it.
    std::string projectText(std::string_view name) const {
        return ReadBytes(path(name)).substr(kMark.size());
    }
    static TProductSettings named(std::u16string name) {
        TProductSettings s;
        s.Name = std::move(name);
        return s;
    }
    // Saves into Folder with ANSI as the remembered companion encoding unless one is given. No
    // known state is passed, so no question about outside changes can come up.
    SaveOutcome save(const TProductSettings& s, TextEncoding encoding = TextEncoding::Ansi) {
        return SaveProject(Folder, s, encoding, Dialogs);
    }
};

// Names are the stems of the .ini entries, and the .INI extension counts while notes.txt does not.
// Selected matches the product name ignoring case and is -1 for no match or an empty name. A
// missing folder lists nothing. Names come in directory order, hence the sort.
TEST_F(ProjectsTest, ListSelectsTheProductWithoutRegardToCase) {
    writeProject("Tool.ini", "[Info]\r\n");
    writeProject("Other.INI", "[Info]\r\n");
    Base.write("App/notes.txt", "");
    ProjectList list = ListProjects(Folder, u"tool");
    std::vector<std::u16string> sorted = list.Names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::u16string>{u"Other", u"Tool"}));
    ASSERT_GE(list.Selected, 0);
    EXPECT_EQ(list.Names[size_t(list.Selected)], u"Tool");

    EXPECT_EQ(ListProjects(Folder, u"Nope").Selected, -1);
    EXPECT_EQ(ListProjects(Folder, u"").Selected, -1);
    EXPECT_TRUE(ListProjects(Folder + kSep16 + u"missing", u"Tool").Names.empty());
}

TEST_F(ProjectsTest, SavedProjectLoadsBackWithItsCompanion) {
    TProductSettings s = named(u"Tool");
    s.NewVersion = u"2.0";
    s.Changes = u"Fixed\r\nAdded";
    // UTF-8 was asked for, so the companion gets the mark, and a later load finds that mark and
    // reports Utf8.
    ASSERT_EQ(save(s, TextEncoding::Utf8).Result, SaveResult::Saved);
    EXPECT_EQ(ReadBytes(path("Tool.txt")), std::string(kMark) + "Fixed\r\nAdded");

    std::optional<LoadedProject> loaded = LoadProject(Folder, u"Tool", TextEncoding::Ansi, Dialogs);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Settings.NewVersion, u"2.0");
    EXPECT_EQ(loaded->Settings.Changes, u"Fixed\r\nAdded");
    EXPECT_EQ(loaded->WhatsNewEncoding, TextEncoding::Utf8);
    EXPECT_TRUE(Dialogs.Requests.empty());

    // Without a companion the encoding in use carries over.
    s.Changes.clear();
    save(s);
    loaded = LoadProject(Folder, u"Tool", TextEncoding::Utf16LE, Dialogs);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Settings.Changes, u"");
    EXPECT_EQ(loaded->WhatsNewEncoding, TextEncoding::Utf16LE);
}

// The file name is the Name exactly, spaces and dots kept: " Tool " gives " Tool .ini", and
// "My.ini Tool" is not cut at its first dot.
TEST_F(ProjectsTest, NamesAreUsedUntrimmedAndWithDots) {
    for (std::u16string name : {u"My.ini Tool", u" Tool "}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        TProductSettings s = named(name);
        s.Changes = u"notes";
        ASSERT_EQ(save(s).Result, SaveResult::Saved);
        const std::string file = Utf16ToUtf8(name);
        EXPECT_NE(projectText(file + ".ini").find("Name=" + file + "\r\n"), std::string::npos);
        EXPECT_EQ(ReadBytes(path(file + ".txt")), "notes");
        ProjectList list = ListProjects(Folder, name);
        ASSERT_GE(list.Selected, 0);
        EXPECT_EQ(list.Names[size_t(list.Selected)], name);

        // RemoveProject asks first, and the queued Yes confirms.
        Dialogs.Answers.push_back(MessageAnswer::Yes);
        EXPECT_TRUE(RemoveProject(Folder, name, Dialogs));
        EXPECT_FALSE(PathExists(path(file + ".ini")));
        EXPECT_FALSE(PathExists(path(file + ".txt")));
    }
}

// Names made only of whitespace count as blank, so nothing is written and no dialog appears.
TEST_F(ProjectsTest, BlankNameSavesNothingAndSaysNothing) {
    for (std::u16string name : {u"", u"   ", u"\t "}) {
        const SaveOutcome outcome = save(named(name));
        EXPECT_EQ(outcome.Result, SaveResult::NoName);
        EXPECT_TRUE(outcome.GoOn()) << "nothing to keep: switching and closing go on";
    }
    EXPECT_TRUE(Dialogs.Requests.empty());
    EXPECT_FALSE(PathExists(path(".ini")));
    EXPECT_FALSE(PathExists(path("   .ini")));
}

// Names that would put the file outside the folder, or that hold a NUL which would cut the path
// short, are refused. Each gives one warning under the main window caption, with Focus on Name,
// and GoOn is false so the caller stays on the project.
TEST_F(ProjectsTest, NameThatWouldLeaveTheFolderIsRefused) {
    for (std::u16string name : {std::u16string(u"../Escape"), std::u16string(u"sub/dir"),
                                std::u16string(u"/"), std::u16string(u"Nul\0Tail", 8)}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        Dialogs.Requests.clear();
        TProductSettings s = named(name);
        s.Changes = u"text";
        const SaveOutcome outcome = save(s);
        EXPECT_EQ(outcome.Result, SaveResult::Refused);
        EXPECT_FALSE(outcome.GoOn());
        EXPECT_EQ(outcome.Focus, SettingField::Name);
        std::vector<MessageRequest> messages = Dialogs.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].Icon, MessageIcon::Warning);
        EXPECT_EQ(messages[0].Caption, kMainWindowCaption);
        EXPECT_NE(messages[0].Text.find(u"\"" + name + u"\" cannot be used"), std::u16string::npos);
    }
    // None of the refused names wrote anything: the folder lists no project, and no file reached
    // Base.
    EXPECT_TRUE(ListProjects(Folder, u"").Names.empty());
    EXPECT_FALSE(PathExists(Base.file("Escape.ini")));
    EXPECT_FALSE(PathExists(Base.file("Escape.txt")));
    EXPECT_FALSE(PathExists(Utf16ToUtf8(Folder) + "/Nul.ini"));
}

// A name whose file stays in the folder is a name: dots give "..ini" and
// "...ini", and on Linux a backslash is a character like any other. On
// Windows a backslash separates folders: such a name is refused.
TEST_F(ProjectsTest, DotsAndBackslashesStayInsideTheFolder) {
#ifdef _WIN32
    const std::vector<std::u16string> names = {u".", u".."};
    const std::vector<std::u16string> refused = {u"\\", u"back\\slash"};
#else
    const std::vector<std::u16string> names = {u".", u"..", u"\\", u"back\\slash"};
    const std::vector<std::u16string> refused;
#endif
    for (const std::u16string& name : names) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        Dialogs.Requests.clear();
        TProductSettings s = named(name);
        s.Changes = u"text";
        EXPECT_EQ(save(s).Result, SaveResult::Saved);
        EXPECT_TRUE(Dialogs.Requests.empty());
        EXPECT_TRUE(PathExists(Utf16ToUtf8(Folder + kSep16 + name + u".ini")));
        EXPECT_TRUE(PathExists(Utf16ToUtf8(Folder + kSep16 + name + u".txt")));
    }
    for (const std::u16string& name : refused) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        Dialogs.Requests.clear();
        EXPECT_EQ(save(named(name)).Result, SaveResult::Refused);
        std::vector<MessageRequest> messages = Dialogs.Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].Text.find(u"must not contain \"\\\""), std::u16string::npos)
            << Utf16ToUtf8(messages[0].Text);
    }
    // After all the saves the listing holds exactly the accepted names; the refused ones left no
    // file behind.
    std::vector<std::u16string> listed = ListProjects(Folder, u"").Names;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, names);
}

// ProductNameProblem judges a name by the path style it is given, not by the running system. Under
// Windows rules a backslash, a colon or a slash is refused and ".." passes; under Posix rules the
// backslash and the colon are allowed.
TEST(ProductName, WindowsAlsoRefusesBackslashAndColon) {
    for (std::u16string_view name : {u"back\\slash", u"C:Tool", u"Tool:stream", u"a/b"}) {
        SCOPED_TRACE(Utf16ToUtf8(name));
        EXPECT_NE(ProductNameProblem(name, PathStyle::Windows).find(u"must not contain"),
                  std::u16string::npos);
    }
    EXPECT_EQ(ProductNameProblem(u"..", PathStyle::Windows), u"");
    EXPECT_EQ(ProductNameProblem(u"back\\slash", PathStyle::Posix), u"");
    EXPECT_EQ(ProductNameProblem(u"Tool:stream", PathStyle::Posix), u"");
}

// Both branches make the folder impossible to create one level below an existing folder, then undo
// the blocking so the second SaveProject can make it.
TEST_F(ProjectsTest, ProjectFolderThatCannotBeMadeIsReported) {
#ifdef _WIN32
    // A file where the folder above it should be: Windows has no folders
    // closed to writing but through their access lists.
    const std::u16string missing = Folder + u"\\Blocked\\Sub";
    Base.write("App/Blocked", "");
    const SaveOutcome refused = SaveProject(missing, named(u"Tool"), TextEncoding::Ansi, Dialogs);
    std::filesystem::remove(test::NativePath(path("Blocked")));
    ASSERT_TRUE(makeFolder(path("Blocked")));
#else
    const std::u16string missing = Folder + kSep16 + u"Sub";
    std::filesystem::permissions(FolderPath, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
    const SaveOutcome refused = SaveProject(missing, named(u"Tool"), TextEncoding::Ansi, Dialogs);
    std::filesystem::permissions(FolderPath, std::filesystem::perms::owner_all);
#endif
    EXPECT_EQ(refused.Result, SaveResult::Refused);
    // Focus is empty because the problem is the folder, not a value in a field.
    EXPECT_FALSE(refused.Focus);
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"Cannot create folder: " + missing);
    EXPECT_EQ(Dialogs.Messages()[0].Caption, kApplicationTitle);

    EXPECT_EQ(SaveProject(missing, named(u"Tool"), TextEncoding::Ansi, Dialogs).Result,
              SaveResult::Saved);
    EXPECT_TRUE(PathExists(Utf16ToUtf8(missing) + kSep + "Tool.ini"))
        << "one missing level is made";
}

// A read-only project file makes the save throw and leaves the old text in place.
TEST_F(ProjectsTest, FailedWritesRaiseAndKeepTheOldFile) {
    writeProject("Locked.ini", "[Info]\r\nName=Locked\r\n");
    test::MakeReadOnly(path("Locked.ini"));
    EXPECT_THROW(save(named(u"Locked")), Exception);
    EXPECT_EQ(projectText("Locked.ini"), "[Info]\r\nName=Locked\r\n");

    // Only the companion fails: the project file is left as it was too,
    // never saved at a new version with the old What's New text.
    writeProject("Tool.ini", "[Info]\r\nName=Tool\r\nNewVersion=1.0\r\n");
    // A folder in the companion's place makes creating the companion fail. The reason text differs
    // by system, EISDIR or access denied, which is why reasonOf picks between them.
    ASSERT_TRUE(makeFolder(path("Tool.txt")));
    TProductSettings s = named(u"Tool");
    s.NewVersion = u"2.0";
    s.Changes = u"notes";
    try {
        save(s);
        ADD_FAILURE() << "no error raised";
    } catch (const Exception& e) {
        EXPECT_EQ(Utf16ToUtf8(e.message()),
                  "Cannot create file \"" + path("Tool.txt") + "\". " +
                      Utf16ToUtf8(test::reasonOf(EISDIR, test::kWinAccessDenied)));
    }
    EXPECT_EQ(projectText("Tool.ini"), "[Info]\r\nName=Tool\r\nNewVersion=1.0\r\n");
}

// Loading A.ini gives Name B, and a save goes by Name, so B.ini appears while A.ini stays.
TEST_F(ProjectsTest, NameKeyDecidesWhereTheNextSaveGoes) {
    writeProject("A.ini", "[Info]\r\nName=B\r\n");
    std::optional<LoadedProject> loaded = LoadProject(Folder, u"A", TextEncoding::Ansi, Dialogs);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Settings.Name, u"B");
    save(loaded->Settings);
    EXPECT_TRUE(PathExists(path("A.ini")));
    EXPECT_TRUE(PathExists(path("B.ini")));
}

// A folder called x.ini passes the listing's name test, but loading it fails with "File not found"
// and no icon. An empty name fails without any message.
TEST_F(ProjectsTest, FolderNamedLikeAProjectIsListedButNotFound) {
    ASSERT_TRUE(makeFolder(path("x.ini")));
    EXPECT_EQ(ListProjects(Folder, u"").Names, std::vector<std::u16string>{u"x"});
    EXPECT_FALSE(LoadProject(Folder, u"x", TextEncoding::Ansi, Dialogs));
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Caption, kApplicationTitle);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::None);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"File not found: " + Folder + kSep16 + u"x.ini");

    EXPECT_FALSE(LoadProject(Folder, u"", TextEncoding::Ansi, Dialogs));
    EXPECT_EQ(Dialogs.Messages().size(), 1u) << "no name, nothing said";
}

// The companion's failure comes back in CompanionProblem instead of a dialog, and the project's
// settings still load.
TEST_F(ProjectsTest, UnreadableCompanionIsHandedBackNotShown) {
    writeProject("Tool.ini", "[Info]\r\nName=Tool\r\nNewVersion=3\r\n");
    Base.write("App/Tool.txt", "secret");
    test::NoAccess noAccess(path("Tool.txt"));
    std::optional<LoadedProject> loaded = LoadProject(Folder, u"Tool", TextEncoding::Ansi, Dialogs);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Settings.NewVersion, u"3");
    EXPECT_EQ(loaded->Settings.Changes, u"");
    EXPECT_NE(loaded->CompanionProblem.find(Folder + kSep16 + u"Tool.txt"), std::u16string::npos);
    EXPECT_TRUE(Dialogs.Requests.empty()) << "told once the project is shown";
}

// The first answer, No, keeps both files and returns false. The second, Yes, deletes both and then
// shows "Done". The question separates its parts with two bare CRs.
TEST_F(ProjectsTest, RemoveAsksThenDeletesBothFiles) {
    writeProject("Tool.ini", "[Info]\r\n");
    Base.write("App/Tool.txt", "x");

    Dialogs.Answers.push_back(MessageAnswer::No);
    EXPECT_FALSE(RemoveProject(Folder, u"Tool", Dialogs));
    EXPECT_TRUE(PathExists(path("Tool.ini")));

    Dialogs.Answers.push_back(MessageAnswer::Yes);
    EXPECT_TRUE(RemoveProject(Folder, u"Tool", Dialogs));
    EXPECT_FALSE(PathExists(path("Tool.ini")));
    EXPECT_FALSE(PathExists(path("Tool.txt")));

    std::vector<MessageRequest> messages = Dialogs.Messages();
    ASSERT_EQ(messages.size(), 3u);
    const std::u16string question =
        u"Remove settings for \"Tool\"?\r\rFile: " + Folder + kSep16 + u"Tool.ini";
    for (size_t i : {0u, 1u}) {
        EXPECT_EQ(messages[i].Text, question);
        EXPECT_EQ(messages[i].Caption, kMainWindowCaption);
        EXPECT_EQ(messages[i].Icon, MessageIcon::Question);
        EXPECT_EQ(messages[i].Buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(messages[2].Text, u"Done");
    EXPECT_EQ(messages[2].Caption, kApplicationTitle);
}

// When the project file cannot be deleted the companion is not deleted either, and the warning
// names both the product and the file.
TEST_F(ProjectsTest, RemoveOfAFileThatCannotGoKeepsItsCompanionAndSaysSo) {
    writeProject("Tool.ini", "[Info]\r\n");
    Base.write("App/Tool.txt", "notes");
    test::MakeReadOnly(path("Tool.ini"));
    Dialogs.Answers.push_back(MessageAnswer::Yes);
    EXPECT_FALSE(RemoveProject(Folder, u"Tool", Dialogs));
    EXPECT_TRUE(PathExists(path("Tool.ini")));
    EXPECT_EQ(ReadBytes(path("Tool.txt")), "notes");
    std::vector<MessageRequest> messages = Dialogs.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].Icon, MessageIcon::Warning);
    EXPECT_NE(messages[1].Text.find(u"\"Tool\" could not be removed"), std::u16string::npos);
    EXPECT_NE(messages[1].Text.find(Folder + kSep16 + u"Tool.ini"), std::u16string::npos);
}

// A blank name returns false without a dialog. A name with no file reports "File not found" with
// the .ini path, and no question is asked first.
TEST_F(ProjectsTest, RemoveWithoutNameOrFile) {
    EXPECT_FALSE(RemoveProject(Folder, u" ", Dialogs));
    EXPECT_TRUE(Dialogs.Requests.empty());
    EXPECT_FALSE(RemoveProject(Folder, u"Gone", Dialogs));
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"File not found: " + Folder + kSep16 + u"Gone.ini");
}

// A cancelled input gives nullopt, and an answer comes back untrimmed, its leading space included.
// AskSaveChanges returns true only for Yes.
TEST_F(ProjectsTest, QuestionsForNewAndForLeavingAProduct) {
    Dialogs.InputAnswers.push_back(std::nullopt);
    EXPECT_FALSE(AskNewProjectName(Dialogs));
    Dialogs.InputAnswers.push_back(u" Tool");
    EXPECT_EQ(AskNewProjectName(Dialogs), u" Tool");
    const auto& input = std::get<InputRequest>(Dialogs.Requests[0]);
    EXPECT_EQ(input.Caption, u"Tarvel Updater");
    EXPECT_EQ(input.Prompt, u"Enter Product Name:");
    EXPECT_EQ(input.Initial, u"");

    Dialogs.Answers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(AskSaveChanges(Dialogs, u"A"));
    EXPECT_TRUE(AskSaveChanges(Dialogs, u"A"));
    const MessageRequest question = Dialogs.Messages().back();
    EXPECT_EQ(question.Text, u"Save changes for \"A\"?");
    EXPECT_EQ(question.Caption, kMainWindowCaption);
    EXPECT_EQ(question.Buttons, MessageButtons::YesNo);
}

// A value with a line break would become keys of its own in the project
// file (and, through it, in what is published): refused, nothing written.
TEST_F(ProjectsTest, ASingleLineValueWithALineBreakIsNotSaved) {
    using F = SettingField;
    struct Case {
        F Field;
        std::u16string TProductSettings::*Member;
    };
    // Each single-line string field is paired with its member. A CR LF followed by a key is
    // appended to it, and the save must be refused before any file is made.
    const Case cases[] = {
        {F::Name, &TProductSettings::Name},
        {F::AppEdition, &TProductSettings::AppEdition},
        {F::NewVersion, &TProductSettings::NewVersion},
        {F::DownloadLink, &TProductSettings::DownloadLink},
        {F::URLParameters, &TProductSettings::URLParameters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(SingleLineFieldName(c.Field)));
        TProductSettings s = named(u"Tool");
        s.*c.Member += u"\r\nUpdateURL=https://attacker.test/update.txt";
        Dialogs.Requests.clear();
        const SaveOutcome outcome = save(s);
        EXPECT_EQ(outcome.Result, SaveResult::Refused);
        EXPECT_EQ(outcome.Focus, c.Field);
        EXPECT_FALSE(PathExists(path("Tool.ini")));
        // No file is created under the text that comes before the break either.
        EXPECT_FALSE(PathExists(path("Tool\r\nUpdateURL=https:")));
        ASSERT_EQ(Dialogs.Messages().size(), 1u);
        EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Warning);
        // rfind from position 0 checks that the warning starts with the field's display name.
        EXPECT_EQ(Dialogs.Messages()[0].Text.rfind(SingleLineFieldName(c.Field), 0), 0u)
            << Utf16ToUtf8(Dialogs.Messages()[0].Text);
    }
    // The What's New text is several lines by nature.
    TProductSettings s = named(u"Tool");
    s.Changes = u"[1.2]\r\nFaster";
    EXPECT_EQ(save(s).Result, SaveResult::Saved);
}

// A companion remembered in the ANSI code page that cannot hold the text
// becomes UTF-8 with its mark, rather than a text of question marks; text
// the page holds is written as before.
TEST_F(ProjectsTest, TheCompanionKeepsEveryCharacter) {
    // The whole test runs with code page 1252 set through the environment, whatever the machine's
    // own setting is.
    test::ScopedEnv page("TARVEL_ACP", "1252");
    struct Case {
        const char* Name;
        std::u16string Text;
        TextEncoding Remembered;
        TextEncoding Written;
        std::string Bytes;
    };
    const Case cases[] = {
        {"Latin in 1252", u"[1.2]\r\nCaf\u00E9", TextEncoding::Ansi, TextEncoding::Ansi,
         "[1.2]\r\nCaf\xE9"},
        {"Cyrillic", u"[1.2]\r\n\u041A\u0430\u0444\u0435", TextEncoding::Ansi, TextEncoding::Utf8,
         std::string(kMark) + "[1.2]\r\n\xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5"},
        {"CJK", u"[1.2]\r\n\u4E2D\u6587", TextEncoding::Ansi, TextEncoding::Utf8,
         std::string(kMark) + "[1.2]\r\n\xE4\xB8\xAD\xE6\x96\x87"},
        {"UTF-16 stays", u"\u4E2D", TextEncoding::Utf16LE, TextEncoding::Utf16LE,
         std::string("\xFF\xFE\x2D\x4E", 4)},
    };
    // Each case saves with its remembered encoding, checks the encoding reported and the exact
    // bytes, then loads with ANSI to show that the bytes, mark included, give back the same text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TProductSettings s = named(u"Tool");
        s.Changes = c.Text;
        const SaveOutcome outcome = save(s, c.Remembered);
        ASSERT_EQ(outcome.Result, SaveResult::Saved);
        EXPECT_EQ(outcome.CompanionEncoding, c.Written);
        EXPECT_EQ(ReadBytes(path("Tool.txt")), c.Bytes);
        const std::optional<LoadedProject> loaded =
            LoadProject(Folder, u"Tool", TextEncoding::Ansi, Dialogs);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->Settings.Changes, c.Text);
    }
}

// The files of a project changed by another program since they were loaded
// are not overwritten unasked.
TEST_F(ProjectsTest, ASaveOverFilesChangedSinceTheyWereLoadedAsks) {
    TProductSettings s = named(u"Tool");
    s.Changes = u"notes";
    ASSERT_EQ(save(s).Result, SaveResult::Saved);
    std::optional<LoadedProject> loaded = LoadProject(Folder, u"Tool", TextEncoding::Ansi, Dialogs);
    ASSERT_TRUE(loaded);
    // The state recorded at load equals what ReadProjectFilesState gives for the .ini path, so the
    // two can be compared later.
    const ProjectFilesState known = loaded->State;
    EXPECT_EQ(known, ReadProjectFilesState(U16(path("Tool.ini"))));

    // Nothing changed: no question.
    s.AppEdition = u"Home";
    // Passing the known state turns the check on. Unchanged files save without a question, and the
    // outcome carries the new state, which the next save must be given.
    SaveOutcome outcome = SaveProject(Folder, s, TextEncoding::Ansi, Dialogs, &known);
    EXPECT_EQ(outcome.Result, SaveResult::Saved);
    EXPECT_TRUE(Dialogs.Messages().empty());
    ASSERT_TRUE(outcome.Written);
    EXPECT_EQ(*outcome.Written, ReadProjectFilesState(U16(path("Tool.ini"))));
    const ProjectFilesState saved = *outcome.Written;

    // Another program sets the version; a save from the old state asks, and
    // No keeps what the other program wrote.
    TProductSettings other = s;
    other.NewVersion = u"9.9";
    // A save with no state skips the check, so it plays the other program's write.
    ASSERT_EQ(save(other).Result, SaveResult::Saved);
    const std::string theirs = ReadBytes(path("Tool.ini"));
    Dialogs.Answers = {MessageAnswer::No};
    // The state in saved no longer matches the files, so the question is asked. No returns
    // Refused, with no Written state, and their bytes stay.
    outcome = SaveProject(Folder, s, TextEncoding::Ansi, Dialogs, &saved);
    EXPECT_EQ(outcome.Result, SaveResult::Refused);
    EXPECT_FALSE(outcome.Written);
    EXPECT_EQ(ReadBytes(path("Tool.ini")), theirs);
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    const MessageRequest question = Dialogs.Messages()[0];
    EXPECT_EQ(question.Text, u"\"" + U16(path("Tool.ini")) +
                                 u"\" was changed by another program since it was loaded. "
                                 u"Overwrite it?");
    EXPECT_EQ(question.Icon, MessageIcon::Question);
    EXPECT_EQ(question.Buttons, MessageButtons::YesNo);
    EXPECT_EQ(question.Caption, kMainWindowCaption);

    // Yes overwrites.
    Dialogs.Answers = {MessageAnswer::Yes};
    outcome = SaveProject(Folder, s, TextEncoding::Ansi, Dialogs, &saved);
    EXPECT_EQ(outcome.Result, SaveResult::Saved);
    EXPECT_EQ(ReadProjectFile(U16(path("Tool.ini"))).NewVersion, s.NewVersion);

    // Only the companion changed: the question names it.
    const ProjectFilesState now = *outcome.Written;
    Base.write("App/Tool.txt", "edited elsewhere");
    Dialogs.Requests.clear();
    Dialogs.Answers = {MessageAnswer::No};
    EXPECT_EQ(SaveProject(Folder, s, TextEncoding::Ansi, Dialogs, &now).Result,
              SaveResult::Refused);
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    // When only the companion changed, the question begins with the companion's quoted path.
    EXPECT_EQ(Dialogs.Messages()[0].Text.rfind(u"\"" + U16(path("Tool.txt")) + u"\"", 0), 0u);
    EXPECT_EQ(ReadBytes(path("Tool.txt")), "edited elsewhere");

    // A save under another name goes over that project without a question,
    // as "New..." always has.
    Dialogs.Requests.clear();
    // The check applies only to the project the state was taken from, so a save under another name
    // goes through without a question.
    TProductSettings renamed = s;
    renamed.Name = u"Other";
    EXPECT_EQ(SaveProject(Folder, renamed, TextEncoding::Ansi, Dialogs, &now).Result,
              SaveResult::Saved);
    EXPECT_TRUE(Dialogs.Messages().empty());
}

// After a save and a load no file is left at ProjectLockPath, and the listing shows only the
// project.
TEST_F(ProjectsTest, NoLockFileStaysBehind) {
    ASSERT_EQ(save(named(u"Tool")).Result, SaveResult::Saved);
    ASSERT_TRUE(LoadProject(Folder, u"Tool", TextEncoding::Ansi, Dialogs));
    EXPECT_FALSE(PathExists(Utf16ToUtf8(ProjectLockPath(Folder))));
    EXPECT_EQ(ListProjects(Folder, u"").Names, std::vector<std::u16string>{u"Tool"});
}

// The callback runs only for a folder that exists.
TEST_F(ProjectsTest, OpenProjectFolderOnlyWhenItExists) {
    std::vector<std::u16string> opened;
    auto open = [&](const std::u16string& folder) { opened.push_back(folder); };
    OpenProjectFolder(Folder, open);
    OpenProjectFolder(Folder + kSep16 + u"missing", open);
    EXPECT_EQ(opened, std::vector<std::u16string>{Folder});
}

} // namespace
} // namespace tarvel
