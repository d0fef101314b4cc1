// Which user and program actions count as unsaved changes.
#include "FormFixture.h"

#include "app/ControlText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace tarvel::test {
namespace {

using ChangeTracking = FormFixture;

TEST_F(ChangeTracking, FreshWindowHasNothingUnsaved) {
    EXPECT_FALSE(Form->SettingsChanged);
    EXPECT_FALSE(Form->HasUnsavedChanges());
}

TEST_F(ChangeTracking, TypingIntoAnyEditBoxMarksItButProgramTextDoesNot) {
    // Under the Updater.ini source Edit2 accepts typing; without this the loop could not type into
    // every box.
    Q(Form->ComboBox1)->setCurrentIndex(kMethodUpdaterIni);
    Form->RefreshVersionSource(); // so that Edit2 takes typing
    // The program's setText leaves isModified false. Only a keystroke sets it, and
    // HasUnsavedChanges reads that flag directly rather than SettingsChanged.
    for (TextBox* edit : Form->EditBoxes()) {
        QLineEdit* box = Q(edit);
        SCOPED_TRACE(box->objectName().toStdString());
        box->setText(QStringLiteral("set by the program"));
        EXPECT_FALSE(box->isModified());
        EXPECT_FALSE(Form->HasUnsavedChanges());

        QTest::keyClicks(box, QStringLiteral("x"));
        EXPECT_TRUE(box->isModified());
        EXPECT_TRUE(Form->HasUnsavedChanges());
        EXPECT_FALSE(Form->SettingsChanged) << "edit boxes track themselves";

        box->setModified(false); // as a successful save leaves it
        EXPECT_FALSE(Form->HasUnsavedChanges());
    }
}

// Setting the text the box already holds keeps the user's modified flag. Different text clears it,
// so a refresh cannot hide a real edit unless it replaces that edit.
TEST_F(ChangeTracking, ProgramSettingTheSameTextKeepsTheModifiedFlag) {
    QTest::keyClicks(Q(Form->Edit7), QStringLiteral("-usefileversion"));
    SetEditText(Q(Form->Edit7), u"-usefileversion");
    EXPECT_TRUE(Q(Form->Edit7)->isModified());
    SetEditText(Q(Form->Edit7), u"other");
    EXPECT_FALSE(Q(Form->Edit7)->isModified());
}

// Name becomes the test's name. Act runs on the shown form, and Marks is what both SettingsChanged
// and HasUnsavedChanges must end as.
struct ChangeCase {
    const char* Name;
    std::function<void(TForm1&)> Act;
    bool Marks;
};

class ChangeEvents : public FormFixture, public testing::WithParamInterface<ChangeCase> {};

// Both checks must match Marks, so a case that set the flag without HasUnsavedChanges reporting
// it, or the reverse, fails.
TEST_P(ChangeEvents, SetOrLeaveSettingsChanged) {
    const ChangeCase& change = GetParam();
    change.Act(*Form);
    EXPECT_EQ(Form->SettingsChanged, change.Marks);
    EXPECT_EQ(Form->HasUnsavedChanges(), change.Marks);
}

void click(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton);
}

// The member pointer lets every check-box case differ only in which box is clicked and what is
// expected. The click goes through the mouse, as a user's would.
ChangeCase checkBoxCase(const char* name, CheckBox* TForm1::*box, bool marks) {
    return {name, [box](TForm1& form) { click(Q(form.*box)); }, marks};
}

