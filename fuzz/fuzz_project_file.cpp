// Loads arbitrary bytes as a project file. Only strict UTF-8 decoding may
// refuse them; the settings read, written as a project file, read back the
// same (GUID and Version only where a version source writes them).
#include "FuzzFiles.h"

#include "core/SettingDescriptions.h"
#include "core/TextFiles.h"
#include "platform/Error.h"
#include "platform/Unicode.h"
#include "store/ProjectFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace tarvel;
using fuzz::check;

namespace {

bool sameField(const TProductSettings& a, const TProductSettings& b, SettingField field) {
    return std::visit([&](auto member) { return a.*member == b.*member; }, MemberOf(field));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string path = U16(fuzz::writeFile("Project.ini", bytes));
    TProductSettings settings;
    try {
        settings = ReadProjectFile(path);
    } catch (const Exception& e) {
        check(e.message() == kNoMappingMessage);
        return 0;
    }
    check(settings.Changes.empty());

    const std::u16string again = U16(fuzz::writeFile("Again.ini", ProjectFileBytes(settings)));
    const TProductSettings back = ReadProjectFile(again);
    const bool versionSource =
        settings.Method >= kMethodRegistryGuid && settings.Method <= kMethodUpdaterIni;
    for (const SettingDescription& setting : kSettings) {
        if (setting.Type == SettingType::Lines)
            continue;
        if (!versionSource &&
            (setting.Field == SettingField::GUID || setting.Field == SettingField::Version))
            continue;
        check(sameField(settings, back, setting.Field));
    }
    check(back.URLParameters == settings.URLParameters);
    return 0;
}
