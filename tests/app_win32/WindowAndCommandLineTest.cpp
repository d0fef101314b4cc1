// The window and tarvel.exe on the same project write the same update.txt:
// the window's box and the command line's hidden box break a paragraph at
// the same places.
#include "Win32Fixture.h"

#include "platform/Unicode.h"
#include "support/RunProgram.h"
#include "support/ScopedEnv.h"

namespace tarvel::test {
namespace {

// Put before each project file's body, as the companion text carries it too.
constexpr std::string_view kMark = "\xEF\xBB\xBF";

// The same project in two places: the window's project folder, which it loads at start, and a cli
// folder that only the command line reads.
class WindowAndCommandLine : public Win32Fixture {
  protected:
    void SetUp() override {
        Tool.write("Languages/English.txt", "[Updater]\r\n0=x\r\n");
        const std::string body =
            "[Info]\r\nName=Sample Editor\r\nMethod=2\r\nVersion=1.0\r\nGUID={G}\r\n"
            "UpdateURL=https://www.sample.test/update.txt\r\nNewVersion=1.1\r\n"
            "DownloadLink=https://www.sample.test/setup.exe\r\nLanguage=english\r\n"
            "SupportOldVer=1\r\n";
        // Both folders get identical files, so any difference between the two update.txt files
        // comes from the programs, not their input.
        for (const char* folder : {"Tarvel Updater/App/", "cli/"}) {
            Config.write(std::string(folder) + "Sample Editor.ini", std::string(kMark) + body);
            Config.write(std::string(folder) + "Sample Editor.txt", Changes);
        }
        // The product named here is the one the window opens; it must be written before Start,
        // which loads it.
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        registry.WriteString(u"Name", u"Sample Editor");
        Start();
        ASSERT_EQ(TextOf("Edit1"), u"Sample Editor");
    }

    ProgramRun Tarvel(std::vector<std::string> arguments) const {
        // The command line always reads the copy in cli, never the window's folder.
        arguments.insert(arguments.end(), {"--folder", Config.file("cli")});
        return RunProgram(TARVEL_CLI, arguments);
    }

    // A paragraph the box breaks into several lines, in UTF-8 with its mark.
    std::string Changes =
        "\xEF\xBB\xBF[1.1]\r\nThe editor now opens files of any size at once, keeps its place "
        "in each of them between sessions, and prints \xC3\xA9tiquettes in colour.\r\n\r\n"
        "[1.0]\r\nFirst release";
};

TEST_F(WindowAndCommandLine, UpdateTxtBreaksTheParagraphWhereTheBoxDoes) {
    RECT client{};
    GetClientRect(Window->Handle(), &client);
    // Where the box breaks lines depends on its width, so the comparison only holds at the
    // designed size.
    ASSERT_EQ(client.right, kDesignClientSize.Width) << "the box at its designed size";
    ASSERT_GT(Form->Memo1->DisplayedLines().Lines.size(), 6u) << "the paragraph is wrapped";
    // The scripted save dialog answers with this path; one Information message afterwards means
    // the save went through.
    Dialogs.SaveAnswers.push_back(Config.file16("window-update.txt"));
    Click("Button4");
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Information)
        << Utf16ToUtf8(Dialogs.Messages()[0].Text);

    const ProgramRun run =
        Tarvel({"update-txt", "Sample Editor", "-o", Config.file("cli-update.txt")});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string window = ReadBytes(Config.file("window-update.txt"));
    EXPECT_EQ(window, ReadBytes(Config.file("cli-update.txt")));
    // Equal files could both be unbroken; this shows that a break reached the output.
    EXPECT_NE(window.find("\r\n1="), std::string::npos) << "the paragraph was broken: " << window;
}

} // namespace
} // namespace tarvel::test
