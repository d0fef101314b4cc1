// Keys typed on the keyboard (through the X server, as a user's are): Tab
// and Shift+Tab leave the What's New box like every other control, and
// never put a tab into the text.
#include "XDisplay.h"
#include "app/SessionFixture.h"

#include <QApplication>
#include <QPlainTextEdit>

namespace tarvel::test {
namespace {

class WhatsNewKeys : public SessionFixture {
  protected:
    void Press(const std::string& keys) {
        XTool("xdotool", {"key", "--clearmodifiers", keys});
        QTest::qWait(150);
    }
    void Type(const std::string& text) {
        XTool("xdotool", {"type", text});
        QTest::qWait(150);
    }
    bool WaitForFocus(QWidget* widget) {
        for (int tries = 0; tries < 100; ++tries) {
            if (QApplication::focusWidget() == widget && Window->isActiveWindow())
                return true;
            QTest::qWait(50);
        }
        return false;
    }
};

TEST_F(WhatsNewKeys, TabAndShiftTabMoveTheFocusInsteadOfTyping) {
    Start();
    Window->activateWindow();
    Q(Form->Memo1)->setFocus();
    ASSERT_TRUE(WaitForFocus(Q(Form->Memo1)));
    Type("a");
    ASSERT_EQ(Q(Form->Memo1)->toPlainText(), QStringLiteral("a")) << "keys reach the box";

    Press("Tab");
    EXPECT_NE(QApplication::focusWidget(), Q(Form->Memo1));
    EXPECT_EQ(Q(Form->Memo1)->toPlainText(), QStringLiteral("a"));
    Press("shift+Tab");
    EXPECT_EQ(QApplication::focusWidget(), Q(Form->Memo1));
    Type("b");
    EXPECT_EQ(Q(Form->Memo1)->toPlainText(), QStringLiteral("ab"));
}

} // namespace
} // namespace tarvel::test
