/*
 * Maps setting fields to their record members through the descriptions in kSettings, and brings a
 * record to what the window's lists can show.
 */
#include "core/ProductSettings.h"

#include "core/SettingDescriptions.h"
#include "platform/TextUtil.h"

namespace tarvel {

SettingMember MemberOf(SettingField field) {
    return DescriptionOf(field).Member;
}

// Built once, at the first call, in kSettings order; later calls return the same vector.
std::span<const SettingField> AllSettingFields() {
    static const std::vector<SettingField> fields = [] {
        std::vector<SettingField> all;
        for (const SettingDescription& setting : kSettings)
            all.push_back(setting.Field);
        return all;
    }();
    return fields;
}

namespace {

// An index outside 0..count-1 becomes -1: with 4 items, 4 or -2 become -1 and 3 stays.
int32_t listed(int32_t index, size_t count) {
    return index >= 0 && static_cast<size_t>(index) < count ? index : -1;
}

} // namespace

TProductSettings AsListed(TProductSettings settings, const std::vector<std::u16string>& languages) {
    for (const SettingDescription& setting : kSettings)
        if (setting.Type == SettingType::Choice) {
            int32_t& index = settings.*std::get<int32_t TProductSettings::*>(setting.Member);
            index = listed(index, ListSize(setting));
        }
    const int language = IndexIgnoringCase(languages, settings.Language);
    settings.Language = language < 0 ? std::u16string() : languages[static_cast<size_t>(language)];
    return settings;
}

} // namespace tarvel
