// The folders the tool finds by itself rather than being told.
#pragma once

#include <string>

namespace tarvel {

// The folder of the running program (GetModuleFileNameW, /proc/self/exe)
// with its trailing separator; empty when the system cannot say.
std::u16string AppFolder();

// The user's roaming application-data folder: on Windows the shell's
// (CSIDL_APPDATA); on Linux $XDG_CONFIG_HOME, else $HOME/.config. Empty when
// there is none.
std::u16string RoamingAppDataFolder();

} // namespace tarvel
