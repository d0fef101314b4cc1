/*
 * Looks rows of kSettings up by key without regard to case, and lists the rows whose chosen step
 * field is above zero, sorted by that step.
 */
#include "core/SettingDescriptions.h"

#include "platform/CharUpper.h"

#include <algorithm>

namespace tarvel {

const SettingDescription* FindSetting(std::u16string_view key) {
    for (const SettingDescription& setting : kSettings)
        if (SameTextIgnoringCase(setting.Key, key))
            return &setting;
    return nullptr;
}

std::vector<const SettingDescription*> SettingsInOrder(int SettingDescription::*step) {
    std::vector<const SettingDescription*> rows;
    for (const SettingDescription& setting : kSettings)
        if (setting.*step > 0)
            rows.push_back(&setting);
    // A stable sort, so rows that share a step keep their kSettings order; rows with step 0 were
    // already left out above.
    std::stable_sort(rows.begin(), rows.end(),
                     [step](const SettingDescription* a, const SettingDescription* b) {
                         return a->*step < b->*step;
                     });
    return rows;
}

} // namespace tarvel
