#include "platform/VersionInfo.h"

#include "platform/CharUpper.h"
#include "platform/EntryKind.h"
#include "platform/FileSystem.h"

#include <algorithm>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// Our own operations carry these names; the system's are called by their
// W names.
#undef GetFileVersionInfo
#undef GetFileVersionInfoSize
#undef VerQueryValue

namespace tarvel {

namespace {

const wchar_t* w(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A file on disk opened for reading at offsets; a pipe or a device is
// refused before anything could wait on it.
class FileSource : public ByteSource {
  public:
    explicit FileSource(std::u16string_view path) {
        const std::u16string p(path);
        if (KindOfEntry(p) != EntryKind::File)
            return;
        File =
            CreateFileW(w(p), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        LARGE_INTEGER size;
        if (File == INVALID_HANDLE_VALUE || GetFileType(File) != FILE_TYPE_DISK ||
            !GetFileSizeEx(File, &size) || size.QuadPart < 0) {
            close();
            return;
        }
        Bytes = static_cast<uint64_t>(size.QuadPart);
    }
    ~FileSource() override { close(); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool IsOpen() const { return File != INVALID_HANDLE_VALUE; }
    uint64_t Size() const override { return Bytes; }

    bool ReadAt(uint64_t offset, void* out, size_t size) const override {
        if (!IsOpen() || offset > Bytes || size > Bytes - offset)
            return false;
        auto* p = static_cast<char*>(out);
        while (size > 0) {
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(offset);
            at.OffsetHigh = static_cast<DWORD>(offset >> 32);
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<size_t>(size, DWORD{1} << 30));
            if (!ReadFile(File, p, want, &got, &at) || got == 0)
                return false; // an error, or the file shrank under us
            p += got;
            offset += got;
            size -= got;
        }
        return true;
    }

  private:
    void close() {
        if (File != INVALID_HANDLE_VALUE)
            CloseHandle(File);
        File = INVALID_HANDLE_VALUE;
    }

    HANDLE File = INVALID_HANDLE_VALUE;
    uint64_t Bytes = 0;
};

uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

size_t align4(size_t offset) {
    return (offset + 3) & ~size_t{3};
}

// The last name of a block path; empty for the root block.
std::u16string_view lastName(std::u16string_view subBlock) {
    while (!subBlock.empty() && subBlock.back() == u'\\')
        subBlock.remove_suffix(1);
    const size_t slash = subBlock.rfind(u'\\');
    return slash == std::u16string_view::npos ? subBlock : subBlock.substr(slash + 1);
}

// What VerQueryValueW's pointer and length mean: the length counts
// characters where the block holds text and bytes otherwise, which only the
// block's header says. Blocks start on 4-byte boundaries of the
// information, their key after a 6-byte header and their value on the next
// boundary after the key, so the header lies a fixed distance before the
// value.
std::optional<VersionValue> valueAt(std::span<const uint8_t> info, size_t at, UINT length,
                                    std::u16string_view name) {
    const size_t headerAndKey = align4(6 + 2 * (name.size() + 1));
    if (at < headerAndKey && !name.empty())
        return std::nullopt;
    const size_t block = name.empty() ? 0 : at - headerAndKey;
    if (block % 4 != 0 || info.size() - block < 6)
        return std::nullopt;
    for (size_t i = 0; i < name.size(); ++i) {
        const size_t unit = block + 6 + 2 * i;
        if (unit + 2 > info.size() || UpperCaseUnit(static_cast<char16_t>(
                                          le16(info.data() + unit))) != UpperCaseUnit(name[i]))
            return std::nullopt;
    }
    const size_t blockEnd = std::min<size_t>(block + le16(info.data() + block), info.size());
    const bool isText = le16(info.data() + block + 4) == 1;
    const size_t bytes = isText ? size_t{length} * 2 : length;
    const size_t end = std::max(at, std::min(blockEnd, at + bytes));
    return VersionValue{info.subspan(at, end - at), isText};
}

} // namespace

ImageHeader ReadImageHeader(std::u16string_view path) {
    FileSource file(path);
    if (!file.IsOpen())
        return {};
    return {true, ImageMachine(file)};
}

// The system is asked only about a file in which our own reading of the
// headers and the resource directory finds a well-formed version resource:
// Wine's reader, for one, faults on some that are not.
bool wellFormed(std::u16string_view path) {
    FileSource file(path);
    return file.IsOpen() && FindVersionResource(file).has_value();
}

uint32_t GetFileVersionInfoSize(std::u16string_view path) {
    if (!wellFormed(path))
        return 0;
    DWORD ignored = 0;
    return GetFileVersionInfoSizeW(w(std::u16string(path)), &ignored);
}

bool GetFileVersionInfo(std::u16string_view path, std::span<uint8_t> buffer) {
    if (buffer.size() > UINT32_MAX || !wellFormed(path))
        return false;
    return GetFileVersionInfoW(w(std::u16string(path)), 0, static_cast<DWORD>(buffer.size()),
                               buffer.data());
}

std::optional<VersionValue> VerQueryValue(std::span<const uint8_t> info,
                                          std::u16string_view subBlock) {
    // The system walks the blocks trusting every length it meets; it is
    // asked only where the walk stays inside well-formed blocks. A 16-bit
    // block (a key where the type should be) it would convert in place.
    const std::optional<VersionValue> checked = FindVersionValue(info, subBlock);
    if (!checked || info.size() < 6 || info[4] >= 0x20)
        return std::nullopt;
    const std::u16string path(subBlock);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), w(path), &value, &length) || !value)
        return std::nullopt;
    const auto* at = static_cast<const uint8_t*>(value);
    if (at < info.data() || at > info.data() + info.size())
        return std::nullopt;
    return valueAt(info, static_cast<size_t>(at - info.data()), length, lastName(subBlock));
}

} // namespace tarvel
