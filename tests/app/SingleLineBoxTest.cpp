// The window's single-line boxes take what the user puts in as the
// platform's own single-line box does: a pasted or dropped text up to its
// first line break, the rest of the box as it was. So a line break never
// reaches a value, nor the files the value is written to.
#include "FormFixture.h"

#include "app/ControlText.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>

namespace tarvel::test {
namespace {

using SingleLineBox = FormFixture;

struct PasteCase {
    const char* Name;
    QString Before;
    int SelectFrom; // the cursor when SelectTo is -1
    int SelectTo;
    QString Pasted;
    QString After;
};

TEST_F(SingleLineBox, APasteKeepsTheTextUpToItsFirstLineBreak) {
    const PasteCase cases[] = {
        {"CR LF in an empty box", "", 0, -1, "2.1\r\nDownloadLink=https://attacker.test/x.exe",
         "2.1"},
        {"lone LF in the middle", "ab", 1, -1, "X\nY", "aXb"},
        {"lone CR at the end", "ab", 2, -1, "c\rd", "abc"},
        {"a break first pastes nothing", "ab", 1, -1, "\r\n[Junk]", "ab"},
        {"over a selection", "1.0.0", 2, 5, "1\r\n[Junk]", "1.1"},
        {"the pasted text repeats the box", "ab", 1, -1, "b\nb", "abb"},
        {"no break at all", "ab", 1, -1, "\tx", "a\txb"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QLineEdit* box = Form->Edit4;
        box->setText(c.Before);
        box->setFocus();
        if (c.SelectTo < 0)
            box->setCursorPosition(c.SelectFrom);
        else
            box->setSelection(c.SelectFrom, c.SelectTo - c.SelectFrom);
        QApplication::clipboard()->setText(c.Pasted);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), c.After);
        if (c.Before != c.After) {
            EXPECT_TRUE(box->isModified()) << "a paste is the user's change";
        }
    }
}

TEST_F(SingleLineBox, EveryBoxAndEveryWayInKeepsOneLine) {
    for (QLineEdit* box : Form->EditBoxes()) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setEnabled(true);
        box->setText(QStringLiteral("v"));
        box->setFocus();
        box->end(false);
        QApplication::clipboard()->setText(QStringLiteral("1\r\nKey=forged"));
        box->paste();
        EXPECT_EQ(box->text(), QStringLiteral("v1"));
        box->insert(QStringLiteral("2\n[Junk]"));
        EXPECT_EQ(box->text(), QStringLiteral("v12"));
    }
}

TEST_F(SingleLineBox, ADroppedTextIsCutAsAPasteIs) {
    QLineEdit* box = Form->Edit5;
    box->setText(QStringLiteral("https://x.test/"));
    QMimeData data;
    data.setText(QStringLiteral("a.exe\r\nURL=https://attacker.test/x.exe"));
    const QPoint end(box->width() - 2, box->height() / 2); // after the text
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &drop);
    EXPECT_EQ(box->text(), QStringLiteral("https://x.test/a.exe"));
}

TEST_F(SingleLineBox, ValuesOfAnyLengthStayWhole) {
    const std::u16string long40k(40000, u'x');
    for (QLineEdit* box : Form->EditBoxes()) {
        SCOPED_TRACE(box->objectName().toStdString());
        SetEditText(box, long40k);
        EXPECT_EQ(EditText(box).size(), 40000u);
    }
}

} // namespace
} // namespace tarvel::test
