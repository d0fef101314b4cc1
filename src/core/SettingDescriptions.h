// One row per setting: everything every file, the command line and the
// window need to know about it. The project file, the older versions'
// registry import, Updater.ini, `tarvel show`, `set` and `new` with their
// help, the completion file and the window's binding all walk this table;
// nothing else names a setting's keys. A field of TProductSettings without
// a row does not compile.
#pragma once

#include "core/ProductSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvel {

enum class SettingType {
    Text,   // one line of text
    Lines,  // multi-line text: the What's New text, kept in the companion file
    Flag,   // a check box
    Choice, // the index of a list's item, -1 for none
};

// How Updater.ini's [General] section writes a setting.
enum class IniRule {
    None,        // not written
    Value,       // the value as it stands
    UnlessEmpty, // the value, only when it is not empty
    VersionBox,  // the version box's text under IniMethod, else empty
    FileName,    // the file name part of a path
};

struct SettingDescription {
    SettingField Field;
    SettingType Type;
    SettingMember Member;
    // The key in the project file, the value's name in the older versions'
    // registry key and in `tarvel show`/`set`.
    std::u16string_view Key;
    // A Choice's items, in index order; their count is the list's size.
    std::span<const std::u16string_view> Items = {};
    // What a missing key (or one that does not read as a number) gives: a
    // Flag or Choice reads MissingNumber, Text reads MissingText.
    int32_t MissingNumber = 0;
    std::u16string_view MissingText = {};
    // A key older versions kept the value under: read when Key is missing,
    // never written.
    std::u16string_view OlderKey = {};
    // The position in the older versions' registry import, from 1; 0 for a
    // setting they did not keep.
    int LegacyStep = 0;
    // Updater.ini: its keys under [General] (one value may go to two), its
    // position there from 1, and how its value is written.
    std::array<std::u16string_view, 2> IniKeys = {};
    int IniStep = 0;
    IniRule Ini = IniRule::None;
    int32_t IniMethod = kMethodNone; // for IniRule::VersionBox
    // The name of the window's control that shows it.
    std::string_view Control = {};
    // What it holds, in the window's words, for the command line's help
    // (UTF-8); a Choice's ends with ":" and its items follow.
    std::string_view Meaning = {};
};

