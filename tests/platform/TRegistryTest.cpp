/*
 * Tests TRegistry against a fresh store under a temporary home folder given to ScopedRegistry; off
 * Windows the store is the file Oblenda/registry.reg there. The RegistryAccessor fixture stores
 * and inspects raw values through RegistryKey, and setWritable makes later writes fail. The tests
 * cover reading by type rules with their error messages, writing text, integers and flags, failed
 * writes, and batched writes that reach the store only on CommitWrites.
 */
#include "platform/TRegistry.h"

#include "platform/Error.h"
#include "platform/Unicode.h"
#include "support/TempDir.h"
#include "support/UserFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

namespace tarvel {
namespace {

using test::ScopedRegistry;
using test::TempDir;

// Every test works under this key path.
constexpr std::u16string_view kKey = u"Software\\Oblenda\\Test";

// Builds string data as stored: UTF-16LE units plus a two-byte NUL terminator.
std::string sz(std::u16string_view text) {
    std::string data = Utf16ToUtf16LE(text);
    data.append(2, '\0');
    return data;
}

// Home is declared before Registry, so it exists when Registry is built from its path, and it is
// destroyed after Registry.
class RegistryAccessor : public ::testing::Test {
  protected:
    TempDir Home;
    ScopedRegistry Registry{Home.path()};

    // Gives write access back after tests that took it away; on Windows this does nothing.
    void TearDown() override { setWritable(true); }

    // The store's folder closed to writes (Linux); on Windows the key is
    // deleted under the open handle, as another program may.
    void setWritable(bool writable) {
#ifdef _WIN32
        if (!writable)
            test::DeleteRegistryKey(std::wstring(kKey.begin(), kKey.end()));
#else
        // Errors from changing permissions are ignored.
        std::error_code ignored;
        // Removes the owner's write permission from the Oblenda folder while keeping read and
        // search.
        std::filesystem::permissions(Home.file("Oblenda"),
                                     writable ? std::filesystem::perms::owner_all
                                              : std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::owner_exec,
                                     ignored);
#endif
    }

    // Goes through RegistryKey rather than TRegistry, so a test can store any type and byte pair.
    void setRaw(std::u16string_view name, uint32_t type, std::string bytes) {
        std::optional<RegistryKey> key = RegistryKey::Create(kKey);
        ASSERT_TRUE(key);
        ASSERT_TRUE(key->SetValue(name, type, bytes));
    }
    // Gives a default RegistryData when the key or the value is missing, so its Type then tests
    // false.
    RegistryData raw(std::u16string_view name) {
        std::optional<RegistryKey> key = RegistryKey::Open(kKey);
        std::optional<RegistryData> data = key ? key->QueryValue(name) : std::nullopt;
        return data ? *data : RegistryData{};
    }
};

// Read picks which TRegistry reader a case calls, and Outcome holds that reader's result.
enum class Read { String, Integer, Bool };
using Outcome = std::variant<std::u16string, int32_t, bool>;

struct ReadCase {
    const char* What;
    uint32_t Type; // kRegNone with no bytes: the value is not stored
    std::string Bytes;
    Read How;
    Outcome Expected; // a text starting with "!" is the error message after it
};

TEST_F(RegistryAccessor, ReadsByTheTypeRules) {
    // Missing text reads as empty, but a missing integer or flag throws. For an integer, data that
    // is not four bytes gives "Failed to get data", while four bytes of the wrong type give
    // "Invalid data type". sz(u"1") is 31 00 00 00, four bytes, so it hits the type check;
    // sz(u"12345") is 12 bytes, so it fails on size.
    const ReadCase cases[] = {
        {"text", kRegSz, sz(u"abc"), Read::String, u"abc"},
        {"text ends at NUL", kRegSz, sz(std::u16string(u"ab\0cd", 5)), Read::String, u"ab"},
        {"expand text not expanded", kRegExpandSz, sz(u"%HOME%"), Read::String, u"%HOME%"},
        {"text without NUL", kRegSz, Utf16ToUtf16LE(u"xy"), Read::String, u"xy"},
        {"missing text", kRegNone, "", Read::String, u""},
        {"empty data of any type", kRegDword, "", Read::String, u""},
        {"dword as text", kRegDword, std::string("\1\0\0\0", 4), Read::String,
         u"!Invalid data type for 'V'"},
        {"binary as text", kRegBinary, "ab", Read::String, u"!Invalid data type for 'V'"},
        {"negative dword", kRegDword, "\xF6\xFF\xFF\xFF", Read::Integer, int32_t{-10}},
        {"largest dword", kRegDword, "\xFF\xFF\xFF\x7F", Read::Integer, int32_t{2147483647}},
        {"missing integer", kRegNone, "", Read::Integer, u"!Failed to get data for 'V'"},
        {"qword as integer", kRegQword, std::string(8, '\1'), Read::Integer,
         u"!Failed to get data for 'V'"},
        {"long text as integer", kRegSz, sz(u"12345"), Read::Integer,
         u"!Failed to get data for 'V'"},
        {"short text as integer", kRegSz, sz(u"1"), Read::Integer, u"!Invalid data type for 'V'"},
        {"binary of four bytes", kRegBinary, std::string("\1\0\0\0", 4), Read::Integer,
         u"!Invalid data type for 'V'"},
        {"dword of two bytes", kRegDword, "\1\2", Read::Integer, u"!Failed to get data for 'V'"},
        {"flag set", kRegDword, std::string("\2\0\0\0", 4), Read::Bool, true},
        {"flag clear", kRegDword, std::string("\0\0\0\0", 4), Read::Bool, false},
        {"missing flag", kRegNone, "", Read::Bool, u"!Failed to get data for 'V'"},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case builds its own TempDir and ScopedRegistry, so values from earlier cases cannot
        // leak in.
        TempDir fresh;
        ScopedRegistry freshRegistry(fresh.path());
        // kRegNone with no bytes means no value is stored; the key alone is created so that
        // OpenKey without create still succeeds.
        if (c.Type != kRegNone || !c.Bytes.empty())
            setRaw(u"V", c.Type, c.Bytes);
        else
            ASSERT_TRUE(RegistryKey::Create(kKey));
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(kKey, false));
        // The value is stored as "V" but checked as "v": names match ignoring case.
        EXPECT_EQ(registry.ValueExists(u"v"), c.Type != kRegNone || !c.Bytes.empty());
        const std::u16string* error = std::get_if<std::u16string>(&c.Expected);
        // A case expects an error when Expected is text starting with "!"; the rest of the text is
        // the message.
        bool expectError = error && error->starts_with(u"!");
        try {
            Outcome got;
            if (c.How == Read::String)
                got = registry.ReadString(u"V");
            else if (c.How == Read::Integer)
                got = registry.ReadInteger(u"V");
            else
                got = registry.ReadBool(u"V");
            EXPECT_FALSE(expectError) << "no error raised";
            EXPECT_EQ(got, c.Expected);
        } catch (const Exception& e) {
            // An unexpected exception stops this case.
            ASSERT_TRUE(expectError) << e.what();
            EXPECT_EQ(e.message(), error->substr(1));
        }
    }
}

// OpenKey with false fails on a missing key and with true creates it. Text is stored as UTF-16LE
// with a NUL terminator, integers as little-endian DWORDs (-2 is FE FF FF FF), and flags as the
// DWORD 1 or 0.
TEST_F(RegistryAccessor, WritesTextIntegersAndFlags) {
    TRegistry registry;
    ASSERT_FALSE(registry.OpenKey(kKey, false));
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    registry.WriteString(u"S", u"Tool ✓");
    registry.WriteString(u"Empty", u"");
    registry.WriteInteger(u"I", -2);
    registry.WriteBool(u"B", true);
    registry.WriteBool(u"F", false);

    EXPECT_EQ(raw(u"S").Type, kRegSz);
    EXPECT_EQ(raw(u"S").Bytes, sz(u"Tool ✓"));
    // Empty text is stored as just the two-byte terminator.
    EXPECT_EQ(raw(u"Empty").Bytes, std::string(2, '\0'));
    EXPECT_EQ(raw(u"I").Type, kRegDword);
    EXPECT_EQ(raw(u"I").Bytes, "\xFE\xFF\xFF\xFF");
    EXPECT_EQ(raw(u"B").Bytes, std::string("\1\0\0\0", 4));
    EXPECT_EQ(raw(u"F").Bytes, std::string(4, '\0'));
    // The open key sees its own writes.
    EXPECT_EQ(registry.ReadString(u"S"), u"Tool ✓");
    EXPECT_EQ(registry.ReadInteger(u"I"), -2);
}

// Once the store is closed to writes, WriteInteger throws a message naming the value and leaves no
// value behind. A TRegistry with no open key throws as well.
TEST_F(RegistryAccessor, FailedWriteNamesTheValue) {
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKey(kKey, true));
    setWritable(false);
    try {
        registry.WriteInteger(u"Left", 5);
        FAIL() << "the write went through";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Failed to set data for 'Left'");
    }
    EXPECT_FALSE(registry.ValueExists(u"Left"));

