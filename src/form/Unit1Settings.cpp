// The one pairing of settings and the window's controls, made from the
// settings' rows: each names its control, which the layout places.
// CollectSettings reads the controls into plain data, ApplySettings puts
// data into them.
#include "form/Unit1.h"

#include "core/SettingDescriptions.h"
#include "platform/TextUtil.h"
#include "platform/Unicode.h"

#include <algorithm>
#include <stdexcept>

namespace tarvel {

namespace {

// GUID and Version live in the form and are shown, under their source, by
// the version box.
bool isRemembered(SettingField field) {
    return field == SettingField::GUID || field == SettingField::Version;
}

std::u16string TForm1::*rememberedMember(SettingField field) {
    return field == SettingField::GUID ? &TForm1::GUID : &TForm1::Version;
}

[[noreturn]] void unbound(const SettingDescription& setting, std::string_view why) {
    throw std::logic_error("the setting " + Utf16ToUtf8(setting.Key) + " names the control " +
                           std::string(setting.Control) + ", " + std::string(why));
}

std::vector<std::u16string> itemsOf(const DropDownList& list) {
    std::vector<std::u16string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list.Item(i));
    return items;
}

// An index the list does not have leaves it without a selection.
void selectIndex(DropDownList& list, int index) {
    list.SetItemIndex(index >= 0 && index < list.Count() ? index : -1);
}

} // namespace

void TForm1::BindSettings() {
    Bindings.clear();
    for (const SettingDescription& setting : kSettings) {
        const LayoutRow* row = LayoutRowOf(setting.Control);
        if (!row)
            unbound(setting, "which the layout does not have");
        Control* shown = std::visit(
            [&](auto slot) -> Control* {
                if constexpr (std::is_same_v<decltype(slot), std::monostate>)
                    return nullptr;
                else
                    return this->*slot;
            },
            row->Slot);
        if (!shown)
            unbound(setting, "which the window has not made");
        const bool fits = [&] {
            switch (setting.Type) {
            case SettingType::Text:
                return row->Kind == ControlKind::TextBox || row->Kind == ControlKind::DropDownList;
            case SettingType::Lines:
                return row->Kind == ControlKind::MultiLineBox;
            case SettingType::Flag:
                return row->Kind == ControlKind::CheckBox;
            case SettingType::Choice:
                return row->Kind == ControlKind::DropDownList;
            }
            return false;
        }();
        if (!fits || (isRemembered(setting.Field) && shown != Edit2))
            unbound(setting, "which cannot show it");
        // A list of choices holds the row's items, in index order.
        if (setting.Type == SettingType::Choice) {
            auto* list = static_cast<DropDownList*>(shown);
            list->Clear();
            for (std::u16string_view item : setting.Items)
                list->AddItem(item);
        }
        Bindings.push_back({&setting, shown});
    }
}

TProductSettings TForm1::CollectSettings() const {
    TProductSettings settings;
    for (const Binding& binding : Bindings) {
        const SettingDescription& setting = *binding.Setting;
        std::visit(
            [&](auto member) {
                auto& value = settings.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, bool>) {
                    value = static_cast<const CheckBox*>(binding.Shown)->Checked();
                } else if constexpr (std::is_same_v<Value, int32_t>) {
                    value = static_cast<const DropDownList*>(binding.Shown)->ItemIndex();
                } else if (isRemembered(setting.Field)) {
                    value = this->*rememberedMember(setting.Field);
                } else if (setting.Type == SettingType::Lines) {
                    value = static_cast<const MultiLineBox*>(binding.Shown)->Text();
                } else if (auto* list = dynamic_cast<const DropDownList*>(binding.Shown)) {
                    // A list without a selection: empty text.
                    value = list->ItemIndex() < 0 ? std::u16string() : list->Text();
                } else {
                    value = static_cast<const TextBox*>(binding.Shown)->Text();
                }
            },
            setting.Member);
    }
    // What the version box shows is the current source's value.
    if (settings.Method == kMethodRegistryGuid)
        settings.GUID = Edit2->Text();
    else if (settings.Method == kMethodUpdaterIni)
        settings.Version = Edit2->Text();
    return settings;
}

void TForm1::ApplySettings(const TProductSettings& settings) {
    ApplySettings(settings, AllSettingFields());
}

void TForm1::ApplySettings(const TProductSettings& settings, std::span<const SettingField> fields) {
    // The version box is brought in line once GUID (and Version, where it is
    // among the fields) is in place: it sees the main executable, the
    // source and both remembered values.
    const auto isGuid = [](SettingField f) { return f == SettingField::GUID; };
    const bool refreshes = std::any_of(fields.begin(), fields.end(), isGuid);
    const auto last = std::find_if(fields.rbegin(), fields.rend(),
                                   [](SettingField f) { return isRemembered(f); });
    const SettingField* refreshAfter = refreshes ? &*last : nullptr;
    for (const SettingField& field : fields) {
        const Binding& binding = Bindings.at(static_cast<size_t>(field));
        const SettingDescription& setting = *binding.Setting;
        std::visit(
            [&](auto member) {
                const auto& value = settings.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, bool>) {
                    static_cast<CheckBox*>(binding.Shown)->SetChecked(value);
                } else if constexpr (std::is_same_v<Value, int32_t>) {
                    selectIndex(*static_cast<DropDownList*>(binding.Shown), value);
                } else if (isRemembered(setting.Field)) {
                    this->*rememberedMember(setting.Field) = value;
                } else if (setting.Type == SettingType::Lines) {
                    static_cast<MultiLineBox*>(binding.Shown)->SetText(value);
                } else if (auto* list = dynamic_cast<DropDownList*>(binding.Shown)) {
                    selectIndex(*list, IndexIgnoringCase(itemsOf(*list), value));
                } else {
                    static_cast<TextBox*>(binding.Shown)->SetText(value);
                }
            },
            setting.Member);
        if (&field == refreshAfter)
            RefreshVersionSource();
    }
}

Control* TForm1::ControlOf(SettingField field) const {
    return Bindings.at(static_cast<size_t>(field)).Shown;
}

} // namespace tarvel
