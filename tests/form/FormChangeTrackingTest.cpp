// What counts as an unsaved change, seen through the control doubles.
#include "FormFixture.h"

namespace tarvel::test {
namespace {

class FormChanges : public FormFixture {
  protected:
    void SetUp() override { Create(); }
};

TEST_F(FormChanges, TypingMarksAnEditBoxAndTheProgramsTextDoesNot) {
    // Every edit box is checked in turn. SetModified(false) at the end of each pass makes the next
    // box start with no unsaved change.
    for (TextBox* box : Form->EditBoxes()) {
        auto& edit = *static_cast<TextBoxDouble*>(box);
        // SetText on the double clears the modified flag, so text the program puts in never counts
        // as a change.
        edit.SetText(u"by the program");
        EXPECT_FALSE(Form->HasUnsavedChanges());
        edit.Type(u"x");
        EXPECT_TRUE(Form->HasUnsavedChanges());
        EXPECT_FALSE(Form->SettingsChanged) << "edit boxes track themselves";
        edit.SetModified(false);
    }
}

// One case: a test-name suffix, an action run against the fixture, and whether it must set
// SettingsChanged.
struct Act {
    const char* Name;
    void (*Do)(FormFixture&);
    bool Marks;
};

// Deriving from FormChanges gives each parameter a freshly created form.
class FormChangeEvents : public FormChanges, public testing::WithParamInterface<Act> {};

TEST_P(FormChangeEvents, SetOrLeaveSettingsChanged) {
    GetParam().Do(*this);
    // No case types into an edit box, so HasUnsavedChanges must agree with SettingsChanged alone.
    EXPECT_EQ(Form->SettingsChanged, GetParam().Marks);
    EXPECT_EQ(Form->HasUnsavedChanges(), GetParam().Marks);
}

// clang-format off
const Act kActs[] = {
    {"CheckBox1", [](FormFixture& f) { f.Check("CheckBox1").Click(); }, true},
    {"CheckBox2", [](FormFixture& f) { f.Check("CheckBox2").Click(); }, true},
    {"CheckBox3", [](FormFixture& f) { f.Check("CheckBox3").Click(); }, true},
    {"CheckBox4", [](FormFixture& f) { f.Check("CheckBox4").Click(); }, true},
    {"CheckBox5", [](FormFixture& f) { f.Check("CheckBox5").Click(); }, true},
    {"CheckBox6", [](FormFixture& f) { f.Check("CheckBox6").Click(); }, true},
    {"CheckBox7", [](FormFixture& f) { f.Check("CheckBox7").Click(); }, true},
    {"CheckBox8", [](FormFixture& f) { f.Check("CheckBox8").Click(); }, true},
    {"CheckBox9Untracked", [](FormFixture& f) { f.Check("CheckBox9").Click(); }, false},
    {"CheckBox10Untracked", [](FormFixture& f) { f.Check("CheckBox10").Click(); }, false},
    {"ProgramTicksCheckBox5", [](FormFixture& f) { f.Check("CheckBox5").SetChecked(true); }, true},
    {"ProgramLeavesCheckBox7AsItWas", [](FormFixture& f) { f.Check("CheckBox7").SetChecked(true); },
     false},
    {"UserPicksComboBox1", [](FormFixture& f) { f.List("ComboBox1").Pick(2); }, true},
    {"ProgramSelectsComboBox1", [](FormFixture& f) { f.List("ComboBox1").SetItemIndex(0); }, false},
    {"UserPicksComboBox5",
     [](FormFixture& f) {
         // This fixture writes no language files, so the list starts empty. An item is added first
         // so Pick(0) has something to select.
         f.List("ComboBox5").AddItem(u"A");
         f.List("ComboBox5").Pick(0);
     },
     true},
    {"ComboBox2Untracked", [](FormFixture& f) { f.List("ComboBox2").Pick(3); }, false},
    {"ComboBox3Untracked", [](FormFixture& f) { f.List("ComboBox3").Pick(2); }, false},
    {"SwitchesAreNoSetting", [](FormFixture& f) { f.List("ComboBox4").Pick(2); }, false},
    {"TypingIntoMemo1", [](FormFixture& f) { f.Memo("Memo1").Type(u"[1.1]"); }, true},
    {"ProgramTextInMemo1", [](FormFixture& f) { f.Memo("Memo1").SetText(u"[1.0]\nFixes"); }, true},
    {"ProgramLeavesMemo1AsItWas", [](FormFixture& f) { f.Memo("Memo1").SetText(u""); }, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Events, FormChangeEvents, testing::ValuesIn(kActs),
                         [](const testing::TestParamInfo<Act>& info) {
                             // The Name becomes the test-name suffix, so each one must be unique
                             // and made of identifier characters.
                             return std::string(info.param.Name);
                         });

TEST_F(FormChanges, BrowsingAndCancellingCountsAsAChange) {
    // A null answer stands for a cancelled open dialog.
    Dialogs.OpenAnswers.push_back(std::nullopt);
    Push("Button3").Click();
    EXPECT_TRUE(Form->SettingsChanged);
}

TEST_F(FormChanges, ASaveClearsEveryMarkAndARefusedOneKeepsThem) {
    Edit("Edit1").Type(u"Tool");
    // Both kinds of mark are set: the edit box's own modified flag and SettingsChanged.
    Check("CheckBox1").Click();
    Push("Button6").Click();
    EXPECT_FALSE(Form->HasUnsavedChanges());
    // After the save, the saved name is listed in ComboApps and selected.
    EXPECT_EQ(List("ComboApps").Items, std::vector<std::u16string>{u"Tool"});
    EXPECT_EQ(List("ComboApps").Index, 0);

    // The name becomes "Tool/escape", which the save refuses. Both marks stay, and Focused counts
    // one SetFocus call, made by this refusal alone.
    Edit("Edit1").Type(u"/escape");
    Push("Button6").Click();
    EXPECT_TRUE(Form->HasUnsavedChanges());
    EXPECT_TRUE(Form->SettingsChanged);
    EXPECT_EQ(Edit("Edit1").Focused, 1) << "the focus goes to the name";
}

} // namespace
} // namespace tarvel::test
