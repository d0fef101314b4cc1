// The keys under which the project files and the older registry values keep
// each setting: the one pairing of key names and fields, used by saving,
// loading, the legacy import and the command line.
#pragma once

#include "core/ProductSettings.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace tarvel {

struct SettingKey {
    std::u16string_view Key;
    SettingField Field;
    // What a missing key, or a flag or number that does not read as one,
    // gives when read.
    int32_t Default = 0;
    std::u16string_view TextDefault = {};
};

// The section of a project file.
inline constexpr std::u16string_view kProjectSection = u"Info";
// Where older versions kept the URL parameters; read as a fallback only.
inline constexpr std::u16string_view kOlderUrlParametersKey = u"CheckUpdaterParam";

// The project file's keys in the order a save writes them. GUID and Version
// stand in the order of the main-executable source; the other sources
// reorder or drop them (see WriteProjectFile).
std::span<const SettingKey> ProjectKeys();

// The key of a field; the What's New text, kept beside the project file
// rather than in it, has the older registry's name "Changes".
std::u16string_view KeyOf(SettingField field);

// The entry of a project key, without regard to case; nullptr for none.
const SettingKey* FindProjectKey(std::u16string_view key);

} // namespace tarvel
