// The folders the tool finds by itself rather than being told.
#pragma once

#include <string>
#include <string_view>

namespace tarvel {

// The folder of the running program (GetModuleFileNameW, /proc/self/exe)
// with its trailing separator; empty when the system cannot say.
std::u16string AppFolder();

// The user's roaming application-data folder: on Windows the shell's
// (CSIDL_APPDATA); on Linux $XDG_CONFIG_HOME, else $HOME/.config. Empty when
// there is none.
std::u16string RoamingAppDataFolder();

// The font file of the window's Tahoma, which the window and the command
// line's layout of What's New both use: Debian's fonts-wine puts it in
// /usr/share/wine/fonts. Whether it is there is the caller's to find out.
// On Windows the system's own (Fonts\tahoma.ttf), which the programs there
// never read: the system's edit control takes the family by name.
std::u16string WindowFontFile();

// The package that brings WindowFontFile on Linux.
inline constexpr std::u16string_view kWindowFontPackage = u"fonts-wine";

} // namespace tarvel
