// Loading a project into the native window and saving it changes nothing
// that was not changed: values longer than an edit control's default
// limit, the What's New units the control shows as breaks of its own or
// cannot hold (a NUL ends a control's text), and their displayed lines.
#include "Win32Fixture.h"

#include "platform/Unicode.h"
#include "store/ProjectFile.h"
#include "support/ScopedEnv.h"

namespace tarvel::test {
namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";

class TextKeptWhole : public Win32Fixture {
  protected:
    void SetUp() override { Tool.write("Languages/English.txt", ""); }

    // A project as a save from the window writes it, loaded at start-up.
    void StartWithProject(const TProductSettings& settings, std::string_view companion) {
        Config.write("Tarvel Updater/App/" + Utf16ToUtf8(settings.Name) + ".ini",
                     ProjectFileBytes(settings));
        Config.write("Tarvel Updater/App/" + Utf16ToUtf8(settings.Name) + ".txt", companion);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        registry.WriteString(u"Name", settings.Name);
        Start();
        ASSERT_EQ(TextOf("Edit1"), settings.Name);
    }
    static TProductSettings Project() {
        TProductSettings s;
        s.Name = u"Kept";
        s.Language = u"English";
        return s;
    }
};

TEST_F(TextKeptWhole, ValuesOfFortyThousandCharactersComeBackWhole) {
    TProductSettings s = Project();
    s.DownloadLink = u"https://www.sample.test/" + std::u16string(40000, u'd');
    s.UpdaterParameters = std::u16string(40000, u'p');
    StartWithProject(s, "[1.2]");
    EXPECT_EQ(TextOf("Edit5").size(), s.DownloadLink.size());
    const std::string before = ReadBytes(ProjectFile("Kept.ini"));
    Click("Button6");
    EXPECT_EQ(ReadBytes(ProjectFile("Kept.ini")), before);
    // And typing goes on past the old limit.
    SendMessageW(Control("Edit7"), EM_SETSEL, 40000, 40000);
    Type("Edit7", u"q");
    EXPECT_EQ(TextOf("Edit7").size(), 40001u);
}

TEST_F(TextKeptWhole, ANulInWhatsNewComesBackAndIsLaidOutAsTheCommandLineDoes) {
    const std::u16string text =
        std::u16string(u"[1.2]\r\nOne") + u'\0' + u"two\r\n\u2029three\r\n" + u'\0';
    const std::string companion = std::string(kMark) + Utf16ToUtf8(text);
    StartWithProject(Project(), companion);
    EXPECT_EQ(Form->Memo1->Text(), text);
    EXPECT_EQ(TextOf("Memo1").find(u'\uFFFD'), 10u) << "shown by the replacement character";
    const DisplayedText shown = Form->Memo1->DisplayedLines();
    ASSERT_EQ(shown.Lines.size(), 4u);
    EXPECT_EQ(shown.Lines[1], std::u16string(u"One") + u'\0' + u"two");
    EXPECT_EQ(shown.Lines[3], std::u16string(1, u'\0'));
    EXPECT_FALSE(Form->HasUnsavedChanges());

    Type("Edit9", u"Home"); // a change elsewhere, so that the save writes
    Click("Button6");
    EXPECT_EQ(ReadBytes(ProjectFile("Kept.txt")), companion);

    // Once the user edits the box, the text is what it shows.
    SendMessageW(Control("Memo1"), EM_SETSEL, 0, 0);
    Type("Memo1", u"x");
    EXPECT_EQ(Form->Memo1->Text().find(u'\0'), std::u16string::npos);
    EXPECT_EQ(Form->Memo1->Text().substr(0, 7), u"x[1.2]\r");
}

} // namespace
} // namespace tarvel::test
