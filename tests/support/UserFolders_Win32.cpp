/*
 * Both classes redirect the current user's settings for the length of a test, on Windows through
 * the registry. ScopedRoamingFolder rewrites the AppData value under User Shell Folders and writes
 * the saved value, or the default roaming path, back when it ends. ScopedRegistry maps
 * HKEY_CURRENT_USER onto a fresh key under Software\TarvelTests with RegOverridePredefKey and
 * deletes that key's tree when it ends. A process-wide stack of roots lets nested registries
 * restore the outer mapping. They must therefore be destroyed in the reverse order of their
 * creation.
 */
#include "support/UserFolders.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel::test {

namespace {

constexpr const wchar_t* kShellFolders =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

std::wstring wide(const std::string& text) {
    const std::u16string units = U16(text);
    return std::wstring(units.begin(), units.end());
}

} // namespace

ScopedRoamingFolder::ScopedRoamingFolder(const std::string& folder) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "the shell's folders cannot be set";
        return;
    }
    wchar_t old[32768];
    // The size is given in bytes, as RegQueryValueExW counts it, so the buffer takes up to 32768
    // wide characters.
    DWORD size = sizeof old;
    DWORD type = 0;
    // Only a REG_EXPAND_SZ value is remembered. Otherwise Old stays empty, and the destructor
    // writes the default roaming path.
    if (RegQueryValueExW(key, L"AppData", nullptr, &type, reinterpret_cast<BYTE*>(old), &size) ==
            ERROR_SUCCESS &&
        type == REG_EXPAND_SZ)
        Old = Utf16ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(old)));
    const std::wstring value = wide(folder);
    // The byte count includes the terminating null: a 10-character folder gives (10 + 1) * 2 = 22
    // bytes.
    EXPECT_EQ(RegSetValueExW(key, L"AppData", 0, REG_EXPAND_SZ,
                             reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

ScopedRoamingFolder::~ScopedRoamingFolder() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFolders, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    // The usual setting when the test found none, or one that an
    // interrupted run of the tests left behind.
    const bool leftBehind = Old && Old->find("\\tarvel-") != std::string::npos;
    // For example, a saved C:\Temp\tarvel-7\AppData contains "\tarvel-", so
    // %USERPROFILE%\AppData\Roaming is written instead.
    const std::wstring value =
        wide(Old && !leftBehind ? *Old : std::string("%USERPROFILE%\\AppData\\Roaming"));
    RegSetValueExW(key, L"AppData", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

namespace {

// The roots HKEY_CURRENT_USER is mapped onto, the innermost last: a
// registry inside another gives the outer one back when it ends.
std::vector<std::wstring>& roots() {
    static std::vector<std::wstring> stack;
    return stack;
}

void mapOnto(const std::wstring* root) {
    // Any earlier override is cleared first, so root is created under the real HKEY_CURRENT_USER
    // and not inside an outer test key.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (!root)
        return;
    HKEY key = nullptr;
    // On failure, ASSERT_EQ returns from this function and leaves HKEY_CURRENT_USER unmapped.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, root->c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, key), ERROR_SUCCESS);
    RegCloseKey(key);
}

} // namespace

ScopedRegistry::ScopedRegistry(const std::string&) {
    // The process ID and a per-process counter give each instance its own key, e.g. 4120-0 and
    // then 4120-1.
    static std::atomic<unsigned> count{0};
    roots().push_back(L"Software\\TarvelTests\\" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                      std::to_wstring(count++));
    mapOnto(&roots().back());
}

ScopedRegistry::~ScopedRegistry() {
    // The override is lifted before deleting, so the path resolves under the real hive where
    // mapOnto created it. back() is taken to be this instance's root.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegDeleteTreeW(HKEY_CURRENT_USER, roots().back().c_str());
    roots().pop_back();
    // Maps onto the enclosing registry's root again, or leaves the real hive in place when none
    // remains.
    mapOnto(roots().empty() ? nullptr : &roots().back());
}

void DeleteRegistryKey(const std::wstring& subKey) {
    // A failed deletion is recorded as a non-fatal test failure.
    EXPECT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, subKey.c_str()), ERROR_SUCCESS);
}

} // namespace tarvel::test
