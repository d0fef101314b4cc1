/*
 * Gets the text the version box shows, which for the main-executable method is the product or file
 * version read from the executable's version resource. VersionBoxText picks the source by method;
 * ReadProductVersion queries the resource under its first language and code page.
 */
#include "core/ProductVersion.h"

#include "platform/FileSystem.h"
#include "platform/VersionInfo.h"

#include <cstdio>
#include <vector>

namespace tarvel {

namespace {

// "%04X%04X": the language, then the code page, upper-case hexadecimal.
std::u16string languageCodePage(uint32_t translation) {
    char text[9];
    // The low word is the language and the high word the code page, so 0x00020001 gives
    // "00010002"; the buffer holds the eight digits and the terminator.
    std::snprintf(text, sizeof text, "%04X%04X", translation & 0xFFFFu, translation >> 16);
    return std::u16string(text, text + 8);
}

} // namespace

std::u16string ReadProductVersion(std::u16string_view path, std::u16string_view updaterParameters) {
    try {
        // A missing file, no version resource or a failed read each give an empty text.
        if (!FileExists(path))
            return {};
        uint32_t size = GetFileVersionInfoSize(path);
        if (size == 0)
            return {};
        std::vector<uint8_t> buffer(size);
        if (!GetFileVersionInfo(path, buffer))
            return {};

        std::u16string langCodePage;
        if (std::optional<VersionValue> translations =
                VerQueryValue(buffer, u"\\VarFileInfo\\Translation")) {
            std::vector<uint32_t> entries = VersionDwords(*translations);
            // Only the first translation is used; with none, the query has no language part.
            if (!entries.empty())
                langCodePage = languageCodePage(entries.front());
        }

        // "-usefileversion" anywhere in the parameters, matched with its case, picks FileVersion
        // over ProductVersion.
        bool fileVersion = updaterParameters.find(u"-usefileversion") != std::u16string_view::npos;
        std::u16string query = u"\\StringFileInfo\\" + langCodePage +
                               (fileVersion ? u"\\FileVersion" : u"\\ProductVersion");
        std::optional<VersionValue> value = VerQueryValue(buffer, query);
        return value ? VersionText(*value) : std::u16string();
    } catch (...) {
        // Only running out of memory can get here; the box then stays empty.
        return {};
    }
}

} // namespace tarvel

namespace tarvel {

std::optional<std::u16string> VersionBoxText(int32_t method, std::u16string_view guid,
                                             std::u16string_view version,
                                             std::u16string_view mainExe,
                                             std::u16string_view updaterParameters) {
    switch (method) {
    case kMethodRegistryGuid:
        return std::u16string(guid);
    case kMethodMainExecutable:
        return ReadProductVersion(mainExe, updaterParameters);
    case kMethodUpdaterIni:
        return std::u16string(version);
    // Any other method, kMethodNone included, has no source: nullopt, which the settings overload
    // below turns into an empty text.
    default:
        return std::nullopt;
    }
}

std::u16string VersionBoxText(const TProductSettings& settings) {
    return VersionBoxText(settings.Method, settings.GUID, settings.Version, settings.MainExe,
                          settings.UpdaterParameters)
        .value_or(std::u16string());
}

} // namespace tarvel
