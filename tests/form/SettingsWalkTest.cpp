// Every setting through every file the layers below the window write or
// read, driven by the settings' rows: the project file (and what a missing
// key reads as), the older versions' registry import, Updater.ini.
#include "core/SettingDescriptions.h"
#include "generators/UpdaterIni.h"
#include "platform/TRegistry.h"
#include "platform/Unicode.h"
#include "store/ProjectFile.h"
#include "store/RegistryState.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

namespace tarvel::test {
namespace {

// A record whose every value differs from a fresh one and from what a
// missing key reads as.
TProductSettings unusual() {
    // Walks kSettings, where each row's Member is a variant of pointers to member. The visitor
    // picks the change by the member's type: text becomes "v-" plus the key (a key K gives "v-K"),
    // a bool is flipped, and any other type is set to 2.
    TProductSettings s;
    for (const SettingDescription& setting : kSettings) {
        std::visit(
            [&](auto member) {
                auto& value = s.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::u16string>)
                    value = u"v-" + std::u16string(setting.Key);
                else if constexpr (std::is_same_v<Value, bool>)
                    value = !value;
                else
                    value = 2;
            },
            setting.Member);
    }
    return s;
}

// Renders any member as UTF-8 text, with numbers and bools through to_string (so bools become "0"
// or "1"). Every type can then be compared, and searched for in file bytes, the same way.
std::string text(const TProductSettings& s, const SettingDescription& setting) {
    return std::visit(
        [&](auto member) -> std::string {
            const auto& value = s.*member;
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::u16string>)
                return Utf16ToUtf8(value);
            else
                return std::to_string(value);
        },
        setting.Member);
}

// Each row must appear in the bytes as its own key=value CRLF line and read back equal. Lines-type
// settings are never written as a key= line, so for them only that absence is checked.
TEST(SettingsWalk, EveryKeyOfTheProjectFileIsWrittenAndReadBack) {
    TempDir folder;
    const TProductSettings s = unusual();
    const std::string bytes = ProjectFileBytes(s);
    const std::u16string path = folder.file16("Walk.ini");
    folder.write("Walk.ini", bytes);
    const TProductSettings back = ReadProjectFile(path);
    for (const SettingDescription& setting : kSettings) {
        SCOPED_TRACE(Utf16ToUtf8(setting.Key));
        const std::string line = Utf16ToUtf8(setting.Key) + "=" + text(s, setting) + "\r\n";
        if (setting.Type == SettingType::Lines) {
            EXPECT_EQ(bytes.find(Utf16ToUtf8(setting.Key) + "="), std::string::npos);
            continue;
        }
        EXPECT_NE(bytes.find(line), std::string::npos) << bytes;
        EXPECT_EQ(text(back, setting), text(s, setting));
    }
}

TEST(SettingsWalk, AMissingKeyReadsAsItsRowSays) {
    TempDir folder;
    // The file holds only CheckUpdaterParam. Every row that names an OlderKey is expected to read
    // that one value, "older"; every other row reads as its MissingText or MissingNumber.
    folder.write("Empty.ini", "[Info]\r\nCheckUpdaterParam=older\r\n");
    const TProductSettings read = ReadProjectFile(folder.file16("Empty.ini"));
    for (const SettingDescription& setting : kSettings) {
        SCOPED_TRACE(Utf16ToUtf8(setting.Key));
        std::string missing =
            setting.Type == SettingType::Text || setting.Type == SettingType::Lines
                ? Utf16ToUtf8(setting.MissingText)
                : std::to_string(setting.MissingNumber);
        if (!setting.OlderKey.empty())
            missing = "older";
        EXPECT_EQ(text(read, setting), missing);
    }
}

TEST(SettingsWalk, TheOlderVersionsImportReadsEveryLegacyValueInItsOrder) {
    TempDir home;
    ScopedRegistry ownRegistry{home.path()};
    const TProductSettings s = unusual();
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kRegistryKey, true));
    // Only rows with a nonzero LegacyStep are written to the registry, each through the writer
    // matching its member's type.
    for (const SettingDescription& setting : kSettings) {
        if (setting.LegacyStep == 0)
            continue;
        std::visit(
            [&](auto member) {
                const auto& value = s.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, std::u16string>)
                    registry.WriteString(setting.Key, value);
                else if constexpr (std::is_same_v<Value, bool>)
                    registry.WriteBool(setting.Key, value);
                else
                    registry.WriteInteger(setting.Key, value);
            },
            setting.Member);
    }
    // The import must report the fields it read in LegacyStep order. Rows without a step must keep
    // a fresh record's values, since nothing was stored for them.
    const LegacySettings legacy = ReadLegacySettings(registry);
    std::vector<SettingField> expectedOrder;
    for (const SettingDescription* setting : SettingsInOrder(&SettingDescription::LegacyStep))
        expectedOrder.push_back(setting->Field);
    EXPECT_EQ(legacy.Read, expectedOrder);
    for (const SettingDescription& setting : kSettings) {
        SCOPED_TRACE(Utf16ToUtf8(setting.Key));
        const TProductSettings fresh;
        EXPECT_EQ(text(legacy.Settings, setting),
                  text(setting.LegacyStep > 0 ? s : fresh, setting));
    }
}

TEST(SettingsWalk, UpdaterIniWritesEveryKeyOfItsRowsInTheirOrder) {
    TProductSettings s = unusual();
    // Only VersionBox rows whose IniMethod matches this method carry the box text; the others
    // write an empty value.
    s.Method = kMethodUpdaterIni;
    // A path as the system's file dialog gives it.
#ifdef _WIN32
    s.MainExe = u"C:\\Product\\app.exe";
#else
    // FileName rows write only the file name, so the path takes the platform's own form and still
    // reduces to app.exe.
    s.MainExe = u"/opt/product/app.exe";
#endif
    const UpdaterIniRequest request = UpdaterIniRequestFor(s, u"the box", u"/tool/", u"caption");
    const std::string bytes = UpdaterIniBytes(request, nullptr);
    // Each key is searched for with a leading CRLF, so a match is never at 0; EXPECT_GT then
    // requires every key to come strictly after the one before it.
    size_t previous = 0;
    for (const SettingDescription* setting : SettingsInOrder(&SettingDescription::IniStep)) {
        for (std::u16string_view key : setting->IniKeys) {
            // A row may list several IniKeys; empty slots are skipped.
            if (key.empty())
                continue;
            SCOPED_TRACE(Utf16ToUtf8(key));
            std::string value = text(s, *setting);
            if (setting->Ini == IniRule::VersionBox)
                value = setting->IniMethod == s.Method ? "the box" : "";
            else if (setting->Ini == IniRule::FileName)
                value = "app.exe";
            const size_t at = bytes.find("\r\n" + Utf16ToUtf8(key) + "=" + value + "\r\n");
            ASSERT_NE(at, std::string::npos) << bytes;
            EXPECT_GT(at, previous) << "in the rows' order";
            previous = at;
        }
    }
    // NewVersion belongs to update.txt and must never leak into Updater.ini.
    EXPECT_EQ(bytes.find("NewVersion"), std::string::npos) << "update.txt's, not Updater.ini's";
}

} // namespace
} // namespace tarvel::test
