// The version string kept in an executable's version information, as the
// version box shows it while the version comes from the main executable.
#pragma once

#include "core/ProductSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvel {

// The string of the first translation's table: "ProductVersion", or
// "FileVersion" when `updaterParameters` contains "-usefileversion" (case
// matters). Empty text for a missing file, a file without version
// information, a missing translation or a missing string; never throws.
std::u16string ReadProductVersion(std::u16string_view path, std::u16string_view updaterParameters);

// What the version box shows under a version source: the GUID under the
// registry source, the main executable's version under its own, the
// Updater.ini version under that one. Nothing without a source: the box
// then keeps whatever it shows.
std::optional<std::u16string> VersionBoxText(int32_t method, std::u16string_view guid,
                                             std::u16string_view version,
                                             std::u16string_view mainExe,
                                             std::u16string_view updaterParameters);
// The same for settings as a project holds them; empty without a source.
std::u16string VersionBoxText(const TProductSettings& settings);

} // namespace tarvel
