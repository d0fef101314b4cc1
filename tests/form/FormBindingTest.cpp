// Settings and the controls that show them: the binding the settings' rows
// make, a fresh window's values, and a record put in and read back.
#include "FormFixture.h"

#include "core/SettingDescriptions.h"
#include "platform/Unicode.h"

#include <stdexcept>

namespace tarvel::test {
namespace {

class FormBinding : public FormFixture {
  protected:
    // Create fills the language list from the Languages folder, so the files must exist before it
    // runs.
    void SetUp() override {
        Tool.write("Languages/English.txt", "");
        Tool.write("Languages/German.txt", "");
        Create();
    }
};

// Reads one field of two records as comparable text, for the trace.
std::string valueOf(const TProductSettings& settings, const SettingDescription& setting) {
    // Strings become UTF-8 and numbers or bools go through to_string, so bools compare as "0" and
    // "1" and failures print readable text.
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = settings.*member;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::u16string>)
                return Utf16ToUtf8(value);
            else
                return std::to_string(value);
        },
        setting.Member);
}

TEST_F(FormBinding, AFreshWindowShowsTheSettingsRecordsInitialValues) {
    const TProductSettings fresh;
    // CollectSettings reads every field back from the controls.
    const TProductSettings shown = Form->CollectSettings();
    for (const SettingDescription& setting : kSettings) {
        SCOPED_TRACE(Utf16ToUtf8(setting.Key));
        EXPECT_EQ(valueOf(shown, setting), valueOf(fresh, setting));
    }
    // Beyond the table check, these controls are named outright: the update URL box, two ticked
    // check boxes and the second item of the frequency list.
    EXPECT_EQ(Edit("Edit6").Value, kDefaultUpdateUrl);
    EXPECT_TRUE(Check("CheckBox7").State);
    EXPECT_TRUE(Check("CheckBox10").State);
    EXPECT_EQ(List("ComboBox2").Index, 1);
    EXPECT_FALSE(Form->HasUnsavedChanges()) << "the fresh values are no change";
}

TEST_F(FormBinding, EachSettingIsShownByTheControlItsRowNames) {
    for (const SettingDescription& setting : kSettings) {
        SCOPED_TRACE(Utf16ToUtf8(setting.Key));
        // Every setting must have a layout row under its control's name, or the rest of this
        // iteration cannot run.
        const LayoutRow* row = LayoutRowOf(setting.Control);
        ASSERT_NE(row, nullptr);
        // A row whose slot is std::monostate has no control, giving nullptr. Otherwise the slot is
        // a member pointer into the form, read through the form instance.
        const Control* slot = std::visit(
            [&](auto member) -> const Control* {
                if constexpr (std::is_same_v<decltype(member), std::monostate>)
                    return nullptr;
                else
                    return Form.get()->*member;
            },
            row->Slot);
        // The form's field-to-control lookup must give the very control object the layout row
        // placed.
        EXPECT_EQ(Form->ControlOf(setting.Field), slot);
    }
}

TEST_F(FormBinding, ListsOfChoicesHoldTheirRowsItems) {
    EXPECT_EQ(List("ComboBox1").Items,
              std::vector<std::u16string>(std::begin(kMethodItems), std::end(kMethodItems)));
    EXPECT_EQ(List("ComboBox2").Items,
              std::vector<std::u16string>(std::begin(kFrequencyItems), std::end(kFrequencyItems)));
    EXPECT_EQ(List("ComboBox3").Items, std::vector<std::u16string>(std::begin(kSmartMethodItems),
                                                                   std::end(kSmartMethodItems)));
    // ComboBox4 still holds 8 items even though no setting reads it.
    EXPECT_EQ(List("ComboBox4").Items.size(), 8u) << "the switches are no setting";
}