// CheckBox9, CheckBox10, ComboBox2 and ComboBox3 are untracked. A program tick counts for
// CheckBox5 but not for CheckBox7. Combo selections count only when the user picks. Program text
// in Memo1 counts, except the empty text the box already held.
const ChangeCase kChangeCases[] = {
    checkBoxCase("CheckBox1", &TForm1::CheckBox1, true),
    checkBoxCase("CheckBox2", &TForm1::CheckBox2, true),
    checkBoxCase("CheckBox3", &TForm1::CheckBox3, true),
    checkBoxCase("CheckBox4", &TForm1::CheckBox4, true),
    checkBoxCase("CheckBox5", &TForm1::CheckBox5, true),
    checkBoxCase("CheckBox6", &TForm1::CheckBox6, true),
    checkBoxCase("CheckBox7", &TForm1::CheckBox7, true),
    checkBoxCase("CheckBox8", &TForm1::CheckBox8, true),
    checkBoxCase("CheckBox9Untracked", &TForm1::CheckBox9, false),
    checkBoxCase("CheckBox10Untracked", &TForm1::CheckBox10, false),
    {"ProgramTicksCheckBox5", [](TForm1& form) { Q(form.CheckBox5)->setChecked(true); }, true},
    {"ProgramLeavesCheckBox7AsItWas", [](TForm1& form) { Q(form.CheckBox7)->setChecked(true); },
     false},
    {"UserPicksComboBox1", [](TForm1& form) { UserPick(Q(form.ComboBox1), 2); }, true},
    {"ProgramSelectsComboBox1", [](TForm1& form) { Q(form.ComboBox1)->setCurrentIndex(0); }, false},
    {"UserPicksComboBox5",
     [](TForm1& form) {
         // A fresh ComboBox5 is filled here first so that index 1 exists to pick.
         Q(form.ComboBox5)->addItems({QStringLiteral("A"), QStringLiteral("B")});
         UserPick(Q(form.ComboBox5), 1);
     },
     true},
    {"ProgramSelectsComboBox5",
     [](TForm1& form) {
         Q(form.ComboBox5)->addItems({QStringLiteral("A"), QStringLiteral("B")});
         Q(form.ComboBox5)->setCurrentIndex(1);
     },
     false},
    {"ComboBox2Untracked", [](TForm1& form) { UserPick(Q(form.ComboBox2), 3); }, false},
    {"ComboBox3Untracked", [](TForm1& form) { UserPick(Q(form.ComboBox3), 2); }, false},
    {"TypingIntoMemo1",
     [](TForm1& form) { QTest::keyClicks(Q(form.Memo1), QStringLiteral("[1.1]")); }, true},
    {"ProgramTextInMemo1", [](TForm1& form) { SetMemoText(Q(form.Memo1), u"[1.0]\r\nFixes"); },
     true},
    {"ProgramLeavesMemo1AsItWas", [](TForm1& form) { SetMemoText(Q(form.Memo1), u""); }, false},
};

// Each case's Name serves as its parameter name, so the names must stay unique and usable as test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Events, ChangeEvents, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             return std::string(info.param.Name);
                         });

// Clearing Edit3's modified flag first leaves the browse button as the only source of a change.
// The empty open answer cancels the dialog, and the typed path stays.
TEST_F(ChangeTracking, BrowsingAndCancellingCountsAsAChange) {
    QTest::keyClicks(Q(Form->Edit3), QStringLiteral("/nowhere/app.exe"));
    Q(Form->Edit3)->setModified(false);
    Dialogs.OpenAnswers.push_back(std::nullopt);
    QTest::mouseClick(Q(Form->Button3), Qt::LeftButton);
    EXPECT_EQ(Text(Q(Form->Edit3)->text()), u"/nowhere/app.exe");
    EXPECT_TRUE(Form->SettingsChanged);
    EXPECT_TRUE(Form->HasUnsavedChanges());
}

// Typing into ComboBox4's line edit and picking an item must leave nothing unsaved.
TEST_F(ChangeTracking, SwitchesBoxIsNoSetting) {
    Q(Form->ComboBox4)->setFocus();
    QTest::keyClicks(Q(Form->ComboBox4)->lineEdit(), QStringLiteral("/Init"));
    UserPick(Q(Form->ComboBox4), 2);
    EXPECT_FALSE(Form->HasUnsavedChanges());
}

} // namespace
} // namespace tarvel::test