    TRegistry closed;
    EXPECT_THROW(closed.WriteString(u"Name", u"x"), Exception);
}

// OpenKeyForWrites creates a missing key at once but holds the writes. Reads through the same
// TRegistry see them, and the store file stays byte for byte unchanged until CommitWrites stores
// them and closes the key.
TEST_F(RegistryAccessor, WritesForOneCommitReachTheStoreTogether) {
#ifdef _WIN32
    GTEST_SKIP() << "the registry stores each value as it is set on Windows";
#endif
    const std::string file = Home.file("Oblenda/registry.reg");
    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyForWrites(kKey));
    ASSERT_TRUE(test::PathExists(file)) << "a missing key is made at once";
    const std::string before = test::ReadBytes(file);
    registry.WriteString(u"S", u"text");
    registry.WriteInteger(u"I", 7);
    EXPECT_EQ(registry.ReadString(u"s"), u"text") << "reads see the writes";
    EXPECT_EQ(registry.ReadInteger(u"I"), 7);
    EXPECT_EQ(test::ReadBytes(file), before);
    registry.CommitWrites();
    EXPECT_FALSE(registry.IsOpen());
    EXPECT_EQ(raw(u"S").Bytes, sz(u"text"));
    EXPECT_EQ(raw(u"I").Type, kRegDword);

    // The second batch's commit fails because the store is not writable. The message names the
    // first value, neither value is stored, and the key is closed anyway.
    ASSERT_TRUE(registry.OpenKeyForWrites(kKey));
    registry.WriteInteger(u"Left", 5);
    registry.WriteInteger(u"Top", 6);
    setWritable(false);
    try {
        registry.CommitWrites();
        FAIL() << "the writes went through";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), u"Failed to set data for 'Left'");
    }
    // A Type of zero from raw means the value is absent.
    EXPECT_FALSE(raw(u"Left").Type);
    EXPECT_FALSE(raw(u"Top").Type);
    EXPECT_FALSE(registry.IsOpen());

    // A key that would have to be made fails to open, as OpenKey does.
    EXPECT_FALSE(registry.OpenKeyForWrites(u"Software\\Oblenda\\Other"));
    // The existing key still opens for writes while the store is not writable.
    EXPECT_TRUE(registry.OpenKeyForWrites(kKey));
}

} // namespace
} // namespace tarvel
