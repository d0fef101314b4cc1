// Which input through the real controls counts as an unsaved change: the
// edit boxes' modified flag that only typing sets, the check boxes' click
// also when the program ticks, the drop-down lists' pick by the user only,
// and a single-line box that keeps a pasted text's first line only.
#include "Win32Fixture.h"

#include "core/ProductSettings.h"
#include "form/FormLayout.h"

#include <cstring>
#include <functional>

namespace tarvel::test {
namespace {

// Calls Start before each test body, so every test begins with a started window and Form.
class ChangeTracking : public Win32Fixture {
  protected:
    void SetUp() override { Start(); }
};

// The nine single-line edit boxes whose modified flag is checked.
const char* const kEditBoxes[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5",
                                  "Edit6", "Edit7", "Edit8", "Edit9"};

TEST_F(ChangeTracking, AFreshWindowHasNothingUnsaved) {
    // Right after start, no edit box's flag is set and nothing counts as unsaved.
    EXPECT_FALSE(Form->HasUnsavedChanges());
    for (const char* name : kEditBoxes)
        EXPECT_FALSE(Modified(name)) << name;
}

// A named way of putting text into a box as a user would.
struct Typing {
    const char* Name;
    std::function<void(HWND box)> Act;
};

// Two input paths, a character message and a selection replacement; the test expects both to set
// the box's modified flag.
const Typing kTyping[] = {
    {"WM_CHAR", [](HWND box) { SendMessageW(box, WM_CHAR, L'x', 0); }},
    {"EM_REPLACESEL", [](HWND box) { SendMessageW(box, EM_REPLACESEL, TRUE, LPARAM(L"x")); }},
};

TEST_F(ChangeTracking, TypingMarksEveryEditBoxAndTheProgramsTextDoesNot) {
    // So that Edit2 takes typing.
    Form->ComboBox1->SetItemIndex(kMethodUpdaterIni);
    // Applies the source picked just above, so that typed text reaches Edit2.
    Form->RefreshVersionSource();
    for (const Typing& typing : kTyping) {
        for (const char* name : kEditBoxes) {
            SCOPED_TRACE(std::string(typing.Name) + " into " + name);
            // The row's Slot is a variant holding a TForm1 member pointer. std::get takes the
            // TextBox* alternative (throwing std::bad_variant_access for any other kind), and ->*
            // reads that member from Form.
            TextBox* box = Form->*std::get<TextBox * TForm1::*>(LayoutRowOf(name)->Slot);
            box->SetText(u"set by the program");
            EXPECT_FALSE(Modified(name));
            EXPECT_FALSE(Form->HasUnsavedChanges());

            typing.Act(Control(name));
            EXPECT_TRUE(Modified(name));
            EXPECT_TRUE(Form->HasUnsavedChanges());
            // An edit box reports unsaved input through its own flag, so the form's
            // SettingsChanged stays false.
            EXPECT_FALSE(Form->SettingsChanged) << "edit boxes track themselves";

            box->SetModified(false); // as a successful save leaves it
            EXPECT_FALSE(Form->HasUnsavedChanges());
        }
    }
}

TEST_F(ChangeTracking, SetWindowTextIsTheProgramsAndLeavesTheFlagClear) {
    SetWindowTextW(Control("Edit7"), L"-usefileversion");
    EXPECT_FALSE(Modified("Edit7"));
    Type("Edit7", u"x");
    Form->Edit7->SetText(TextOf("Edit7")); // the text it shows: left alone
    EXPECT_TRUE(Modified("Edit7"));
    // Text that differs from what the box shows clears the flag that typing set.
    Form->Edit7->SetText(u"other");
    EXPECT_FALSE(Modified("Edit7"));
}

TEST_F(ChangeTracking, APasteIntoASingleLineBoxKeepsItsFirstLine) {
    Type("Edit1", u"Sample");
    // Everything from the first line break on is dropped, so only " Editor" is added to "Sample".
    SendMessageW(Control("Edit1"), EM_REPLACESEL, TRUE, LPARAM(L" Editor\r\n[Info]\nName=x"));
    EXPECT_EQ(TextOf("Edit1"), u"Sample Editor");

    ASSERT_TRUE(OpenClipboard(Window->Handle()));
    EmptyClipboard();
    // A lone "\r" also ends the first line, so only "Home" may remain.
    const wchar_t pasted[] = L"Home\rAppName=Injected";
    // sizeof includes the terminating null, which CF_UNICODETEXT data needs.
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, sizeof pasted);
    memcpy(GlobalLock(data), pasted, sizeof pasted);
    GlobalUnlock(data);
    // After a successful SetClipboardData the clipboard owns the memory, so it is not freed here.
    SetClipboardData(CF_UNICODETEXT, data);
    CloseClipboard();
    SetFocus(Control("Edit9"));
    SendMessageW(Control("Edit9"), WM_PASTE, 0, 0);
    EXPECT_EQ(TextOf("Edit9"), u"Home");
    EXPECT_TRUE(Modified("Edit9"));

