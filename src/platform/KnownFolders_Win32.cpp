#include "platform/KnownFolders.h"

#include "platform/Paths.h"

#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <shlobj.h>

namespace tarvel {

std::u16string AppFolder() {
    std::wstring path(MAX_PATH, L'\0');
    // The system cuts a longer path short and says so only by filling the
    // whole buffer.
    while (path.size() <= 32768) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size())
            return ExtractFilePath(
                std::u16string(reinterpret_cast<const char16_t*>(path.data()), length));
        path.resize(path.size() * 2);
    }
    return {};
}

namespace {

std::u16string shellFolder(int csidl) {
    PIDLIST_ABSOLUTE folder = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &folder)) || !folder)
        return {};
    wchar_t path[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListW(folder, path);
    CoTaskMemFree(folder);
    if (!found)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

} // namespace

std::u16string RoamingAppDataFolder() {
    if (std::u16string named = shellFolder(CSIDL_APPDATA); !named.empty())
        return named;
    // Wine's item list of the folder fails when the user's Desktop folder
    // is missing (a link into a home that is gone), while the folder's
    // path is still known: the tool stays usable.
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

std::u16string WindowFontFile() {
    // Where Windows keeps Tahoma. Nothing here reads it: the edit control
    // asks the system for the family by name (SystemHasFont).
    const std::u16string fonts = shellFolder(CSIDL_FONTS);
    return fonts.empty() ? std::u16string() : JoinPath(fonts, u"tahoma.ttf");
}

} // namespace tarvel