namespace setting_rows {

using F = SettingField;
using S = TProductSettings;

// In the order of SettingField, which is the project file's order.
// clang-format off
inline constexpr SettingDescription kSettings[] = {
    {F::Name, SettingType::Text, &S::Name, u"Name", {}, 0, {}, {}, 1,
     {u"AppName"}, 1, IniRule::Value, kMethodNone, "Edit1",
     "the product name (\"Name:\")"},
    {F::AppEdition, SettingType::Text, &S::AppEdition, u"AppEdition", {}, 0, {}, {}, 0,
     {u"AppEdition"}, 2, IniRule::UnlessEmpty, kMethodNone, "Edit9",
     "the edition, may be empty (\"Edition (optional):\")"},
    {F::MainExe, SettingType::Text, &S::MainExe, u"MainExe", {}, 0, {}, {}, 2,
     {u"MainExe"}, 5, IniRule::FileName, kMethodNone, "Edit3",
     "the product's main executable (\"Main Executable File:\"); Updater.ini goes "
     "beside it; in a project given by --file a relative path is taken from the "
     "project file's folder"},
    {F::Method, SettingType::Choice, &S::Method, u"Method", kMethodItems, kMethodMainExecutable,
     {}, {}, 7, {u"ReadMethod"}, 6, IniRule::Value, kMethodNone, "ComboBox1",
     "where the updater finds the installed version (\"Get Currently Installed "
     "Version from:\"):"},
    {F::GUID, SettingType::Text, &S::GUID, u"GUID", {}, 0, {}, {}, 9,
     {u"GUID"}, 4, IniRule::VersionBox, kMethodRegistryGuid, "Edit2",
     "the product GUID its installer registers, used while Method is 0"},
    {F::Version, SettingType::Text, &S::Version, u"Version", {}, 0, {}, {}, 8,
     {u"AppVersion"}, 3, IniRule::VersionBox, kMethodUpdaterIni, "Edit2",
     "the installed version, used while Method is 2"},
    {F::UpdateURL, SettingType::Text, &S::UpdateURL, u"UpdateURL", {}, 0, {}, {}, 3,
     {u"UpdateURL"}, 7, IniRule::Value, kMethodNone, "Edit6",
     "the address of update.txt on the web (\"URL of Update Info File\")"},
    {F::NewVersion, SettingType::Text, &S::NewVersion, u"NewVersion", {}, 0, {}, {}, 4,
     {}, 0, IniRule::None, kMethodNone, "Edit4",
     "the newest version (\"New Version number:\")"},
    {F::DownloadLink, SettingType::Text, &S::DownloadLink, u"DownloadLink", {}, 0, {}, {}, 5,
     {}, 0, IniRule::None, kMethodNone, "Edit5",
     "the address the newest version is downloaded from (\"New Version Download "
     "Link:\")"},
    {F::Changes, SettingType::Lines, &S::Changes, u"Changes", {}, 0, {}, {}, 6,
     {}, 0, IniRule::None, kMethodNone, "Memo1",
     "the What's New text, kept in the project's .txt file (--changes FILE, "
     "--add-changes FILE)"},
    {F::Language, SettingType::Text, &S::Language, u"Language", {}, 0, u"English", {}, 0,
     {}, 0, IniRule::None, kMethodNone, "ComboBox5",
     "the updater's language: the name of a language file in the tool folder's "
     "Languages folder without \".txt\" (English for English.txt)"},
    {F::RequireAdmin, SettingType::Flag, &S::RequireAdmin, u"RequireAdmin", {}, 0, {}, {}, 10,
     {u"AllUsers", u"Admin"}, 8, IniRule::Value, kMethodNone, "CheckBox7",
     "\"App installed for All Users\""},
    {F::Is64Bit, SettingType::Flag, &S::Is64Bit, u"64bit", {}, 0, {}, {}, 11,
     {u"x64"}, 9, IniRule::Value, kMethodNone, "CheckBox8",
     "\"App is 64-bit\""},
    {F::SupportOldVer, SettingType::Flag, &S::SupportOldVer, u"SupportOldVer", {}, 0, {}, {}, 23,
     {}, 0, IniRule::None, kMethodNone, "CheckBox10",
     "\"Add support for old versions (till 4.4)\": update.txt begins with the lines "
     "those updaters read"},
    {F::CheckUpdaterTitle, SettingType::Flag, &S::CheckUpdaterTitle, u"CheckUpdaterTitle", {}, 0,
     {}, {}, 12, {u"CheckUpdaterTitle"}, 10, IniRule::Value, kMethodNone, "CheckBox1",
     "\"Product Name in Updater Title\""},
    {F::AllowChangeUpdate, SettingType::Flag, &S::AllowChangeUpdate, u"AllowChangeUpdate", {}, 0,
     {}, {}, 13, {u"AllowChangeUpdate"}, 11, IniRule::Value, kMethodNone, "CheckBox4",
     "\"Allow User to Change Update Options\""},
    {F::CheckUseDownloader, SettingType::Flag, &S::CheckUseDownloader, u"CheckUseDownloader", {},
     0, {}, {}, 14, {u"CheckUseDownloader"}, 12, IniRule::Value, kMethodNone, "CheckBox2",
     "\"Use Downloader\": download a new version automatically"},
    {F::ReplaceMainExe, SettingType::Flag, &S::ReplaceMainExe, u"ReplaceMainExe", {}, 0, {}, {},
     20, {u"ReplaceMainExecutable"}, 13, IniRule::Value, kMethodNone, "CheckBox6",
     "\"Update Main Executable only\""},
    {F::AutoCheckForUpdate, SettingType::Flag, &S::AutoCheckForUpdate, u"AutoCheckForUpdate", {},
     0, {}, {}, 15, {u"AutoCheckUpdate"}, 14, IniRule::Value, kMethodNone, "CheckBox5",
     "\"Automatically Check for Updates:\""},
    {F::UpdateFrequency, SettingType::Choice, &S::UpdateFrequency, u"UpdateFrequency",
     kFrequencyItems, 1, {}, {}, 16, {u"UpdateFrequency"}, 15, IniRule::Value, kMethodNone,
     "ComboBox2",
     "how often it checks:"},
    {F::AutoSilentUpdate, SettingType::Flag, &S::AutoSilentUpdate, u"AutoSilentUpdate", {}, 0,
     {}, {}, 17, {u"AutoSilentUpdate"}, 16, IniRule::Value, kMethodNone, "CheckBox9",
     "\"Install Updates Silently\""},
    {F::CheckSmartNotification, SettingType::Flag, &S::CheckSmartNotification,
     u"CheckSmartNotification", {}, 0, {}, {}, 18, {u"CheckSmartNotification"}, 17,
     IniRule::Value, kMethodNone, "CheckBox3",
     "\"Use Smart Notification:\""},
    {F::SmartMethod, SettingType::Choice, &S::SmartMethod, u"SmartMethod", kSmartMethodItems, 0,
     {}, {}, 19, {u"UpdateSmartMethod"}, 18, IniRule::Value, kMethodNone, "ComboBox3",
     "which smart notification:"},
    {F::UpdaterParameters, SettingType::Text, &S::UpdaterParameters, u"UpdaterParameters", {}, 0,
     {}, {}, 21, {u"UpdaterParameters"}, 19, IniRule::Value, kMethodNone, "Edit7",
     "\"Updater Parameters:\", passed to the updater; with -usefileversion the file "
     "version is read rather than the product version"},
    {F::URLParameters, SettingType::Text, &S::URLParameters, u"URLParameters", {}, 0, {},
     u"CheckUpdaterParam", 22, {u"URLParameters"}, 20, IniRule::Value, kMethodNone, "Edit8",
     "\"Pass Parameters to New Version URL:\""},
};
// clang-format on

} // namespace setting_rows

