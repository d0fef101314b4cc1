/*
 * Windows forms of the permission helpers: a file is made unopenable by holding a handle with
 * sharing mode 0, and read-only and hidden are file attributes added to the ones already set.
 */
#include "support/Permissions.h"

#include "platform/Unicode.h"
#include "platform/WindowsError.h"

#include <gtest/gtest.h>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel::test {

NoAccess::NoAccess(const std::string& path) {
    const std::u16string name = U16(path);
    // Share mode 0 makes every later open fail with a sharing violation until the destructor
    // closes the handle, which is what Reason reports.
    HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(name.c_str()), GENERIC_READ, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
    // On failure Held stays null, so the destructor closes nothing.
    if (file != INVALID_HANDLE_VALUE)
        Held = file;
}

NoAccess::~NoAccess() {
    if (Held)
        CloseHandle(static_cast<HANDLE>(Held));
}

std::u16string NoAccess::Reason() {
    return WindowsErrorMessage(ERROR_SHARING_VIOLATION);
}

void MakeReadOnly(const std::string& path) {
    const std::u16string name = U16(path);
    const auto* wide = reinterpret_cast<const wchar_t*>(name.c_str());
    const DWORD attributes = GetFileAttributesW(wide);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
    // ORing keeps the other attributes set.
    EXPECT_TRUE(SetFileAttributesW(wide, attributes | FILE_ATTRIBUTE_READONLY)) << path;
}

void MarkHidden(const std::string& path) {
    const std::u16string name = U16(path);
    const auto* wide = reinterpret_cast<const wchar_t*>(name.c_str());
    const DWORD attributes = GetFileAttributesW(wide);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << path;
    EXPECT_TRUE(
        SetFileAttributesW(wide, attributes | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
        << path;
}

bool IsMarkedHidden(const std::string& path) {
    const std::u16string name = U16(path);
    const DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(name.c_str()));
    constexpr DWORD kHidden = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    // Both attributes must be set; a missing entry counts as not hidden.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kHidden) == kHidden;
}

} // namespace tarvel::test
