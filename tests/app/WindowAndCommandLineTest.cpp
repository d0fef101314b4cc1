// The window and the command line on the same project write the same bytes:
// a save from the window against `tarvel set`, and update.txt from the
// window's button against `tarvel update-txt`, a word-wrapped paragraph
// included.
#include "SessionFixture.h"

#include "platform/Unicode.h"
#include "support/RunProgram.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvel::test {
namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";

class WindowAndCommandLine : public SessionFixture {
  protected:
    // The code page is pinned to 1252 for every test in this fixture, which is the encoding the
    // Changes bytes are written in.
    ScopedEnv CodePage{"TARVEL_ACP", "1252"};

    void SetUp() override {
        // English has one [Updater] entry and German is empty, so both languages exist for the
        // window and for the command line given --tool-folder.
        Tool.write("Languages/English.txt", "[Updater]\r\n0=x\r\n");
        Tool.write("Languages/German.txt", "");
        // Language is written as "english". SaveWritesTheSameProject expects "Language=English" in
        // the saved file, so both writers must produce the same spelling.
        const std::string body =
            "[Info]\r\nName=Sample Editor\r\nMethod=2\r\nVersion=1.0\r\nGUID={G}\r\n"
            "UpdateURL=https://www.sample.test/update.txt\r\nNewVersion=1.1\r\n"
            "DownloadLink=https://www.sample.test/setup.exe\r\nLanguage=english\r\n"
            "SupportOldVer=1\r\nUpdateFrequency=0x3\r\nCheckUpdaterParam=&old\r\n";
        // The same project twice: one for the window, one for the command line.
        for (const char* folder : {"Tarvel Updater/App/", "cli/"}) {
            // Both folders get identical bytes, so any difference afterwards comes from the
            // window's writer or the command line's writer, never from the input.
            Config.write(std::string(folder) + "Sample Editor.ini", std::string(kMark) + body);
            Config.write(std::string(folder) + "Sample Editor.txt", Changes);
        }
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        // The registry's Name makes Start load "Sample Editor" from the window's folder; the
        // assertion confirms it was loaded.
        registry.WriteString(u"Name", u"Sample Editor");
        Start();
        ASSERT_EQ(Form->Edit1->text(), QStringLiteral("Sample Editor"));
    }

    // Appends --folder cli so the command line works only on its own copy. The arguments are taken
    // by value, so a braced list can be passed and extended.
    ProgramRun Tarvel(std::vector<std::string> arguments) const {
        arguments.insert(arguments.end(), {"--folder", Config.file("cli")});
        return RunProgram(TARVEL_CLI, arguments);
    }
    std::string Window(std::string_view name) const {
        return ReadBytes(ProjectFolder() + "/" + std::string(name));
    }
    std::string CommandLine(std::string_view name) const {
        return ReadBytes(Config.file("cli/" + std::string(name)));
    }

    // A paragraph the box breaks into several lines, in the ANSI file's
    // encoding (1252).
    std::string Changes = "[1.1]\r\nThe editor now opens files of any size at once, keeps "
                          "its place in each of them between sessions, and prints "
                          "\xE9tiquettes in colour.\r\n\r\n[1.0]\r\nFirst release";
};

