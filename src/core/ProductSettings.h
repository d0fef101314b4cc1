// Everything the vendor states about one product, one field per control of
// the main window, with the values a fresh window shows.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarvel {

inline constexpr std::u16string_view kDefaultUpdateUrl =
    u"https://www.example-vendor.test/update.txt";
inline constexpr std::u16string_view kDefaultDownloadLink =
    u"https://www.example-vendor.test/setup.exe";
// Where the URL messages point for an example.
inline constexpr std::u16string_view kExampleUpdateUrl = u"https://www.yoursite.test/update.txt";
inline constexpr std::u16string_view kProductSiteUrl = u"http://www.tarvel-updater.test";

// The version source: where the updater finds the installed version.
enum ReadMethod : int32_t {
    kMethodNone = -1,
    kMethodRegistryGuid = 0,
    kMethodMainExecutable = 1,
    kMethodUpdaterIni = 2,
};

// The choices of the three lists, by index.
inline constexpr std::u16string_view kMethodItems[] = {
    u"Registry (by using Product GUID)",
    u"Main Executable File",
    u"Updater.ini",
};
inline constexpr std::u16string_view kFrequencyItems[] = {
    u"on Windows Startup",
    u"Every Day",
    u"Every Week",
    u"Every Month",
};
inline constexpr std::u16string_view kSmartMethodItems[] = {
    u"1. Prompt to turn off notification for current version",
    u"2. Prompt to open Options dialog",
    u"3. Prompt #1 and #2",
    u"4. Automatically turn off notification for current version",
};

struct TProductSettings {
    std::u16string Name;
    std::u16string AppEdition;
    std::u16string MainExe;
    int32_t Method = kMethodMainExecutable;
    std::u16string GUID;
    std::u16string Version;
    std::u16string UpdateURL{kDefaultUpdateUrl};
    std::u16string NewVersion = u"1.2";
    std::u16string DownloadLink{kDefaultDownloadLink};
    std::u16string Changes;
    std::u16string Language = u"English";
    bool RequireAdmin = true;
    bool Is64Bit = false;
    bool SupportOldVer = true;
    bool CheckUpdaterTitle = false;
    bool AllowChangeUpdate = false;
    bool CheckUseDownloader = false;
    bool ReplaceMainExe = false;
    bool AutoCheckForUpdate = false;
    int32_t UpdateFrequency = 1;
    bool AutoSilentUpdate = false;
    bool CheckSmartNotification = false;
    int32_t SmartMethod = 0;
    std::u16string UpdaterParameters;
    std::u16string URLParameters;
};

// Each setting by meaning, for the layers that must say which one they mean
// (the box a warning sends the focus to, the fields an import could read).
enum class SettingField {
    Name,
    AppEdition,
    MainExe,
    Method,
    GUID,
    Version,
    UpdateURL,
    NewVersion,
    DownloadLink,
    Changes,
    Language,
    RequireAdmin,
    Is64Bit,
    SupportOldVer,
    CheckUpdaterTitle,
    AllowChangeUpdate,
    CheckUseDownloader,
    ReplaceMainExe,
    AutoCheckForUpdate,
    UpdateFrequency,
    AutoSilentUpdate,
    CheckSmartNotification,
    SmartMethod,
    UpdaterParameters,
    URLParameters,
};

// Where a field lives in the record: text, a flag or a list index.
using SettingMember = std::variant<std::u16string TProductSettings::*, bool TProductSettings::*,
                                   int32_t TProductSettings::*>;

SettingMember MemberOf(SettingField field);

// Every field, in declaration order.
std::span<const SettingField> AllSettingFields();

// The settings as the window would show them, so that saving them writes
// what saving from the window writes: an index its list does not have
// selects nothing (-1), and the language takes the spelling of the listed
// language equal to it without regard to case, or is empty when none is.
TProductSettings AsListed(TProductSettings settings, const std::vector<std::u16string>& languages);

} // namespace tarvel
