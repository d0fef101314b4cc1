// The platform's text and version functions against the answers of the
// Win32 functions they are (on Windows) or stand in for (on Linux): one
// table, the same inputs, both builds.
#include "support/SystemAnswers.h"
#include "platform/CharUpper.h"
#include "platform/CodePage.h"
#include "platform/Unicode.h"
#include "platform/VersionInfo.h"
#include "support/WorkedExample.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tarvel::test {
namespace {

// Writes bytes as uppercase hex pairs; empty input gives "-" rather than an empty string.
std::string hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out.empty() ? "-" : out;
}

// Writes each UTF-16 unit as its high byte and then its low byte, so U+00E9 becomes "00E9", the
// form in which answer fields are compared.
std::string hex(std::u16string_view units) {
    std::string bytes;
    for (char16_t u : units) {
        bytes += static_cast<char>(u >> 8);
        bytes += static_cast<char>(u & 0xFF);
    }
    return hex(std::string_view(bytes));
}

// Reads hex text, so "FF" gives 255; std::stoul throws on text with no hex digits.
unsigned number(const std::string& text) {
    return static_cast<unsigned>(std::stoul(text, nullptr, 16));
}

// For each single-byte page in the "sbcs" rows (page in decimal, byte and unit in hex), decoding
// all 256 bytes must give the listed units, and encoding those units must give the bytes back.
// Every other unit from 0 to FFFF must encode to '?'.
TEST(SystemAnswers, SingleBytePagesBothWaysAndQuestionMarksForTheRest) {
    std::map<unsigned, std::u16string> pages; // page -> unit of each byte
    for (const SystemAnswer& a : SystemAnswersOf("sbcs")) {
        std::u16string& units = pages[static_cast<unsigned>(std::stoul(a.Fields[0]))];
        // Resizing to 256 keeps the entries of earlier rows; a byte with no row stays unit 0.
        units.resize(256);
        units[number(a.Fields[1])] = static_cast<char16_t>(number(a.Fields[2]));
    }
    std::string everyByte(256, '\0');
    for (unsigned b = 0; b < 256; ++b)
        everyByte[b] = static_cast<char>(b);
    std::u16string everyUnit(0x10000, u'\0');
    for (unsigned u = 0; u < 0x10000; ++u)
        everyUnit[u] = static_cast<char16_t>(u);
    for (const auto& [page, units] : pages) {
        SCOPED_TRACE(page);
        EXPECT_EQ(hex(AnsiToUtf16(everyByte, page)), hex(units));
        EXPECT_EQ(hex(Utf16ToAnsi(units, page)), hex(everyByte));
        // Encoding all 65536 units must give exactly one byte per unit.
        const std::string encoded = Utf16ToAnsi(everyUnit, page);
        ASSERT_EQ(encoded.size(), everyUnit.size());
        const std::set<char16_t> held(units.begin(), units.end());
        for (unsigned u = 0; u < 0x10000; ++u) {
            if (held.count(static_cast<char16_t>(u)))
                continue;
            // Only the first wrong unit of each page is reported.
            if (encoded[u] != '?') {
                ADD_FAILURE() << "unit " << std::hex << u << " is no '?' but byte "
                              << (static_cast<unsigned>(encoded[u]) & 0xFF);
                break;
            }
        }
    }
    // The table must give exactly ten single-byte pages.
    EXPECT_EQ(pages.size(), 10u);
}

// "dbcs" rows must hold in both directions; "dbcs-decode" and "dbcs-encode" rows are checked in
// one direction only.
TEST(SystemAnswers, DoubleBytePagesOnASample) {
    for (const SystemAnswer& a : SystemAnswersOf("dbcs")) {
        const unsigned page = static_cast<unsigned>(std::stoul(a.Fields[0]));
        SCOPED_TRACE(page);
        EXPECT_EQ(hex(AnsiToUtf16(HexBytes(a.Fields[1]), page)), a.Fields[2]);
        EXPECT_EQ(hex(Utf16ToAnsi(HexUnits(a.Fields[2]), page)), a.Fields[1]);
    }
    for (const SystemAnswer& a : SystemAnswersOf("dbcs-decode")) {
        const unsigned page = static_cast<unsigned>(std::stoul(a.Fields[0]));
        EXPECT_EQ(hex(AnsiToUtf16(HexBytes(a.Fields[1]), page)), a.Fields[2])
            << page << " " << a.Fields[1];
    }
    for (const SystemAnswer& a : SystemAnswersOf("dbcs-encode")) {
        const unsigned page = static_cast<unsigned>(std::stoul(a.Fields[0]));
        EXPECT_EQ(hex(Utf16ToAnsi(HexUnits(a.Fields[1]), page)), a.Fields[2])
            << page << " " << a.Fields[1];
    }
}

