/*
 * Tests the reading of version information from PE images in three steps: finding the RT_VERSION
 * resource in image bytes, copying it out through a file path, and querying values in its block
 * tree by a backslash path. Fixture images are loaded as byte strings. Layout and layoutOf work
 * out header and resource-directory offsets on their own, so that a test can spoil one field and
 * expect the reader to refuse. makeBlock builds version blocks by hand for cases that no fixture
 * holds. Extraction from memory is checked against reading from disk, and malformed, truncated or
 * unreadable input is expected to give nothing at all.
 */
#include "platform/VersionInfo.h"

#include "platform/Unicode.h"
#include "support/NamedPipe.h"
#include "support/Permissions.h"
#include "support/TempDir.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>

using namespace tarvel;
using tarvel::test::ReadBytes;
using tarvel::test::TempDir;

namespace {

std::string fixturePath(std::string_view name) {
    return tarvel::test::PeFixture(name);
}

// The whole fixture image as bytes; tests that spoil a field copy this string and edit the copy.
std::string fixture(std::string_view name) {
    return ReadBytes(fixturePath(name));
}

// Reads four bytes in host order, which matches the PE file's little-endian fields on a
// little-endian host; memcpy allows any alignment of `at`, but `at + 4` must lie within `b`.
uint32_t get32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
// Writes in host order, like get32 reads; `at + 2` must lie within `b`, because the string is not
// grown.
void put16(std::string& b, size_t at, uint16_t v) {
    std::memcpy(b.data() + at, &v, 2);
}
void put32(std::string& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, 4);
}

// A view without a copy, valid only while `v` lives and is not resized.
std::span<const uint8_t> asBytes(const std::vector<uint8_t>& v) {
    return {v.data(), v.size()};
}

// Gives nullopt when the path names no value, and otherwise whatever VersionText makes of the
// value found.
std::optional<std::u16string> queryText(std::span<const uint8_t> info, std::u16string_view path) {
    std::optional<VersionValue> value = VerQueryValue(info, path);
    if (!value)
        return std::nullopt;
    return VersionText(*value);
}

// Where the parts of a well-formed fixture lie, worked out apart from the
// reader so that tests can spoil one field at a time.
struct Layout {
    // Every field is a file offset into the image bytes, not an RVA.
    size_t Pe = 0;             // "PE\0\0"
    size_t Optional = 0;       // optional header
    size_t Sections = 0;       // section table
    size_t ResourceDir = 0;    // data directory entry of the resources
    size_t ResourceHeader = 0; // section header of .rsrc
    size_t Root = 0;           // root resource directory
    size_t TypeEntry = 0;      // the RT_VERSION entry of the root
    size_t NameEntry = 0;      // first entry of the name level
    size_t LanguageEntry = 0;  // first entry of the language level
    size_t DataEntry = 0;      // IMAGE_RESOURCE_DATA_ENTRY
};

