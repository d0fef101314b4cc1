#include "platform/KnownFolders.h"

#include "platform/Paths.h"
#include "platform/Unicode.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tarvel {

std::u16string AppFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return ExtractFilePath(FileNameFromBytes(self.string()));
}

std::u16string RoamingAppDataFolder() {
    // An empty variable counts as unset, as the XDG rules say.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return FileNameFromBytes(config);
    if (const char* home = std::getenv("HOME"); home && *home)
        return JoinPath(FileNameFromBytes(home), u".config");
    return {};
}

std::u16string WindowFontFile() {
    // TARVEL_FONT_FOLDER names another folder to look in. It is for the
    // tests, which show what a machine without the font does; no user
    // needs it, so it is documented nowhere else.
    const char* folder = std::getenv("TARVEL_FONT_FOLDER");
    return JoinPath(folder ? FileNameFromBytes(folder) : u"/usr/share/wine/fonts", u"tahoma.ttf");
}

} // namespace tarvel
