// Loading a project into the window and saving it changes nothing that
// was not changed: values of any length, What's New text with the units
// the box's document would take for breaks of its own, and characters the
// companion's remembered code page cannot hold.
#include "SessionFixture.h"

#include "app/ControlText.h"
#include "app/DisplayedLines.h"
#include "platform/Unicode.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tarvel::test {
namespace {

constexpr std::string_view kMark = "\xEF\xBB\xBF";

class TextKeptWhole : public SessionFixture {
  protected:
    ScopedEnv CodePage{"TARVEL_ACP", "1252"};

    void SetUp() override { Tool.write("Languages/English.txt", ""); }

    std::string AppPath(std::string_view name) const {
        return ProjectFolder() + "/" + std::string(name);
    }
    // A project as a save from the window writes it, loaded at start-up.
    void StartWithProject(const TProductSettings& settings, std::string_view companion) {
        Config.write("Tarvel Updater/App/" + Utf16ToUtf8(settings.Name) + ".ini",
                     ProjectFileBytes(settings));
        Config.write("Tarvel Updater/App/" + Utf16ToUtf8(settings.Name) + ".txt", companion);
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
        registry.WriteString(u"Name", settings.Name);
        Start();
        ASSERT_EQ(EditText(Form->Edit1), settings.Name);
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
    EXPECT_EQ(EditText(Form->Edit5).size(), s.DownloadLink.size());
    const std::string before = ReadBytes(AppPath("Kept.ini"));
    Form->Button6->click();
    EXPECT_EQ(ReadBytes(AppPath("Kept.ini")), before);
}

TEST_F(TextKeptWhole, WhatsNewUnitsTheBoxWouldTakeForBreaksComeBack) {
    const std::u16string text = u"[1.2]\r\nOne\u2029two \u2029\u2029three\r\n\uFDD0frame\uFDD1 "
                                u"\u00B6 typed pilcrow\r\n\u2028line separator";
    const std::string companion = std::string(kMark) + Utf16ToUtf8(text);
    StartWithProject(Project(), companion);
    EXPECT_EQ(MemoText(Form->Memo1), text);
    EXPECT_EQ(Form->Memo1->document()->blockCount(), 4) << "no paragraph of their own";
    EXPECT_FALSE(Form->HasUnsavedChanges());
    Form->Button6->click();
    EXPECT_EQ(ReadBytes(AppPath("Kept.txt")), companion);

    // Typing beside a stand-in types what is typed. In the box, CR LF is one
    // position: the first U+2029 stands one before its place in the text.
    const size_t separator = text.find(u'\u2029');
    QTextCursor cursor(Form->Memo1->document());
    cursor.setPosition(static_cast<int>(separator)); // just after it
    Form->Memo1->setTextCursor(cursor);
    Form->Memo1->setFocus();
    QTest::keyClicks(Form->Memo1, QStringLiteral("x"));
    std::u16string typed = text;
    typed.insert(separator + 1, u"x");
    EXPECT_EQ(MemoText(Form->Memo1), typed);

    // The lines update.txt receives hold the units, not their stand-ins.
    const DisplayedText lines = DisplayedLines(Form->Memo1);
    std::u16string joined;
    for (const std::u16string& line : lines.Lines)
        joined += line;
    EXPECT_NE(joined.find(u"\uFDD0frame\uFDD1"), std::u16string::npos);
    EXPECT_NE(joined.find(u"One\u2029xtwo \u2029\u2029three"), std::u16string::npos);
}

TEST_F(TextKeptWhole, TextTheAnsiCompanionCannotHoldIsSavedAsUtf8) {
    StartWithProject(Project(), "[1.2]\r\nCaf\xE9");
    Form->Button6->click();
    EXPECT_EQ(ReadBytes(AppPath("Kept.txt")), "[1.2]\r\nCaf\xE9") << "as it was";

    Form->Memo1->moveCursor(QTextCursor::End);
    Form->Memo1->setFocus();
    QTest::keyClick(Form->Memo1, Qt::Key_Return);
    // Typed through an input method: a key event carrying the text.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier,
                    QString::fromStdU16String(u"\u041A\u0430\u0444\u0435 \u4E2D"));
    QApplication::sendEvent(Form->Memo1, &typed);
    Form->Button6->click();
    EXPECT_EQ(ReadBytes(AppPath("Kept.txt")),
              std::string(kMark) + "[1.2]\r\nCaf\xC3\xA9\r\n\xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5 "
                                   "\xE4\xB8\xAD");
    EXPECT_EQ(Form->WhatsNewEncoding, TextEncoding::Utf8) << "remembered from now on";
    EXPECT_TRUE(Dialogs.Requests.empty());
}

TEST_F(TextKeptWhole, AnInvalidCodePageVariableIsToldAtStartUp) {
    ScopedEnv invalid("TARVEL_ACP", "utf8");
    Start();
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Icon, MessageIcon::Warning);
    EXPECT_EQ(Dialogs.Messages()[0].Text, u"TARVEL_ACP=\"utf8\" names no supported code page; "
                                          u"the locale's code page is used instead.");
}

} // namespace
} // namespace tarvel::test
