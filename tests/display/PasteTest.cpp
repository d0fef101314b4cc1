// A paste into a single-line box with the keyboard, through the X server
// and the X clipboard, as a user pastes: the box keeps the text up to its
// first line break, and the save writes no forged key.
#include "XDisplay.h"
#include "app/SessionFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>

namespace tarvel::test {
namespace {

class Paste : public SessionFixture {
  protected:
    bool WaitForFocus(QWidget* widget) {
        for (int tries = 0; tries < 100; ++tries) {
            if (QApplication::focusWidget() == widget && Form->isActiveWindow())
                return true;
            QTest::qWait(50);
        }
        return false;
    }
};

TEST_F(Paste, APastedLineBreakEndsThePasteNotTheValue) {
    Start();
    Form->activateWindow();
    Form->Edit1->setText(QStringLiteral("Sample"));
    Form->Edit4->setFocus();
    ASSERT_TRUE(WaitForFocus(Form->Edit4));
    QApplication::clipboard()->setText(
        QStringLiteral("2.1\r\nDownloadLink=https://attacker.test/x.exe"));
    QTest::qWait(100);
    XTool("xdotool", {"key", "--clearmodifiers", "ctrl+a", "ctrl+v"});
    QTest::qWait(300);
    EXPECT_EQ(Form->Edit4->text(), QStringLiteral("2.1"));
    EXPECT_TRUE(Form->HasUnsavedChanges());

    Form->Button6->click();
    const std::string saved = ReadBytes(ProjectFolder() + "/Sample.ini");
    EXPECT_NE(saved.find("\r\nNewVersion=2.1\r\nDownloadLink="), std::string::npos) << saved;
    EXPECT_EQ(saved.find("attacker"), std::string::npos) << saved;
}

} // namespace
} // namespace tarvel::test
