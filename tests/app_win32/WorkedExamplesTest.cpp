// The two files through the real controls, byte for byte: the worked
// example of Create "Updater.ini" (settings put into the controls, read
// back by the button's handler) and of Create "Update.txt" (typed in, the
// What's New lines as the multi-line box shows them).
#include "Win32Fixture.h"

#include "core/ProductSettings.h"
#include "platform/Unicode.h"
#include "support/WorkedExample.h"

namespace tarvel::test {
namespace {

class WorkedExamples : public Win32Fixture {
  protected:
    void SetUp() override {
        Tool.write("Updater.exe", "updater stub");
        Tool.write("Downloader.exe", "downloader stub");
        Tool.write("Languages/English.txt",
                   "[Updater]\r\n0=Updates for <AppName>\r\n1=\r\n2=Close\r\n");
        Start();
    }
};

TEST_F(WorkedExamples, CreateUpdaterIniByteForByte) {
    Tool.write("Apps/Sample Editor/SampleEditor.exe", ReadBytes(PeFixture("pe32-plain.exe")));
    TProductSettings s = WorkedExampleSettings(Tool.file16("Apps/Sample Editor/SampleEditor.exe"));
    // The name and the edition are typed below.
    s.Name.clear();
    s.AppEdition.clear();
    Form->ApplySettings(s);
    // What the user types.
    Type("Edit1", u"Sample Editor");
    Type("Edit9", u"Home");
    ASSERT_FALSE(TextOf("Edit2").empty()) << "the executable's version in the box";

    Click("Button1");
    const std::vector<MessageRequest> shown = Dialogs.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Icon, MessageIcon::Information) << Utf16ToUtf8(shown[0].Text);
    EXPECT_EQ(ReadBytes(Tool.file("Apps/Sample Editor/Updater.ini")),
              std::string(kWorkedUpdaterIni));
    EXPECT_EQ(ReadBytes(Tool.file("Apps/Sample Editor/Updater.exe")), "updater stub");
    EXPECT_TRUE(Checked("CheckBox2")) << "the downloader implied, ticked where it shows";
}

TEST_F(WorkedExamples, CreateUpdateTxtByteForByte) {
    Type("Edit6", u"https://www.sample.test/update.txt");
    SendMessageW(Control("Edit4"), EM_SETSEL, 0, -1);
    Type("Edit4", u"1.1");
    SendMessageW(Control("Edit5"), EM_SETSEL, 0, -1);
    Type("Edit5", u"D");
    Click("CheckBox10"); // no lines for the old versions
    // Enter in the box starts a paragraph.
    Type("Memo1", u"[1.1]\rAdded new features\rFixed some bugs\r\r[1.0]\rAdded new features\r"
                  u"Fixed some bugs");
    EXPECT_EQ(Form->Memo1->Text(), u"[1.1]\r\nAdded new features\r\nFixed some bugs\r\n\r\n"
                                   u"[1.0]\r\nAdded new features\r\nFixed some bugs");
    Dialogs.SaveAnswers.push_back(Config.file16("update.txt"));

    Click("Button4");
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Information)
        << Utf16ToUtf8(Dialogs.Messages()[0].Text);
    const auto* asked = std::get_if<SaveFileRequest>(&Dialogs.Requests.front());
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->FileName, u"update.txt") << "the name the address ends in";
    EXPECT_EQ(ReadBytes(Config.file("update.txt")),
              "[Update]\r\nVersion=1.1\r\nURL=D\r\n\r\n"
              "[1.1]\r\n0=Added new features\r\n1=Fixed some bugs\r\n\r\n"
              "[1.0]\r\n0=Added new features\r\n1=Fixed some bugs\r\n\r\n");
}

TEST_F(WorkedExamples, AParagraphWiderThanTheBoxGivesOneKeyPerDisplayedLine) {
    Type("Edit6", u"https://www.sample.test/update.txt");
    Click("CheckBox10");
    std::u16string paragraph;
    for (int i = 0; i < 30; ++i)
        paragraph += u"change" + std::u16string(1, char16_t(u'a' + i % 26)) + u" ";
    Form->Memo1->SetText(u"[1.1]\r\n" + paragraph);
    const DisplayedText shown = Form->Memo1->DisplayedLines();
    ASSERT_GT(shown.Lines.size(), 2u) << "the box wraps the paragraph";
    Dialogs.SaveAnswers.push_back(Config.file16("update.txt"));
    Click("Button4");
    const std::string written = ReadBytes(Config.file("update.txt"));
    // One key per displayed line after the version's own.
    const std::string last = "\r\n" + std::to_string(shown.Lines.size() - 2) + "=change";
    const std::string beyond = "\r\n" + std::to_string(shown.Lines.size() - 1) + "=";
    EXPECT_NE(written.find("[1.1]\r\n0=change"), std::string::npos) << written;
    EXPECT_NE(written.find(last), std::string::npos) << written;
    EXPECT_EQ(written.find(beyond), std::string::npos) << written;
}

} // namespace
} // namespace tarvel::test
