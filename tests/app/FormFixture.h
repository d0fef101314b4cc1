// A shown main window over a folder of its own, with scripted dialogs, and
// the helpers its tests share.
#pragma once

#include "SessionFixture.h"

#include <QComboBox>
#include <QTest>

#include <string>

namespace tarvel::test {

// Picks another item as the user does, with the arrow keys, one item at a
// time.
inline void UserPick(QComboBox* combo, int index) {
    combo->setFocus();
    while (combo->currentIndex() < index)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > index)
        QTest::keyClick(combo, Qt::Key_Up);
}

// A session whose window is open from the start; the tool's folder is
// Folder.
class FormFixture : public SessionFixture {
  protected:
    void SetUp() override { Start(); }

    TempDir& Folder = Tool;
};

inline std::u16string Text(const QString& text) {
    return text.toStdU16String();
}

} // namespace tarvel::test
