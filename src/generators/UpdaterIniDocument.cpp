/*
 * Turns product settings into Updater.ini content. WriteGeneralSection walks the setting
 * descriptions in IniStep order and writes each key under [General], choosing the writer by the
 * member's type and the setting's rule. CopyLanguageStrings moves the numbered [Updater] strings
 * from a language document, with <AppName> put in as the product name. DownloaderImplied holds the
 * rule for when the downloader is needed.
 */
#include "generators/UpdaterIniDocument.h"

#include "core/SettingDescriptions.h"
#include "platform/CharUpper.h"

namespace tarvel {

namespace {

constexpr std::u16string_view kGeneral = u"General";
constexpr std::u16string_view kUpdater = u"Updater";
constexpr std::u16string_view kPlaceholder = u"<AppName>";

// std::to_string gives ASCII digits and a minus sign, so widening each char keeps the text: 12
// gives u"12".
std::u16string decimal(int value) {
    std::u16string text;
    for (char c : std::to_string(value))
        text += static_cast<char16_t>(c);
    return text;
}

} // namespace

bool DownloaderImplied(const TProductSettings& settings) {
    // Replacing the main executable, or checking automatically and updating silently, needs the
    // downloader; an automatic check alone does not.
    return settings.ReplaceMainExe || (settings.AutoCheckForUpdate && settings.AutoSilentUpdate);
}

void WriteGeneralSection(TMemIniFile& ini, const TProductSettings& s,
                         std::u16string_view versionBoxText, PathStyle style) {
    for (const SettingDescription* setting : SettingsInOrder(&SettingDescription::IniStep)) {
        for (std::u16string_view key : setting->IniKeys) {
            // An empty entry in IniKeys writes nothing for that entry.
            if (key.empty())
                continue;
            std::visit(
                [&](auto member) {
                    using Value = std::remove_cvref_t<decltype(s.*member)>;
                    const Value& value = s.*member;
                    if constexpr (std::is_same_v<Value, std::u16string>) {
                        switch (setting->Ini) {
                        case IniRule::UnlessEmpty:
                            // UnlessEmpty leaves the key out when empty, where the default case
                            // writes an empty value.
                            if (!value.empty())
                                ini.WriteString(kGeneral, key, value);
                            return;
                        case IniRule::VersionBox:
                            // The key is always written: the box text when the method matches the
                            // setting's method, otherwise an empty value.
                            ini.WriteString(kGeneral, key,
                                            s.Method == setting->IniMethod ? versionBoxText
                                                                           : std::u16string_view());
                            return;
                        case IniRule::FileName:
                            // Only the file-name part is kept, read under the given path style: a
                            // full path ending in Main.exe gives Main.exe.
                            ini.WriteString(kGeneral, key, ExtractFileName(value, style));
                            return;
                        default:
                            ini.WriteString(kGeneral, key, value);
                            return;
                        }
                    } else if constexpr (std::is_same_v<Value, bool>) {
                        ini.WriteBool(kGeneral, key, value);
                    } else {
                        ini.WriteInteger(kGeneral, key, value);
                    }
                },
                setting->Member);
        }
    }
}

std::u16string ReplaceAppName(std::u16string_view text, std::u16string_view name) {
    std::u16string result(text);
    // The loop runs only when the exact spelling occurs; it then replaces the first match in any
    // case, which may come earlier: in "<appname> <AppName>" the first one is replaced.
    if (text.find(kPlaceholder) == std::u16string_view::npos)
        return result;
    for (size_t i = 0; i + kPlaceholder.size() <= text.size(); ++i) {
        if (SameTextIgnoringCase(text.substr(i, kPlaceholder.size()), kPlaceholder)) {
            result.replace(i, kPlaceholder.size(), name);
            // Stops after one replacement, since a name of another length would shift result
            // against text.
            break;
        }
    }
    return result;
}

void CopyLanguageStrings(const TMemIniFile& language, TMemIniFile& ini, std::u16string_view name) {
    // Keys "0" through kLastUpdaterString inclusive; a string missing or empty in the language
    // file leaves no key.
    for (int i = 0; i <= kLastUpdaterString; ++i) {
        std::u16string key = decimal(i);
        std::u16string text = ReplaceAppName(language.ReadString(kUpdater, key, u""), name);
        if (!text.empty())
            ini.WriteString(kUpdater, key, text);
    }
}

} // namespace tarvel