// Windows upper-cases unit by unit and leaves surrogates alone; Wine's
// CharUpperBuffW upper-cases the character a surrogate pair makes, so the
// Windows build asks it about single units only and follows Windows.
TEST(SystemAnswers, UpperCasingOfEveryUnit) {
    // Each unit starts as its own upper case; the "upper" rows list only the units that change.
    std::u16string expected(0x10000, u'\0');
    for (unsigned u = 0; u < 0x10000; ++u)
        expected[u] = static_cast<char16_t>(u);
    for (const SystemAnswer& a : SystemAnswersOf("upper"))
        expected[number(a.Fields[0])] = static_cast<char16_t>(number(a.Fields[1]));
    size_t wrong = 0;
    for (unsigned u = 0; u < 0x10000; ++u) {
        const char16_t got = UpperCaseUnit(static_cast<char16_t>(u));
        // Only the first ten mismatches are reported, and the total is checked afterwards.
        if (got != expected[u] && ++wrong <= 10)
            ADD_FAILURE() << std::hex << "unit " << u << " gives " << unsigned{got} << ", not "
                          << unsigned{expected[u]};
    }
    EXPECT_EQ(wrong, 0u);
    // DESERET SMALL LETTER LONG I (U+10428) stays lower case: its units are
    // surrogates.
    EXPECT_EQ(UpperCase(u"\xD801\xDC28"), u"\xD801\xDC28");
}

TEST(SystemAnswers, StrictUtf8) {
    // Rows marked "fail" must decode to nullopt. The message is streamed only when the check
    // fails, so *decoded is read only when it holds a value.
    for (const SystemAnswer& a : SystemAnswersOf("utf8")) {
        SCOPED_TRACE(a.Fields[0]);
        const std::optional<std::u16string> decoded = Utf8ToUtf16(HexBytes(a.Fields[0]));
        if (a.Fields[1] == "fail") {
            EXPECT_FALSE(decoded) << hex(*decoded);
            continue;
        }
        ASSERT_TRUE(decoded);
        EXPECT_EQ(hex(*decoded), a.Fields[1]);
    }
    // Empty input decodes to empty text, not to a failure.
    EXPECT_EQ(Utf8ToUtf16(""), u"");
    // Encoding to UTF-8 goes through Utf16ToAnsi with the UTF-8 code page.
    for (const SystemAnswer& a : SystemAnswersOf("utf8-encode"))
        EXPECT_EQ(hex(Utf16ToAnsi(HexUnits(a.Fields[0]), kCodePageUtf8)), a.Fields[1])
            << a.Fields[0];
}

// Each "version" row gives a file, a query and a kind. "none" means a size of 0, "missing" means
// the query finds nothing, and "text" means a string answer. Any other kind compares the hex
// DWORDs listed from field 3 on.
TEST(SystemAnswers, VersionInformationOfThePeFixtures) {
    for (const SystemAnswer& a : SystemAnswersOf("version")) {
        const std::string& file = a.Fields[0];
        const std::string& query = a.Fields[1];
        const std::string& kind = a.Fields[2];
        SCOPED_TRACE(file + " " + query);
        const std::u16string path = U16(PeFixture(file));
        const uint32_t size = GetFileVersionInfoSize(path);
        if (kind == "none") {
            EXPECT_EQ(size, 0u);
            continue;
        }
        ASSERT_GT(size, 0u);
        std::vector<uint8_t> info(size);
        ASSERT_TRUE(GetFileVersionInfo(path, info));
        const std::optional<VersionValue> value = VerQueryValue(info, U16(query));
        if (kind == "missing") {
            EXPECT_FALSE(value);
            continue;
        }
        ASSERT_TRUE(value);
        if (kind == "text") {
            EXPECT_EQ(Utf16ToUtf8(VersionText(*value)), a.Fields[3]);
            continue;
        }
        const std::vector<uint32_t> dwords = VersionDwords(*value);
        // There must be at least as many DWORDs as listed. Only the root query "\" may return
        // more; any other query must match the count exactly.
        ASSERT_GE(dwords.size(), a.Fields.size() - 3);
        for (size_t k = 3; k < a.Fields.size(); ++k)
            EXPECT_EQ(dwords[k - 3], number(a.Fields[k])) << "entry " << k - 3;
        if (query != "\\") {
            EXPECT_EQ(dwords.size(), a.Fields.size() - 3);
        }
    }
}

} // namespace
} // namespace tarvel::test