using setting_rows::kSettings;

// The row of a field.
constexpr const SettingDescription& DescriptionOf(SettingField field) {
    return kSettings[static_cast<size_t>(field)];
}

// The section of a project file.
inline constexpr std::u16string_view kProjectSection = u"Info";

// The row whose key is `key` without regard to case; nullptr for none.
const SettingDescription* FindSetting(std::u16string_view key);

// The rows that have a step in `step` (LegacyStep, IniStep), in its order.
std::vector<const SettingDescription*> SettingsInOrder(int SettingDescription::*step);

// The list's size for a Choice; 0 for anything else.
constexpr size_t ListSize(const SettingDescription& setting) {
    return setting.Items.size();
}

namespace detail {

// Counts the fields of an aggregate: the most initializers it takes.
struct AnyValue {
    template <typename T> constexpr operator T() const;
};

template <typename T, typename... Values> constexpr size_t FieldCount() {
    if constexpr (requires { T{Values{}..., AnyValue{}}; })
        return FieldCount<T, Values..., AnyValue>();
    else
        return sizeof...(Values);
}

constexpr bool RowsFollowTheFields() {
    for (size_t i = 0; i < std::size(kSettings); ++i) {
        if (kSettings[i].Field != static_cast<SettingField>(i))
            return false;
        for (size_t j = 0; j < i; ++j)
            if (kSettings[j].Member == kSettings[i].Member)
                return false;
    }
    return true;
}

constexpr bool EveryRowSaysWhatItHolds() {
    for (const SettingDescription& row : kSettings)
        if (row.Meaning.empty() || row.Control.empty())
            return false;
    return true;
}

constexpr bool TypesFollowTheMembers() {
    for (const SettingDescription& row : kSettings) {
        const bool text = std::holds_alternative<std::u16string TProductSettings::*>(row.Member);
        const bool flag = std::holds_alternative<bool TProductSettings::*>(row.Member);
        bool wanted = !text && !flag;
        if (row.Type == SettingType::Text || row.Type == SettingType::Lines)
            wanted = text;
        else if (row.Type == SettingType::Flag)
            wanted = flag;
        if (!wanted || (row.Type == SettingType::Choice) != !row.Items.empty())
            return false;
    }
    return true;
}

} // namespace detail

static_assert(detail::FieldCount<TProductSettings>() == std::size(kSettings),
              "every field of TProductSettings needs its row in kSettings");
static_assert(detail::RowsFollowTheFields(),
              "kSettings lists each field once, in the order of SettingField");
static_assert(detail::TypesFollowTheMembers(),
              "a row's type matches its member, and only a Choice has items");
static_assert(detail::EveryRowSaysWhatItHolds(),
              "every row names its control and says what it holds, for the help");

} // namespace tarvel
