/*
 * One table pairs each project-file key with its SettingField and the defaults a missing or
 * unreadable value takes. ProjectKeys hands that table out as the order a save writes keys in,
 * KeyOf searches it by field and FindProjectKey by name, regardless of case. Because the table has
 * no Changes entry, KeyOf falls back to the literal "Changes" for that field and for any other
 * field the table lacks. The legacy registry import looks up its value names through KeyOf.
 */
#include "store/SettingKeys.h"

#include "platform/CharUpper.h"

namespace tarvel {

namespace {

using F = SettingField;

// The order is the write order. The defaults are Method kMethodMainExecutable, UpdateFrequency 1
// and Language "English"; entries without a third value default to 0, and those without a fourth
// have an empty TextDefault.
const SettingKey kProjectKeys[] = {
    {u"Name", F::Name},
    {u"AppEdition", F::AppEdition},
    {u"MainExe", F::MainExe},
    {u"Method", F::Method, kMethodMainExecutable},
    {u"GUID", F::GUID},
    {u"Version", F::Version},
    {u"UpdateURL", F::UpdateURL},
    {u"NewVersion", F::NewVersion},
    {u"DownloadLink", F::DownloadLink},
    {u"Language", F::Language, 0, u"English"},
    {u"RequireAdmin", F::RequireAdmin},
    {u"64bit", F::Is64Bit},
    {u"SupportOldVer", F::SupportOldVer},
    {u"CheckUpdaterTitle", F::CheckUpdaterTitle},
    {u"AllowChangeUpdate", F::AllowChangeUpdate},
    {u"CheckUseDownloader", F::CheckUseDownloader},
    {u"ReplaceMainExe", F::ReplaceMainExe},
    {u"AutoCheckForUpdate", F::AutoCheckForUpdate},
    {u"UpdateFrequency", F::UpdateFrequency, 1},
    {u"AutoSilentUpdate", F::AutoSilentUpdate},
    {u"CheckSmartNotification", F::CheckSmartNotification},
    {u"SmartMethod", F::SmartMethod, 0},
    {u"UpdaterParameters", F::UpdaterParameters},
    {u"URLParameters", F::URLParameters},
};

} // namespace

std::span<const SettingKey> ProjectKeys() {
    return kProjectKeys;
}

std::u16string_view KeyOf(SettingField field) {
    // The search is linear and the first entry with the field wins, so a field listed twice would
    // always give its earlier key.
    for (const SettingKey& key : kProjectKeys)
        if (key.Field == field)
            return key.Key;
    return u"Changes";
}

const SettingKey* FindProjectKey(std::u16string_view key) {
    // SameTextIgnoringCase makes "guid" find the GUID entry. The returned pointer points into the
    // static table, so it stays valid for the whole run.
    for (const SettingKey& entry : kProjectKeys)
        if (SameTextIgnoringCase(entry.Key, key))
            return &entry;
    return nullptr;
}

} // namespace tarvel
