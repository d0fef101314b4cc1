// The tool's own state in the per-user registry: the last product's name
// and the window placement, and the import of the settings that older
// versions kept in the same key. Plain data in and out: the front end puts
// what was read on its window.
#pragma once

#include "core/ProductSettings.h"
#include "platform/Dialogs.h"
#include "platform/TRegistry.h"
#include "store/Projects.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvel {

// HKEY_CURRENT_USER\Software\Oblenda\Tarvel Updater
inline constexpr std::u16string_view kRegistryKey = u"Software\\Oblenda\\Tarvel Updater";

// The main window's placement as closing stores it: the outer frame of its
// normal (restored) placement, and whether it is maximized.
struct WindowPlacement {
    bool Maximized = false;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// The placement a start found. Each value is there only when it was read:
// a pair stops at its first value that is missing or unreadable.
struct StoredPlacement {
    bool Maximized = false;
    std::optional<int32_t> Left, Top, Width, Height;
};

// The older versions' settings, read in their order; the first value that
// cannot be read ends the reading, and only the fields in `Read` were read,
// in the order they are to be applied.
struct LegacySettings {
    TProductSettings Settings;
    std::vector<SettingField> Read;
};

// What a start takes from the registry, in the order it is applied. Without
// the key everything is empty. A read error that ends the start early is in
// `Failure`, after what was read before it.
struct RegistryStartState {
    std::optional<std::u16string> Name;
    std::optional<StoredPlacement> Placement; // when Maximized exists
    std::optional<ProjectList> Projects;      // listed once the key is open
    std::optional<LegacySettings> Legacy;     // when no project is listed
    std::exception_ptr Failure;
};

// At start-up: the name, the placement, the project list (with the name,
// else `currentName`, selected) and, when no project exists, the legacy
// import. A store file that had to be moved aside is reported once.
RegistryStartState LoadRegistryState(std::u16string_view projectFolder,
                                     std::u16string_view currentName, Dialogs& dialogs);

// The older versions' settings from the open key.
LegacySettings ReadLegacySettings(const TRegistry& registry);

// At closing: writes the name and the placement, creating the key. Raises
// "Failed to set data for '<name>'" when a write fails.
void SaveRegistryState(std::u16string_view name, const WindowPlacement& placement,
                       Dialogs& dialogs);

// A window that lies off the primary screen comes back onto it: an edge
// that would end beyond the screen's width or height moves to 10.
struct ScreenPoint {
    int32_t Left = 0;
    int32_t Top = 0;
};
ScreenPoint OntoPrimaryScreen(const WindowPlacement& window, int32_t screenWidth,
                              int32_t screenHeight);

} // namespace tarvel
