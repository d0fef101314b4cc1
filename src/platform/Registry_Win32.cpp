/*
 * Wraps the Win32 registry API for keys under HKEY_CURRENT_USER behind RegistryKey and
 * RegistryTransaction. Helpers in the anonymous namespace open or create a key, hold its HKEY in a
 * shared_ptr whose deleter calls RegCloseKey, and read or write one value; the public methods only
 * delegate to them. A RegistryKey keeps its handle for as long as it lives, while a
 * RegistryTransaction keeps the most recently used key open in its State and reopens only when a
 * call names another path. Transaction writes reach the registry as each SetValue call returns.
 */
#include "platform/Registry.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace tarvel {

namespace {

// char16_t and wchar_t are both 16-bit UTF-16 units on Windows, so the buffer is passed unchanged;
// the temporaries built at the call sites last until the end of the full expression, which covers
// the API call.
const wchar_t* w(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The shared_ptr owns the HKEY: copies share one handle, and RegCloseKey runs once, when the last
// copy goes.
std::shared_ptr<void> keepOpen(HKEY key) {
    return std::shared_ptr<void>(key, [](void* open) { RegCloseKey(static_cast<HKEY>(open)); });
}

HKEY handleOf(const std::shared_ptr<void>& handle) {
    return static_cast<HKEY>(handle.get());
}

// A name the registry cannot take whole: a NUL would end it early, and the
// key would be another than the one meant.
bool holdsNul(std::u16string_view text) {
    return text.find(u'\0') != std::u16string_view::npos;
}

// Opens an existing key with full access; a missing key or denied access gives null rather than an
// error. The copy into a u16string supplies the terminating NUL the API needs.
std::shared_ptr<void> openKey(std::u16string_view subKey) {
    if (holdsNul(subKey))
        return nullptr;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, w(std::u16string(subKey)), 0, KEY_ALL_ACCESS, &key) !=
        ERROR_SUCCESS)
        return nullptr;
    return keepOpen(key);
}

// Like openKey, but RegCreateKeyExW also makes the key and any missing parents, stored
// persistently (REG_OPTION_NON_VOLATILE); whether the key was new is not asked for.
std::shared_ptr<void> createKey(std::u16string_view subKey) {
    if (holdsNul(subKey))
        return nullptr;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, w(std::u16string(subKey)), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return nullptr;
    return keepOpen(key);
}

std::optional<RegistryData> queryValue(HKEY key, std::u16string_view name) {
    if (!key || holdsNul(name))
        return std::nullopt;
    const std::u16string valueName(name);
    DWORD type = 0;
    DWORD size = 0;
    // The first call passes no buffer and only learns the value's type and byte size, or fails for
    // a missing value.
    if (RegQueryValueExW(key, w(valueName), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    RegistryData data;
    // The value may grow between the two calls.
    for (int attempt = 0; attempt < 8; ++attempt) {
        data.Bytes.resize(size);
        const LSTATUS status = RegQueryValueExW(key, w(valueName), nullptr, &type,
                                                reinterpret_cast<BYTE*>(data.Bytes.data()), &size);
        if (status == ERROR_MORE_DATA)
            continue;
        if (status != ERROR_SUCCESS)
            return std::nullopt;
        // The value may also have shrunk; size then holds the bytes actually written, so the
        // buffer is trimmed to it.
        data.Bytes.resize(size);
        data.Type = type;
        return data;
    }
    return std::nullopt;
}

bool setValue(HKEY key, std::u16string_view name, uint32_t type, std::string_view bytes) {
    // The size goes to the API as a DWORD, so a larger buffer would be cut short by the cast below
    // and is refused instead.
    if (!key || holdsNul(name) || bytes.size() > UINT32_MAX)
        return false;
    return RegSetValueExW(key, w(std::u16string(name)), 0, type,
                          reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

} // namespace

// Empty here: values live in the system registry reached through the calls above.
std::u16string RegistryFilePath() {
    return {};
}

std::optional<std::u16string> TakeRegistryNotice() {
    return std::nullopt;
}

std::optional<RegistryKey> RegistryKey::Open(std::u16string_view subKey) {
    std::shared_ptr<void> handle = openKey(subKey);
    if (!handle)
        return std::nullopt;
    return RegistryKey(std::u16string(subKey), std::move(handle));
}

std::optional<RegistryKey> RegistryKey::Create(std::u16string_view subKey) {
    std::shared_ptr<void> handle = createKey(subKey);
    if (!handle)
        return std::nullopt;
    return RegistryKey(std::u16string(subKey), std::move(handle));
}

std::optional<RegistryData> RegistryKey::QueryValue(std::u16string_view name) const {
    return queryValue(handleOf(Handle), name);
}

bool RegistryKey::SetValue(std::u16string_view name, uint32_t type, std::string_view bytes) {
    return setValue(handleOf(Handle), name, type, bytes);
}

// The key a series of changes goes to, opened once.
struct RegistryTransaction::State {
    std::u16string LastSubKey;
    std::shared_ptr<void> LastKey;
};

RegistryTransaction::RegistryTransaction(std::unique_ptr<State> state) : Impl(std::move(state)) {}
RegistryTransaction::RegistryTransaction(RegistryTransaction&&) noexcept = default;
RegistryTransaction& RegistryTransaction::operator=(RegistryTransaction&&) noexcept = default;
RegistryTransaction::~RegistryTransaction() = default;

std::optional<RegistryTransaction> RegistryTransaction::Begin() {
    return RegistryTransaction(std::make_unique<State>());
}

RegistryKeyEntry* RegistryTransaction::findKey(std::u16string_view) const {
    return nullptr; // the registry keeps no copy of ours
}

std::optional<RegistryKey> RegistryTransaction::OpenKey(std::u16string_view subKey) const {
    return RegistryKey::Open(subKey);
}

// The handle is dropped at once, closing the key; only whether it could be opened or made counts.
bool RegistryTransaction::CreateKey(std::u16string_view subKey) {
    return createKey(subKey) != nullptr;
}

std::optional<RegistryData> RegistryTransaction::QueryValue(std::u16string_view subKey,
                                                            std::u16string_view name) const {
    // The cached handle is reused when the same path comes again; another path replaces it, and
    // the old key closes once no copy holds it. A failed open leaves the previous cache in place.
    if (!Impl->LastKey || Impl->LastSubKey != subKey) {
        std::shared_ptr<void> key = openKey(subKey);
        if (!key)
            return std::nullopt;
        Impl->LastKey = std::move(key);
        Impl->LastSubKey = subKey;
    }
    return queryValue(handleOf(Impl->LastKey), name);
}

bool RegistryTransaction::SetValue(std::u16string_view subKey, std::u16string_view name,
                                   uint32_t type, std::string_view bytes) {
    // The same cache as QueryValue, but a missing key is created, so the first write to a path
    // makes it; a key cached by an earlier read is reused as it is.
    if (!Impl->LastKey || Impl->LastSubKey != subKey) {
        std::shared_ptr<void> key = createKey(subKey);
        if (!key)
            return false;
        Impl->LastKey = std::move(key);
        Impl->LastSubKey = subKey;
    }
    return setValue(handleOf(Impl->LastKey), name, type, bytes);
}

// Each SetValue has already reached the registry, so there is nothing left to store.
bool RegistryTransaction::Commit() {
    return true;
}

} // namespace tarvel
