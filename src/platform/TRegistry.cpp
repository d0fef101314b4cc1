/*
 * Implements TRegistry over RegistryKey and RegistryTransaction; each opening call starts with
 * CloseKey, so at most one of Key and Writes is open. query and write send each call to the
 * transaction, with WritesKey as its path, when one is open, and to the plain key otherwise.
 * Strings are stored as NUL-terminated UTF-16LE and integers as four little-endian bytes, and
 * every failure surfaces through fail as an Exception naming the value.
 */
#include "platform/TRegistry.h"

#include "platform/Error.h"
#include "platform/Unicode.h"

namespace tarvel {

namespace {

// Puts the name in place of the first %s; every format passed here contains one.
[[noreturn]] void fail(std::u16string_view format, std::u16string_view name) {
    std::u16string text(format);
    text.replace(text.find(u"%s"), 2, name);
    throw Exception(std::move(text));
}

} // namespace

bool TRegistry::OpenKey(std::u16string_view subKey, bool canCreate) {
    // Closing first also drops any open transaction, so after a failed open IsOpen is false rather
    // than still showing the previous key.
    CloseKey();
    Key = canCreate ? RegistryKey::Create(subKey) : RegistryKey::Open(subKey);
    return Key.has_value();
}

bool TRegistry::OpenKeyForWrites(std::u16string_view subKey) {
    CloseKey();
    std::optional<RegistryTransaction> writes = RegistryTransaction::Begin();
    if (!writes)
        return false;
    // A missing key is made at once, as OpenKey makes it: opening fails,
    // without an error, when that cannot be stored.
    if (!writes->OpenKey(subKey) && (!writes->CreateKey(subKey) || !writes->Commit()))
        return false;
    // Stored only once the key is known to exist, so a failure leaves the accessor closed.
    Writes = std::move(writes);
    WritesKey = subKey;
    return true;
}

void TRegistry::CommitWrites() {
    if (!Writes)
        return;
    const bool stored = Writes->Commit();
    // Taken out before CloseKey, which resets FirstWrite, so the error can still name that value.
    std::optional<std::u16string> first = std::move(FirstWrite);
    CloseKey();
    if (!stored && first)
        fail(u"Failed to set data for '%s'", *first);
}

void TRegistry::CloseKey() {
    Key.reset();
    Writes.reset();
    WritesKey.clear();
    FirstWrite.reset();
}

// While a transaction is open its reads go through it, so they see the writes made since it began.
std::optional<RegistryData> TRegistry::query(std::u16string_view name) const {
    if (Writes)
        return Writes->QueryValue(WritesKey, name);
    return Key ? Key->QueryValue(name) : std::nullopt;
}

bool TRegistry::ValueExists(std::u16string_view name) const {
    return query(name).has_value();
}

std::u16string TRegistry::ReadString(std::u16string_view name) const {
    std::optional<RegistryData> data = query(name);
    // A missing value and empty data both give empty text, before any type check.
    if (!data || data->Bytes.empty())
        return {};
    if (data->Type != kRegSz && data->Type != kRegExpandSz)
        fail(u"Invalid data type for '%s'", name);
    std::string_view bytes = data->Bytes;
    // A stray odd byte cannot be half a character.
    std::u16string text = Utf16LEToUtf16(bytes.substr(0, bytes.size() & ~size_t{1}));
    // Cutting at the first NUL drops the terminator WriteString adds and anything stored after it.
    if (size_t nul = text.find(u'\0'); nul != std::u16string::npos)
        text.resize(nul);
    return text;
}

int32_t TRegistry::ReadInteger(std::u16string_view name) const {
    std::optional<RegistryData> data = query(name);
    // More than four bytes fails as a get failure before the type is looked at.
    if (!data || data->Bytes.size() > 4)
        fail(u"Failed to get data for '%s'", name);
    if (data->Type != kRegDword)
        fail(u"Invalid data type for '%s'", name);
    // Fewer than four bytes would leave part of the number undefined.
    if (data->Bytes.size() != 4)
        fail(u"Failed to get data for '%s'", name);
    uint32_t n = 0;
    // Bytes are taken from the last down, so storage is little-endian: 01 00 00 00 gives 1, and FF
    // FF FF FF gives 0xFFFFFFFF, which casts to -1.
    for (int i = 3; i >= 0; --i)
        n = (n << 8) | static_cast<unsigned char>(data->Bytes[static_cast<size_t>(i)]);
    return static_cast<int32_t>(n);
}

void TRegistry::write(std::u16string_view name, uint32_t type, std::string_view bytes) {
    if (Writes) {
        if (!Writes->SetValue(WritesKey, name, type, bytes))
            fail(u"Failed to set data for '%s'", name);
        // Only the first write is kept, for the error CommitWrites may raise.
        if (!FirstWrite)
            FirstWrite = name;
        return;
    }
    if (!Key || !Key->SetValue(name, type, bytes))
        fail(u"Failed to set data for '%s'", name);
}

void TRegistry::WriteString(std::u16string_view name, std::u16string_view value) {
    std::string bytes = Utf16ToUtf16LE(value);
    // Two zero bytes form one UTF-16 NUL terminator, which ReadString trims: "hi" is stored as 68
    // 00 69 00 00 00.
    bytes.append(2, '\0');
    write(name, kRegSz, bytes);
}

void TRegistry::WriteInteger(std::u16string_view name, int32_t value) {
    auto n = static_cast<uint32_t>(value);
    std::string bytes;
    // Lowest byte first, mirroring ReadInteger's loop: -2 becomes FE FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
    write(name, kRegDword, bytes);
}

} // namespace tarvel
