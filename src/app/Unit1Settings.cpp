// The one pairing of settings and the window's controls: CollectSettings
// reads the controls into plain data, ApplySettings puts data into them.
#include "app/Unit1.h"

#include "app/ControlText.h"
#include "platform/TextUtil.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <variant>

namespace tarvel {

namespace {

using Control =
    std::variant<QLineEdit * TForm1::*, QPlainTextEdit * TForm1::*, QComboBox * TForm1::*,
                 QCheckBox * TForm1::*, std::u16string TForm1::*>;

// One row of the table pairs a setting with where the window shows it. That place is either a
// control pointer member of TForm1 or a plain string member, which is how the remembered GUID and
// Version are kept.
struct FieldControl {
    SettingField Field;
    Control Shown;
};

using F = SettingField;

// In the order loading applies them. The version source is followed by the
// remembered Version and GUID, which the window keeps beside its controls;
// the version box is brought in line after GUID, so it sees the main
// executable, the source and both remembered values.
const FieldControl kFieldControls[] = {
    {F::Name, &TForm1::Edit1},
    {F::AppEdition, &TForm1::Edit9},
    {F::MainExe, &TForm1::Edit3},
    {F::UpdateURL, &TForm1::Edit6},
    {F::NewVersion, &TForm1::Edit4},
    {F::DownloadLink, &TForm1::Edit5},
    {F::Changes, &TForm1::Memo1},
    {F::Method, &TForm1::ComboBox1},
    {F::Version, &TForm1::Version},
    {F::GUID, &TForm1::GUID},
    {F::RequireAdmin, &TForm1::CheckBox7},
    {F::Is64Bit, &TForm1::CheckBox8},
    {F::SupportOldVer, &TForm1::CheckBox10},
    {F::CheckUpdaterTitle, &TForm1::CheckBox1},
    {F::AllowChangeUpdate, &TForm1::CheckBox4},
    {F::CheckUseDownloader, &TForm1::CheckBox2},
    {F::ReplaceMainExe, &TForm1::CheckBox6},
    {F::AutoCheckForUpdate, &TForm1::CheckBox5},
    {F::UpdateFrequency, &TForm1::ComboBox2},
    {F::AutoSilentUpdate, &TForm1::CheckBox9},
    {F::CheckSmartNotification, &TForm1::CheckBox3},
    {F::SmartMethod, &TForm1::ComboBox3},
    {F::UpdaterParameters, &TForm1::Edit7},
    {F::URLParameters, &TForm1::Edit8},
    {F::Language, &TForm1::ComboBox5},
};

// Finds the row by a linear scan of the table. A field that has no row gets the first row, which
// is the name box.
const FieldControl& entryOf(SettingField field) {
    for (const FieldControl& entry : kFieldControls)
        if (entry.Field == field)
            return entry;
    return kFieldControls[0];
}

// Copies the list's item texts so that IndexIgnoringCase can search them as plain strings.
std::vector<std::u16string> itemsOf(const QComboBox* list) {
    std::vector<std::u16string> items;
    items.reserve(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i)
        items.push_back(list->itemText(i).toStdU16String());
    return items;
}

// An index the list does not have leaves it without a selection.
void selectIndex(QComboBox* list, int index) {
    // With three items, an index of 2 selects the third item, while 3 or -2 both select nothing.
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

// Puts one field's value into its control. A list holding a text setting
// (the language) selects its item without regard to case.
void apply(TForm1& form, const FieldControl& entry, const TProductSettings& settings) {
    // The outer visit picks the settings member and the inner visit picks the control. Each pair
    // whose value type and control type do not match compiles to nothing, so that row leaves the
    // control untouched.
    std::visit(
        [&](auto member) {
            // MemberOf yields a pointer to a member of the settings; dereferencing it here gives
            // the value to show.
            const auto& value = settings.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            std::visit(
                [&](auto control) {
                    auto& target = form.*control;
                    using Target = std::remove_cvref_t<decltype(target)>;
                    if constexpr (std::is_same_v<Target, std::u16string>) {
                        if constexpr (std::is_same_v<Value, std::u16string>)
                            target = value;
                    } else if constexpr (std::is_same_v<Target, QLineEdit*>) {
                        if constexpr (std::is_same_v<Value, std::u16string>)
                            SetEditText(target, value);
                    } else if constexpr (std::is_same_v<Target, QPlainTextEdit*>) {
                        if constexpr (std::is_same_v<Value, std::u16string>)
                            SetMemoText(target, value);
                    } else if constexpr (std::is_same_v<Target, QCheckBox*>) {
                        if constexpr (std::is_same_v<Value, bool>)
                            target->setChecked(value);
                    } else if constexpr (std::is_same_v<Target, QComboBox*>) {
                        // A text setting looks up its item by name, and an integer setting is
                        // taken as the index directly. Both go through selectIndex, so an index
                        // outside the list clears the selection.
                        if constexpr (std::is_same_v<Value, std::u16string>)
                            selectIndex(target, IndexIgnoringCase(itemsOf(target), value));
                        else if constexpr (std::is_same_v<Value, int32_t>)
                            selectIndex(target, value);
                    }
                },
                entry.Shown);
        },
        MemberOf(entry.Field));
}

// Mirrors apply with the same double visit, reading each control into its settings member. A pair
// whose types do not match leaves that member as it was.
void collect(const TForm1& form, const FieldControl& entry, TProductSettings& settings) {
    std::visit(
        [&](auto member) {
            auto& value = settings.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            std::visit(
                [&](auto control) {
                    const auto& source = form.*control;
                    using Source = std::remove_cvref_t<decltype(source)>;
                    // The remembered strings are copied as they are. CollectSettings then replaces
                    // one of them with the version box's text.
                    if constexpr (std::is_same_v<Source, std::u16string>) {
                        if constexpr (std::is_same_v<Value, std::u16string>)
                            value = source;
                    } else if constexpr (std::is_same_v<Source, QLineEdit*>) {
                        if constexpr (std::is_same_v<Value, std::u16string>)
                            value = EditText(source);
                    } else if constexpr (std::is_same_v<Source, QPlainTextEdit*>) {
                        if constexpr (std::is_same_v<Value, std::u16string>)
                            value = MemoText(source);
                    } else if constexpr (std::is_same_v<Source, QCheckBox*>) {
                        if constexpr (std::is_same_v<Value, bool>)
                            value = source->isChecked();
                    } else if constexpr (std::is_same_v<Source, QComboBox*>) {
                        // A list without a selection: empty text, index -1.
                        if constexpr (std::is_same_v<Value, std::u16string>)
                            value = source->currentIndex() < 0
                                        ? std::u16string()
                                        : source->currentText().toStdU16String();
                        else if constexpr (std::is_same_v<Value, int32_t>)
                            value = source->currentIndex();
                    }
                },
                entry.Shown);
        },
        MemberOf(entry.Field));
}

} // namespace

// Starts from a default-constructed TProductSettings, so a member with no table row keeps its
// default value.
TProductSettings TForm1::CollectSettings() const {
    TProductSettings settings;
    for (const FieldControl& entry : kFieldControls)
        collect(*this, entry, settings);
    // What the version box shows is the current source's value.
    if (settings.Method == kMethodRegistryGuid)
        settings.GUID = EditText(Edit2);
    else if (settings.Method == kMethodUpdaterIni)
        settings.Version = EditText(Edit2);
    // Suppose the registry source is chosen, the remembered GUID is A and the box shows B. Then
    // the result's GUID is B, while Version keeps its remembered value.
    return settings;
}

// Builds the field list in table order, which is the order loading needs, and runs the partial
// form on it.
void TForm1::ApplySettings(const TProductSettings& settings) {
    std::vector<SettingField> all;
    for (const FieldControl& entry : kFieldControls)
        all.push_back(entry.Field);
    ApplySettings(settings, all);
}

// Fields are applied in the caller's order. The version box is refreshed only when GUID is among
// them, so a list without GUID leaves the box as it was, even when Method or Version changed.
void TForm1::ApplySettings(const TProductSettings& settings, std::span<const SettingField> fields) {
    for (SettingField field : fields) {
        apply(*this, entryOf(field), settings);
        // Refreshing at this point works for the full apply because the main executable, the
        // source, Version and GUID all come earlier in the table.
        if (field == SettingField::GUID)
            RefreshVersionSource();
    }
}

// GUID and Version are string members with no control of their own. Checking them first sends both
// to the version box.
QWidget* TForm1::ControlOf(SettingField field) const {
    // GUID and Version are shown in the version box.
    if (field == SettingField::GUID || field == SettingField::Version)
        return Edit2;
    return std::visit(
        [&](auto control) -> QWidget* {
            using Target = std::remove_cvref_t<decltype(this->*control)>;
            // Any other row that holds a plain string rather than a widget pointer yields null.
            if constexpr (std::is_pointer_v<Target>)
                return this->*control;
            else
                return nullptr;
        },
        entryOf(field).Shown);
}

} // namespace tarvel