    // The What's New box keeps its paragraphs.
    SetFocus(Control("Memo1"));
    SendMessageW(Control("Memo1"), EM_REPLACESEL, TRUE, LPARAM(L"[1.1]\nFixed\rAdded"));
    // The multi-line box keeps every line and turns both "\n" and a lone "\r" into "\r\n".
    EXPECT_EQ(Form->Memo1->Text(), u"[1.1]\r\nFixed\r\nAdded");
}

// An action on the window and whether it must count as an unsaved change.
struct ChangeCase {
    const char* Name;
    std::function<void(Win32Fixture&, TForm1&)> Act;
    bool Marks;
};

class ChangeEvents : public Win32Fixture, public testing::WithParamInterface<ChangeCase> {
  protected:
    void SetUp() override { Start(); }
};

TEST_P(ChangeEvents, SetOrLeaveSettingsChanged) {
    GetParam().Act(*this, *Form);
    // Lets posted notifications run before the flags are read.
    ProcessMessages();
    // SettingsChanged and HasUnsavedChanges must both equal Marks, since nothing here touches the
    // edit boxes' flags.
    EXPECT_EQ(Form->SettingsChanged, GetParam().Marks);
    EXPECT_EQ(Form->HasUnsavedChanges(), GetParam().Marks);
}

ChangeCase userClick(const char* name, bool marks) {
    return {name, [name](Win32Fixture& f, TForm1&) { f.Click(name); }, marks};
}

// Clicks on CheckBox9 and CheckBox10 and picks in ComboBox2 and ComboBox3 do not count. A
// program-set tick counts for CheckBox5 but not for the CheckBox7 case, and a program-set index in
// ComboBox1 does not count.
const ChangeCase kChangeCases[] = {
    userClick("CheckBox1", true),
    userClick("CheckBox2", true),
    userClick("CheckBox3", true),
    userClick("CheckBox4", true),
    userClick("CheckBox5", true),
    userClick("CheckBox6", true),
    userClick("CheckBox7", true),
    userClick("CheckBox8", true),
    userClick("CheckBox9", false),
    userClick("CheckBox10", false),
    {"ProgramTicksCheckBox5", [](Win32Fixture&, TForm1& form) { form.CheckBox5->SetChecked(true); },
     true},
    {"ProgramLeavesCheckBox7AsItWas",
     [](Win32Fixture&, TForm1& form) { form.CheckBox7->SetChecked(true); }, false},
    {"UserPicksComboBox1", [](Win32Fixture& f, TForm1&) { f.Pick("ComboBox1", 2); }, true},
    {"ProgramSelectsComboBox1",
     [](Win32Fixture&, TForm1& form) { form.ComboBox1->SetItemIndex(0); }, false},
    {"UserPicksComboBox2", [](Win32Fixture& f, TForm1&) { f.Pick("ComboBox2", 3); }, false},
    {"UserPicksComboBox3", [](Win32Fixture& f, TForm1&) { f.Pick("ComboBox3", 2); }, false},
    {"TypingIntoWhatsNew", [](Win32Fixture& f, TForm1&) { f.Type("Memo1", u"Fixed"); }, true},
    {"ProgramSetsWhatsNew", [](Win32Fixture&, TForm1& form) { form.Memo1->SetText(u"[1.0]"); },
     true},
    {"BrowseCancelled",
     [](Win32Fixture& f, TForm1&) {
         // Queues a cancelled answer for the open dialog that Button3 shows; even the cancelled
         // browse marks a change.
         f.Dialogs.OpenAnswers.push_back(std::nullopt);
         f.Click("Button3");
     },
     true},
};

// Each case's Name becomes its test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Win32, ChangeEvents, testing::ValuesIn(kChangeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChangeTracking, TheVersionBoxFollowsTheSourceAndItsChangeEventTheText) {
    // Edit2 starts disabled and is enabled by the GUID source.
    EXPECT_FALSE(IsWindowEnabled(Control("Edit2")));
    Pick("ComboBox1", kMethodRegistryGuid);
    EXPECT_TRUE(IsWindowEnabled(Control("Edit2")));
    EXPECT_EQ(TextOf("Label2"), u"Product GUID:");
    EXPECT_TRUE(IsWindowVisible(Control("Label8")));
    Type("Edit2", u"{G}");
    // Typing into Edit2 copies its text into Form->GUID, and so does text set by the program.
    EXPECT_EQ(Form->GUID, u"{G}") << "typing runs Edit2Change";
    Form->Edit2->SetText(u"{H}");
    EXPECT_EQ(Form->GUID, u"{H}") << "so does the program's text";

    Pick("ComboBox1", kMethodUpdaterIni);
    EXPECT_EQ(TextOf("Label2"), u"Version:");
    EXPECT_FALSE(IsWindowVisible(Control("Label8")));
    Type("Edit2", u"2.0");
    // Each source keeps its own text: returning to the GUID source shows "{H}" again, and
    // returning to the version source shows "2.0".
    Pick("ComboBox1", kMethodRegistryGuid);
    EXPECT_EQ(TextOf("Edit2"), u"{H}");
    Pick("ComboBox1", kMethodUpdaterIni);
    EXPECT_EQ(TextOf("Edit2"), u"2.0");
}

} // namespace
} // namespace tarvel::test
