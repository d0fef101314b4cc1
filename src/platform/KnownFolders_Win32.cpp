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

std::u16string RoamingAppDataFolder() {
    PIDLIST_ABSOLUTE folder = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_APPDATA, &folder)) || !folder)
        return {};
    wchar_t path[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListW(folder, path);
    CoTaskMemFree(folder);
    if (!found)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

} // namespace tarvel