// Typing "1.2" into Edit4 and ticking CheckBox8 mirror the command line's NewVersion=1.2 and
// 64bit=1. Both the .ini and the .txt must match byte for byte, and the .txt must still equal
// Changes.
TEST_F(WindowAndCommandLine, SaveWritesTheSameProject) {
    Form->Edit4->setFocus();
    Form->Edit4->selectAll();
    QTest::keyClicks(Form->Edit4, QStringLiteral("1.2"));
    Form->CheckBox8->setChecked(true);
    Form->Button6->click();

    const ProgramRun run =
        Tarvel({"set", "Sample Editor", "NewVersion=1.2", "64bit=1", "--tool-folder", Tool.path()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(Window("Sample Editor.ini"), CommandLine("Sample Editor.ini"));
    EXPECT_EQ(Window("Sample Editor.txt"), CommandLine("Sample Editor.txt"));
    EXPECT_NE(Window("Sample Editor.ini").find("Language=English\r\n"), std::string::npos);
    EXPECT_EQ(Window("Sample Editor.txt"), Changes);
}

TEST_F(WindowAndCommandLine, UpdateTxtBreaksTheParagraphWhereTheBoxDoes) {
    // Line breaks depend on the box's width, so the form must be at its designed size. The save
    // answer gives the path, and one Information message reports the write.
    ASSERT_EQ(Form->size(), TForm1::kDesignClientSize) << "the box at its designed size";
    Dialogs.SaveAnswers.push_back(Config.file16("window-update.txt"));
    Form->Button4->click();
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Information);

    const ProgramRun run =
        Tarvel({"update-txt", "Sample Editor", "-o", Config.file("cli-update.txt")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string window = ReadBytes(Config.file("window-update.txt"));
    EXPECT_EQ(window, ReadBytes(Config.file("cli-update.txt")));
    // A "1=" key after a line break shows the paragraph became more than one numbered line.
    EXPECT_NE(window.find("\r\n1="), std::string::npos) << "the paragraph was broken: " << window;
}

// The box shows a paragraph separator by a stand-in; both lay it out the
// same, so both break the paragraph at the same places.
TEST_F(WindowAndCommandLine, UpdateTxtOfAParagraphWithStandInsIsTheSame) {
    // The same changes text goes to both folders, and LoadProject rereads it into the window.
    // --lossy lets the command line write units 1252 cannot hold, and the window's button must
    // produce identical bytes.
    const std::string changes =
        "\xEF\xBB\xBF[1.1]\r\nOpens files\xE2\x80\xA9\xE2\x80\xA9"
        "of any size at once and keeps its place\xEF\xB7\x90 in each of them, so that "
        "sessions go on where they ended.";
    for (const char* folder : {"Tarvel Updater/App/", "cli/"})
        Config.write(std::string(folder) + "Sample Editor.txt", changes);
    Form->LoadProject();
    ASSERT_EQ(Form->size(), TForm1::kDesignClientSize) << "the box at its designed size";
    Dialogs.SaveAnswers.push_back(Config.file16("window-update.txt"));
    Form->Button4->click();
    const ProgramRun run =
        Tarvel({"update-txt", "Sample Editor", "--lossy", "-o", Config.file("cli-update.txt")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string window = ReadBytes(Config.file("window-update.txt"));
    EXPECT_EQ(window, ReadBytes(Config.file("cli-update.txt")));
    EXPECT_NE(window.find("\r\n1="), std::string::npos) << "the paragraph was broken: " << window;
    EXPECT_NE(window.find("files??of"), std::string::npos) << "each unit one '?' in 1252";
}

// The window and `tarvel set` on one project: the window's save does not
// silently undo what the command line wrote since the window loaded it.
TEST_F(WindowAndCommandLine, ASaveOverAChangeFromTheCommandLineAsksFirst) {
    const std::string project = ProjectFolder() + "/Sample Editor.ini";
    // The command line writes into the window's own project folder after the window loaded it. Its
    // output names both files it wrote.
    const ProgramRun run = RunProgram(
        TARVEL_CLI, {"set", "Sample Editor", "NewVersion=7.0", "--folder", ProjectFolder()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out, "wrote " + project + "\nwrote " + ProjectFolder() + "/Sample Editor.txt\n");
    const std::string theirs = ReadBytes(project);

    Form->Edit9->setFocus();
    QTest::keyClicks(Form->Edit9, QStringLiteral("Pro"));
    // The answer No to the overwrite question leaves the command line's file untouched and keeps
    // the typed "Pro" pending.
    Dialogs.Answers.push_back(MessageAnswer::No);
    Form->Button6->click();
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Text,
              u"\"" + U16(project) +
                  u"\" was changed by another program since it was loaded. Overwrite it?");
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Question);
    EXPECT_EQ(ReadBytes(project), theirs) << "No keeps the command line's change";
    EXPECT_TRUE(Form->HasUnsavedChanges()) << "and the window's edits unsaved";

    // Closing asks through its save; Yes there overwrites as before.
    Dialogs.Answers = {MessageAnswer::Yes, MessageAnswer::Yes};
    // Closing asks "Save changes?" and then repeats the overwrite question; the two Yes answers
    // are used in that order. The window's NewVersion=1.1 then replaces the command line's 7.0.
    ASSERT_TRUE(Close());
    const std::vector<MessageRequest> messages = Dialogs.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1].Text, u"Save changes for \"Sample Editor\"?");
    EXPECT_EQ(messages[2].Text, messages[0].Text);
    const std::string saved = ReadBytes(project);
    EXPECT_NE(saved.find("AppEdition=Pro\r\n"), std::string::npos);
    EXPECT_NE(saved.find("NewVersion=1.1\r\n"), std::string::npos) << "the window's value";
}

// After the window's own save, a second save finds no outside change, so no dialog appears. No
// .tarvel.lock file remains afterwards.
TEST_F(WindowAndCommandLine, NoQuestionWhenNothingChangedElsewhere) {
    Form->Edit9->setFocus();
    QTest::keyClicks(Form->Edit9, QStringLiteral("Pro"));
    Form->Button6->click();
    QTest::keyClicks(Form->Edit9, QStringLiteral("fessional"));
    Form->Button6->click();
    EXPECT_TRUE(Dialogs.Requests.empty());
    EXPECT_NE(ReadBytes(ProjectFolder() + "/Sample Editor.ini").find("AppEdition=Professional"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(ProjectFolder() + "/.tarvel.lock"));
}

// A window started without any project, and New... in it, against `tarvel
// new`: the same defaults, from the one place they live.
class FreshWindowAndNew : public SessionFixture {};

// New... takes its name from the input answer. The window's .ini must equal the one from `tarvel
// new` with the same tool folder, Language=English included, and neither side writes a .txt.
TEST_F(FreshWindowAndNew, NewSavesWhatAFreshWindowSaves) {
    Tool.write("Languages/English.txt", "[Updater]\r\n0=x\r\n");
    Tool.write("Languages/German.txt", "");
    Start();
    Dialogs.InputAnswers.push_back(u"Fresh Product");
    Form->New1->trigger();
    const ProgramRun run =
        RunProgram(TARVEL_CLI, {"new", "Fresh Product", "--folder", Config.file("cli"),
                                "--tool-folder", Tool.path()});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string window = ReadBytes(ProjectFolder() + "/Fresh Product.ini");
    EXPECT_EQ(window, ReadBytes(Config.file("cli/Fresh Product.ini")));
    EXPECT_NE(window.find("\r\nLanguage=English\r\n"), std::string::npos) << window;
    EXPECT_FALSE(std::filesystem::exists(ProjectFolder() + "/Fresh Product.txt"));
    EXPECT_FALSE(std::filesystem::exists(Config.file("cli/Fresh Product.txt")));
}

} // namespace
} // namespace tarvel::test