// A record unlike a fresh one in every field goes into the controls and
// comes back whole.
TEST_F(FormBinding, EveryFieldGoesInAndComesBack) {
    TProductSettings s;
    for (const SettingDescription& setting : kSettings) {
        std::visit(
            [&](auto member) {
                // Strings get a text naming their key and bools are flipped. Numbers take the last
                // index of their list, for example 3 for a four-item list.
                auto& value = s.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::u16string>)
                    value = u"value of " + std::u16string(setting.Key);
                else if constexpr (std::is_same_v<Value, bool>)
                    value = !value;
                else
                    value = static_cast<int32_t>(ListSize(setting)) - 1;
            },
            setting.Member);
    }
    // The language must be one the list holds, and its lowercase spelling here differs from the
    // list's. The changes text is already in CR LF form, so any line-break normalization gives it
    // back unchanged.
    s.Language = u"german";
    s.Changes = u"[1.0]\r\nFirst";
    Form->ApplySettings(s);
    const TProductSettings back = Form->CollectSettings();
    s.Language = u"German"; // as the list spells it
    for (const SettingDescription& setting : kSettings) {
        SCOPED_TRACE(Utf16ToUtf8(setting.Key));
        EXPECT_EQ(valueOf(back, setting), valueOf(s, setting));
    }
    EXPECT_EQ(Edit("Edit2").Value, u"value of Version") << "the Updater.ini source shows Version";
}

TEST_F(FormBinding, AnIndexOrLanguageTheListLacksSelectsNothing) {
    TProductSettings s;
    // Method 7 lies past the list, -1 is below it, and no language file is named Klingon.
    s.Method = 7;
    s.UpdateFrequency = -1;
    s.Language = u"Klingon";
    Form->ApplySettings(s);
    EXPECT_EQ(List("ComboBox1").Index, -1);
    EXPECT_EQ(List("ComboBox2").Index, -1);
    EXPECT_EQ(List("ComboBox5").Index, -1);
    const TProductSettings back = Form->CollectSettings();
    // A list with no selection reads back as index -1, and a non-typing list with no selection
    // shows an empty text.
    EXPECT_EQ(back.Method, -1);
    EXPECT_EQ(back.Language, u"");
}

// The older versions' import applies what it read, in its order: the
// version box follows once GUID is in place, not before.
TEST_F(FormBinding, TheVersionBoxFollowsOnceGuidIsApplied) {
    TProductSettings s;
    s.Method = kMethodUpdaterIni;
    s.Version = u"2.5";
    s.GUID = u"{G}";
    // ApplySettings takes only the listed fields, in the listed order. Without GUID, the version
    // box stays empty and its label keeps its plain caption.
    const SettingField untilVersion[] = {SettingField::Method, SettingField::Version};
    Form->ApplySettings(s, untilVersion);
    EXPECT_EQ(Edit("Edit2").Value, u"");
    EXPECT_EQ(Text("Label2").Value, u"Version:");
    const SettingField withGuid[] = {SettingField::Method, SettingField::Version,
                                     SettingField::GUID};
    Form->ApplySettings(s, withGuid);
    EXPECT_EQ(Edit("Edit2").Value, u"2.5");
    EXPECT_TRUE(Edit("Edit2").IsEnabled);
}

TEST(FormBindingStart, AWindowWithoutASettingsControlFailsAtStart) {
    ScriptedDialogs dialogs;
    RecordingShell shell;
    TempDir tool;
    // The form is built by hand, not through FormFixture, so a slot can be cleared after the
    // doubles are placed and before Create runs.
    TForm1 form(dialogs, shell, tool.path16() + kSep16);
    FormDoubles doubles(form);
    // Clearing the slot after FormDoubles has filled it makes Create find a setting without its
    // control; the error must name both.
    form.Edit4 = nullptr;
    try {
        form.Create();
        FAIL() << "a setting without its control went unnoticed";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("NewVersion names the control Edit4"),
                  std::string::npos)
            << e.what();
    }
}

} // namespace
} // namespace tarvel::test