Layout layoutOf(const std::string& image) {
    Layout l;
    // e_lfanew at 0x3C in the DOS header gives where the "PE\0\0" signature starts.
    l.Pe = get32(image, 0x3C);
    // The optional header follows the 4-byte signature and the 20-byte COFF header.
    l.Optional = l.Pe + 24;
    uint16_t magic = static_cast<uint16_t>(get32(image, l.Optional) & 0xFFFF);
    // Data directories begin 112 bytes into a PE32+ optional header (magic 0x20B) and 96 bytes
    // into a PE32 one; the resource entry is the third, 2 × 8 = 16 bytes further. For example, Pe
    // = 0x80 in a PE32+ gives Optional = 0x98 and ResourceDir = 0x98 + 112 + 16 = 0x118.
    l.ResourceDir = l.Optional + (magic == 0x20B ? 112 : 96) + 16;
    // SizeOfOptionalHeader sits at COFF offset 16, which is Pe + 20; only the low 16 bits of the
    // 32-bit read belong to it.
    uint16_t optionalSize = static_cast<uint16_t>(get32(image, l.Pe + 20) & 0xFFFF);
    uint16_t count = static_cast<uint16_t>(get32(image, l.Pe + 6) & 0xFFFF);
    // The section table starts after the optional header's declared size, not after a fixed size,
    // so extra data directories are allowed for.
    l.Sections = l.Optional + optionalSize;
    uint32_t rva = get32(image, l.ResourceDir);
    // Section headers are 40 bytes each and start with an 8-byte name; comparing six bytes, the
    // terminating zero included, rejects longer names that begin with ".rsrc".
    for (size_t i = 0; i < count; ++i) {
        size_t h = l.Sections + i * 40;
        if (image.compare(h, 6, ".rsrc\0", 6) == 0)
            l.ResourceHeader = h;
    }
    uint32_t va = get32(image, l.ResourceHeader + 12);
    // VirtualAddress is at +12 and PointerToRawData at +20. The resource root may start inside the
    // section, so its distance from the section's start is added: raw 0x600, va 0x3000 and rva
    // 0x3010 give Root = 0x610.
    l.Root = get32(image, l.ResourceHeader + 20) + (rva - va);
    l.TypeEntry = l.Root + 16;
    // A set high bit marks a subdirectory; the rest is an offset from the resource root, and 16
    // more bytes skip that directory's header to reach its first entry.
    l.NameEntry = l.Root + 16 + (get32(image, l.TypeEntry + 4) & 0x7FFFFFFF);
    l.LanguageEntry = l.Root + 16 + (get32(image, l.NameEntry + 4) & 0x7FFFFFFF);
    // The language entry points to a data entry, so its offset has no high bit and is taken as it
    // is, relative to the root.
    l.DataEntry = l.Root + get32(image, l.LanguageEntry + 4);
    return l;
}

// The offset of the block whose key is `key` inside version information.
size_t blockOffset(const std::vector<uint8_t>& info, std::u16string_view key, size_t from = 0) {
    // The key's zero terminator is part of the needle, so a key that is only the start of a longer
    // key does not match.
    std::string needle = Utf16ToUtf16LE(key);
    needle.append(2, '\0');
    std::string_view bytes(reinterpret_cast<const char*>(info.data()), info.size());
    size_t at = bytes.find(needle, from);
    EXPECT_NE(at, std::string_view::npos) << Utf16ToUtf8(key);
    // A block's key starts after its three 16-bit header fields (wLength, wValueLength, wType).
    return at - 6;
}

// A version block built by hand: header, key, value and children, each part
// aligned to 32 bits as the format asks.
std::string makeBlock(std::u16string_view key, std::u16string_view text,
                      const std::vector<std::string>& children = {}) {
    // The header's three 16-bit fields are filled in at the end, once the size is known.
    std::string b(6, '\0');
    b += Utf16ToUtf16LE(key);
    b.append(2, '\0');
    // The key is padded so that the value starts on a 32-bit boundary.
    b.resize((b.size() + 3) & ~size_t{3}, '\0');
    uint16_t valueLength = 0;
    if (!text.empty()) {
        b += Utf16ToUtf16LE(text);
        b.append(2, '\0');
        // wValueLength counts UTF-16 units, the terminator included. makeBlock(u"ProductVersion",
        // u"direct") has a 6-byte header, a 30-byte key and a 14-byte value, which gives wLength
        // 50 and wValueLength 7.
        valueLength = static_cast<uint16_t>(text.size() + 1);
    }
    for (const std::string& child : children) {
        // Each child starts on a 32-bit boundary; padding after the last child is not counted in
        // wLength.
        b.resize((b.size() + 3) & ~size_t{3}, '\0');
        b += child;
    }
    // put16 truncates, so a tree of more than 65535 bytes would carry a wrong length.
    put16(b, 0, static_cast<uint16_t>(b.size()));
    put16(b, 2, valueLength);
    // wType 1 marks a text value.
    put16(b, 4, 1);
    return b;
}

std::vector<uint8_t> toInfo(const std::string& bytes) {
    return {bytes.begin(), bytes.end()};
}

} // namespace

TEST(VersionInfo, FindsStringsOfTheFixtures) {
    struct Case {
        const char* File;
        std::u16string_view Query;
        std::optional<std::u16string> Expected;
    };
    const Case cases[] = {
        {"two-translations.exe", u"\\StringFileInfo\\040904B0\\ProductVersion", u"1.2.3.4"},
        {"two-translations.exe", u"\\StringFileInfo\\040904B0\\FileVersion", u"5.6.7.8"},
        {"two-translations.exe", u"\\StringFileInfo\\040704E4\\ProductVersion", u"9.9.9.9"},
        {"two-translations.exe", u"\\StringFileInfo\\040904B0\\Missing", std::nullopt},
        {"two-translations.exe", u"\\StringFileInfo\\04090000\\ProductVersion", std::nullopt},
        // Names match without regard to case; the PE32 file's table is "040904b0".
        {"pe32-plain.exe", u"\\StringFileInfo\\040904B0\\ProductVersion", u"2.0"},
        {"pe32-plain.exe", u"\\stringfileinfo\\040904B0\\PRODUCTVERSION", u"2.0"},
        {"pe32-plain.exe", u"\\StringFileInfo\\040904b0\\FileVersion", u"2.0.1"},
        {"no-varfileinfo.exe", u"\\StringFileInfo\\040904B0\\ProductVersion", u"3.1"},
        {"no-varfileinfo.exe", u"\\VarFileInfo\\Translation", std::nullopt},
        // Empty components are skipped: a doubled backslash is one separator.
        {"two-translations.exe", u"\\StringFileInfo\\\\ProductVersion", std::nullopt},
        {"no-varfileinfo.exe", u"\\StringFileInfo\\\\ProductVersion", std::nullopt},
        {"two-translations.exe", u"\\\\StringFileInfo\\\\040904B0\\\\ProductVersion", u"1.2.3.4"},
        {"two-translations.exe", u"StringFileInfo\\040904B0\\ProductVersion\\", u"1.2.3.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + Utf16ToUtf8(c.Query));
        // The fixture is read again and its version information extracted afresh for each case.
        std::optional<std::vector<uint8_t>> info = VersionInfoFromImage(fixture(c.File));
        ASSERT_TRUE(info);
        EXPECT_EQ(queryText(asBytes(*info), c.Query), c.Expected);
    }
}

TEST(VersionInfo, EmptyComponentNeverMatchesAnEmptyKey) {
    // StringFileInfo holds a table with an empty name, then a block named
    // ProductVersion: the doubled backslash skips to the latter.
    std::string tree = makeBlock(
        u"VS_VERSION_INFO", u"",
        {makeBlock(u"StringFileInfo", u"",
                   {makeBlock(u"", u"", {makeBlock(u"ProductVersion", u"from-empty-table")}),
                    makeBlock(u"ProductVersion", u"direct")})});
    std::vector<uint8_t> info = toInfo(tree);
    // The empty component is skipped rather than matched against the table with the empty key, so
    // "direct" is found; "from-empty-table" would show the nested table had been entered.
    EXPECT_EQ(queryText(asBytes(info), u"\\StringFileInfo\\\\ProductVersion"), u"direct");
}

TEST(VersionInfo, TranslationIsTheRawDwordArray) {
    struct Case {
        const char* File;
        std::vector<uint32_t> Expected;
    };
    const Case cases[] = {
        {"two-translations.exe", {0x04B00409u, 0x04E40407u}},
        {"pe32-plain.exe", {0x04B00409u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        std::optional<std::vector<uint8_t>> info = VersionInfoFromImage(fixture(c.File));
        ASSERT_TRUE(info);
        std::optional<VersionValue> value =
            VerQueryValue(asBytes(*info), u"\\VarFileInfo\\Translation");
        ASSERT_TRUE(value);
        EXPECT_FALSE(value->IsText);
        // Each DWORD holds the language in its low word and the code page in its high word:
        // 0x04B00409 is 0x0409 with 0x04B0, the table name "040904B0".
        EXPECT_EQ(VersionDwords(*value), c.Expected);
    }
}

TEST(VersionInfo, RootValueIsTheFixedFileInfo) {
    std::optional<std::vector<uint8_t>> info =
        VersionInfoFromImage(fixture("two-translations.exe"));
    ASSERT_TRUE(info);
    // Both "\\" and the empty path name the root block.
    for (std::u16string_view root : {u"\\", u""}) {
        std::optional<VersionValue> value = VerQueryValue(asBytes(*info), root);
        ASSERT_TRUE(value);
        std::vector<uint32_t> fixed = VersionDwords(*value);
        // The root value is VS_FIXEDFILEINFO, 52 bytes or 13 DWORDs: the signature is at index 0,
        // dwFileVersionMS at 2 and dwProductVersionLS at 5.
        ASSERT_EQ(fixed.size(), 13u);
        EXPECT_EQ(fixed[0], 0xFEEF04BDu);
        EXPECT_EQ(fixed[2], 0x00050006u); // FILEVERSION 5,6,...
        EXPECT_EQ(fixed[5], 0x00030004u); // PRODUCTVERSION ...,3,4
    }
}

TEST(VersionInfo, ImagesWithoutVersionResource) {
    for (const char* file : {"no-version.exe", "no-resources.exe"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(FindVersionResource(fixture(file)));
        // A size of 0 stands for no version information, whether the image has no resources at all
        // or only has no version type.
        EXPECT_EQ(GetFileVersionInfoSize(U16(fixturePath(file))), 0u);
        std::vector<uint8_t> buffer(64);
        EXPECT_FALSE(GetFileVersionInfo(U16(fixturePath(file)), buffer));
    }
}

TEST(VersionInfoFile, ReadsTheSameBytesAsTheImageInMemory) {
    for (const char* file : {"two-translations.exe", "pe32-plain.exe", "no-varfileinfo.exe"}) {
        SCOPED_TRACE(file);
        std::u16string path = U16(fixturePath(file));
        uint32_t size = GetFileVersionInfoSize(path);
        std::vector<uint8_t> buffer(size);
        ASSERT_TRUE(GetFileVersionInfo(path, buffer));
        const std::optional<std::vector<uint8_t>> inMemory = VersionInfoFromImage(fixture(file));
        ASSERT_TRUE(inMemory);
        // Windows asks for more and keeps the rest for its own conversions.
        ASSERT_GE(buffer.size(), inMemory->size());
        // Only the bytes that the block itself takes are compared.
        buffer.resize(inMemory->size());
        EXPECT_EQ(buffer, *inMemory);
    }
    // Offset and size of the resource as pefile reports them.
    std::optional<VersionResourceLocation> where =
        FindVersionResource(fixture("two-translations.exe"));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->Offset, 0x858u);
    EXPECT_EQ(where->Size, 692u);
}

TEST(VersionInfoFile, BufferShorterThanTheRootBlockYieldsNoValues) {
    std::u16string path = U16(fixturePath("two-translations.exe"));
    // The root block's own length, less one (the size asked for may be
    // larger: Windows leaves room for conversions after the block).
    std::vector<uint8_t> whole(GetFileVersionInfoSize(path));
    ASSERT_TRUE(GetFileVersionInfo(path, whole));
    // wLength is read little-endian from the first two bytes; the fixture's 692 gives a buffer of
    // 691.
    std::vector<uint8_t> buffer(size_t{whole[0]} + (size_t{whole[1]} << 8) - 1);
    // Copying into the short buffer still succeeds, but the root then claims more bytes than the
    // buffer has, so both queries below find nothing.
    ASSERT_TRUE(GetFileVersionInfo(path, buffer));
    EXPECT_FALSE(VerQueryValue(asBytes(buffer), u"\\VarFileInfo\\Translation"));
    EXPECT_FALSE(VerQueryValue(asBytes(buffer), u"\\"));
}

TEST(VersionInfoFile, UnreadablePathsGiveNothing) {
    TempDir dir;
    std::string locked = dir.write("locked.exe", fixture("two-translations.exe"));
    test::NoAccess noAccess(locked);
    std::string folder = dir.file("folder.exe");
    ASSERT_TRUE(std::filesystem::create_directory(test::NativePath(folder)));
    test::NamedPipe pipe(dir.file("pipe.exe"));

    // A missing file, a file without access, a directory and a named pipe each give size 0 and a
    // failed read.
    for (const std::string& path : {dir.file("missing.exe"), locked, folder, pipe.path()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetFileVersionInfoSize(U16(path)), 0u);
        std::vector<uint8_t> buffer(1024);
        EXPECT_FALSE(GetFileVersionInfo(U16(path), buffer));
    }
}

TEST(VersionInfoFile, MachineOfTheImageHeader) {
    EXPECT_EQ(ReadImageHeader(U16(fixturePath("pe32-plain.exe"))).Machine, kMachineI386);
    EXPECT_EQ(ReadImageHeader(U16(fixturePath("two-translations.exe"))).Machine, kMachineAmd64);

    TempDir dir;
    const std::string image = fixture("two-translations.exe");
    // Cut before the machine field ends, or no PE signature where the DOS
    // header points: readable, but no machine.
    const uint32_t pe = static_cast<uint8_t>(image[0x3C]) | static_cast<uint8_t>(image[0x3D]) << 8;
    std::string wrongSignature = image;
    wrongSignature[pe] = 'X';
    // The 2-byte Machine field lies at pe + 4 and pe + 5, so pe + 5 bytes leave it one byte short;
    // a plain "MZ" is too short even for e_lfanew. Each file opens, so Readable holds, but none
    // yields a machine.
    for (const std::string& bytes : {image.substr(0, pe + 5), wrongSignature, std::string("MZ")}) {
        const ImageHeader header = ReadImageHeader(U16(dir.write("odd.exe", bytes)));
        EXPECT_TRUE(header.Readable);
        EXPECT_FALSE(header.Machine);
    }
    // With pe + 6 bytes the Machine field is whole, and nothing after it is needed.
    EXPECT_EQ(ReadImageHeader(U16(dir.write("cut.exe", image.substr(0, pe + 6)))).Machine,
              kMachineAmd64);

    std::string locked = dir.write("locked.exe", image);
    test::NoAccess noAccess(locked);
    test::NamedPipe pipe(dir.file("pipe.exe"));
    for (const std::string& path : {dir.file("missing.exe"), locked, pipe.path()})
        EXPECT_FALSE(ReadImageHeader(U16(path)).Readable) << path;
    // The header reader is expected to leave the pipe unopened rather than block on it.
    EXPECT_FALSE(pipe.ReleasedAReader()) << "the pipe was opened";
}

TEST(VersionInfoFile, TruncatedFilesOnDisk) {
    const std::string image = fixture("two-translations.exe");
    TempDir dir;
    // The resource spans 0x858 up to 0x858 + 692 = 0xB0C, so 0xB0B is one byte short of its end.
    for (size_t length :
         {size_t{0}, size_t{1}, size_t{0x3C}, size_t{0x100}, size_t{0x858}, size_t{0xB0B}}) {
        SCOPED_TRACE(length);
        std::string path = dir.write("cut.exe", image.substr(0, length));
        EXPECT_EQ(GetFileVersionInfoSize(U16(path)), 0u);
    }
    // A file cut exactly at the resource's end is enough.
    std::string path = dir.write("whole.exe", image.substr(0, 0xB0C));
#ifdef _WIN32
    EXPECT_GE(GetFileVersionInfoSize(U16(path)), 692u) << "room for conversions after it";
#else
    EXPECT_EQ(GetFileVersionInfoSize(U16(path)), 692u);
#endif
}

TEST(VersionInfoMalformed, EveryTruncationGivesAllOrNothing) {
    for (const char* file : {"two-translations.exe", "pe32-plain.exe"}) {
        SCOPED_TRACE(file);
        const std::string image = fixture(file);
        std::optional<VersionResourceLocation> whole = FindVersionResource(image);
        ASSERT_TRUE(whole);
        // The first byte past the version resource; the answer may change only at this length.
        const uint64_t end = whole->Offset + whole->Size;
        for (size_t length = 0; length <= image.size(); ++length) {
            // A copy of exactly `length` bytes, so that reading past it is caught.
            std::vector<char> cut(image.begin(), image.begin() + static_cast<long>(length));
            std::optional<VersionResourceLocation> where =
                FindVersionResource(std::string_view(cut.data(), cut.size()));
            // Any cut before the resource's end gives nothing, and any cut from there on finds the
            // same offset, so no partial answer appears.
            if (length < end) {
                EXPECT_FALSE(where) << length;
            } else {
                ASSERT_TRUE(where) << length;
                EXPECT_EQ(where->Offset, whole->Offset);
            }
        }
    }
}

TEST(VersionInfoMalformed, SpoiledHeadersAndResourceDirectory) {
    const std::string image = fixture("two-translations.exe");
    const Layout l = layoutOf(image);
    ASSERT_TRUE(FindVersionResource(image)); // the layout found the right places
    // 16 is RT_VERSION, which confirms that layoutOf took the root's first entry correctly.
    ASSERT_EQ(get32(image, l.TypeEntry), 16u);

    struct Case {
        const char* What;
        std::function<void(std::string&)> Spoil;
    };
    const Case cases[] = {
        {"no MZ", [](std::string& b) { b[0] = 'X'; }},
        {"PE header far out", [](std::string& b) { put32(b, 0x3C, 0xFFFFFFF0u); }},
        {"PE header at the end", [](std::string& b) { put32(b, 0x3C, uint32_t(b.size() - 4)); }},
        {"no PE signature", [&](std::string& b) { b[l.Pe + 1] = 'X'; }},
        {"unknown optional magic", [&](std::string& b) { put16(b, l.Optional, 0x107); }},
        {"optional header too small", [&](std::string& b) { put16(b, l.Pe + 20, 0x60); }},
        {"too few data directories", [&](std::string& b) { put32(b, l.ResourceDir - 16 - 4, 2); }},
        {"section count beyond the file", [&](std::string& b) { put16(b, l.Pe + 6, 0xFFFF); }},
        {"resource rva unmapped", [&](std::string& b) { put32(b, l.ResourceDir, 0x7FFF0000u); }},
        {"resource rva zero", [&](std::string& b) { put32(b, l.ResourceDir, 0); }},
        {"raw data far out", [&](std::string& b) { put32(b, l.ResourceHeader + 20, 0xFFFFFF00u); }},
        {"no raw data", [&](std::string& b) { put32(b, l.ResourceHeader + 16, 0); }},
        {"root entry counts absurd",
         [&](std::string& b) {
             // The named and ID entry counts sit at +12 and +14; 0xFFFF each means 131070 entries
             // of 8 bytes, far beyond the section.
             put16(b, l.Root + 12, 0xFFFF);
             put16(b, l.Root + 14, 0xFFFF);
         }},
        {"type directory is the root itself",
         [&](std::string& b) { put32(b, l.TypeEntry + 4, 0x80000000u); }},
        {"name directory is the root",
         [&](std::string& b) { put32(b, l.NameEntry + 4, 0x80000000u); }},
        {"language entry is a directory",
         [&](std::string& b) { put32(b, l.LanguageEntry + 4, 0x80000000u); }},
        {"type entry is data", [&](std::string& b) { put32(b, l.TypeEntry + 4, 0x18); }},
        {"type directory beyond the section",
         [&](std::string& b) { put32(b, l.TypeEntry + 4, 0xFFFFFFF0u); }},
        {"data entry beyond the section",
         [&](std::string& b) { put32(b, l.LanguageEntry + 4, 0x7FFFFFF0u); }},
        {"data rva far out", [&](std::string& b) { put32(b, l.DataEntry, 0xFFFFFFF0u); }},
        {"data size absurd", [&](std::string& b) { put32(b, l.DataEntry + 4, 0xFFFFFFFFu); }},
        {"data size zero", [&](std::string& b) { put32(b, l.DataEntry + 4, 0); }},
        {"no version type", [&](std::string& b) { put32(b, l.TypeEntry, 10); }},
    };
    // Every spoil is applied to a fresh copy, and both the in-memory reader and the file reader
    // are expected to reject the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        std::string spoiled = image;
        c.Spoil(spoiled);
        EXPECT_FALSE(FindVersionResource(spoiled));
        TempDir dir;
        EXPECT_EQ(GetFileVersionInfoSize(U16(dir.write("spoiled.exe", spoiled))), 0u);
    }
}

TEST(VersionInfoMalformed, SpoiledBlockTree) {
    const std::optional<std::vector<uint8_t>> good =
        VersionInfoFromImage(fixture("two-translations.exe"));
    ASSERT_TRUE(good);
    constexpr std::u16string_view kVersion = u"\\StringFileInfo\\040904B0\\ProductVersion";
    constexpr std::u16string_view kTranslation = u"\\VarFileInfo\\Translation";

    // Writes `value` little-endian `field` bytes into the block found by `key`; field 0 is wLength
    // and field 2 is wValueLength.
    auto spoiled = [&](std::u16string_view key, size_t field, uint16_t value) {
        std::vector<uint8_t> info = *good;
        size_t at = blockOffset(info, key) + field;
        info[at] = static_cast<uint8_t>(value);
        info[at + 1] = static_cast<uint8_t>(value >> 8);
        return info;
    };

    {
        SCOPED_TRACE("root longer than the information");
        // 0xFFFF is far more than the 692 bytes of the information, so no path below the root is
        // followed.
        std::vector<uint8_t> info = spoiled(u"VS_VERSION_INFO", 0, 0xFFFF);
        EXPECT_FALSE(VerQueryValue(asBytes(info), kVersion));
        EXPECT_FALSE(VerQueryValue(asBytes(info), kTranslation));
    }
    {
        SCOPED_TRACE("root too short for its own key");
        // Twenty bytes cannot hold the 6-byte header and the 32-byte key "VS_VERSION_INFO" with
        // its terminator.
        std::vector<uint8_t> info = spoiled(u"VS_VERSION_INFO", 0, 20);
        EXPECT_FALSE(VerQueryValue(asBytes(info), u"\\"));
    }
    {
        SCOPED_TRACE("string table longer than its parent");
        std::vector<uint8_t> info = spoiled(u"040904B0", 0, 0xFFF0);
        EXPECT_FALSE(VerQueryValue(asBytes(info), kVersion));
        // A sibling of the spoiled block's parent is still found.
        EXPECT_TRUE(VerQueryValue(asBytes(info), kTranslation));
    }
    {
        SCOPED_TRACE("a block of length zero ends the scan");
        // The query for 040904B0 fails, so a child of length zero stops the scan of its siblings
        // rather than being stepped over.
        std::vector<uint8_t> info = spoiled(u"040704E4", 0, 0);
        EXPECT_FALSE(VerQueryValue(asBytes(info), kVersion));
    }
    {
        SCOPED_TRACE("value longer than its block stops at the block's end");
        std::vector<uint8_t> info = *good;
        // The search starts at the 040904B0 table, so that table's own ProductVersion is found and
        // not one from another table.
        size_t block = blockOffset(info, u"ProductVersion", blockOffset(info, u"040904B0"));
        info[block + 2] = 0xFF; // wValueLength far beyond the block
        info[block + 3] = 0xFF;
        // Overwrite the terminating zero: the text may not run into what follows.
        size_t length = size_t{info[block]} | size_t{info[block + 1]} << 8;
        ASSERT_EQ(info[block + length - 2], 0);
        info[block + length - 2] = 'X';
        EXPECT_EQ(queryText(asBytes(info), kVersion), u"1.2.3.4X");
    }
}
