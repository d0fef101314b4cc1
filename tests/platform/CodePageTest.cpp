/*
 * Checks how the ANSI code page is chosen and how text moves between it and UTF-16. On non-Windows
 * builds, GetACP takes a page set through SetACP first. Failing that, it takes TARVEL_ACP, then
 * the first non-empty value among LC_ALL, LC_CTYPE and LANG. SetACP(0) withdraws the program's
 * choice. The fixture clears those variables around each test so cases cannot affect one another.
 * ParseCodePage and IsSupportedCodePage decide which numbers count as pages. AnsiToUtf16 and
 * Utf16ToAnsi are then checked on single-byte, UTF-8 and double-byte pages for round trips, '?'
 * for lacking units, and substitution of ill-formed bytes.
 */
#include "platform/CodePage.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvel {
namespace {

#ifndef _WIN32
// Clears the variables GetACP reads and puts back what was there, so that
// one test's locale never leaks into another.
class CodePageEnvironment : public testing::Test {
  protected:
    // TearDown pairs saved_[k] with kNames[k], so saved_ must be filled in exactly this order.
    static constexpr const char* kNames[] = {"TARVEL_ACP", "LC_ALL", "LC_CTYPE", "LANG"};

    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The value is copied into a std::string at once, because the pointer getenv returns
            // may not stay valid after unsetenv. std::nullopt records that the variable was
            // absent, so TearDown unsets it instead of setting it to some text.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    // A variable that was absent before the test is unset again, so no value a test set reaches
    // the next test.
    void TearDown() override {
        for (size_t k = 0; k < saved_.size(); ++k) {
            if (saved_[k])
                setenv(kNames[k], saved_[k]->c_str(), 1);
            else
                unsetenv(kNames[k]);
        }
    }
    // Lets case tables use nullptr for a variable that is not set at all, as distinct from one set
    // to an empty string.
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

  private:
    // One entry per kNames name, in the same order; only SetUp fills it.
    std::vector<std::optional<std::string>> saved_;
};

// One row of the locale table. Each pointer goes through set, so nullptr unsets that variable.
// Expected is the page GetACP must then return.
struct LocaleCase {
    const char* LcAll;
    const char* LcCtype;
    const char* Lang;
    unsigned Expected;
};

using AnsiCodePage = CodePageEnvironment;

// Each case sets all three variables, so nothing from the previous case remains. TARVEL_ACP stays
// unset from SetUp, which leaves the locale to decide.
TEST_F(AnsiCodePage, FollowsTheLanguageOfTheFirstLocaleVariableSet) {
    // Only the language part picks the page; an encoding suffix such as UTF-8, KOI8-R or eucJP
    // changes nothing. Unlisted languages, C, POSIX and no variable at all give 1252. For zh the
    // region matters: TW and HK give 950, while CN, SG and a bare zh give 936.
    const LocaleCase cases[] = {
        {nullptr, nullptr, nullptr, 1252},
        {nullptr, nullptr, "C", 1252},
        {nullptr, nullptr, "POSIX", 1252},
        {nullptr, nullptr, "en_US.UTF-8", 1252},
        {nullptr, nullptr, "de_DE@euro", 1252},
        {nullptr, nullptr, "cs_CZ.UTF-8", 1250},
        {nullptr, nullptr, "pl_PL", 1250},
        {nullptr, nullptr, "sq_AL.UTF-8", 1250},
        {nullptr, nullptr, "ru_RU.KOI8-R", 1251},
        {nullptr, nullptr, "sr_RS@latin", 1251},
        {nullptr, nullptr, "kk_KZ", 1251},
        {nullptr, nullptr, "el_GR.UTF-8", 1253},
        {nullptr, nullptr, "tr_TR", 1254},
        {nullptr, nullptr, "az_AZ", 1254},
        {nullptr, nullptr, "he_IL", 1255},
        {nullptr, nullptr, "fa_IR", 1256},
        {nullptr, nullptr, "ur_PK", 1256},
        {nullptr, nullptr, "lv_LV", 1257},
        {nullptr, nullptr, "vi_VN", 1258},
        {nullptr, nullptr, "th_TH.UTF-8", 874},
        {nullptr, nullptr, "ja_JP.eucJP", 932},
        {nullptr, nullptr, "zh_CN.UTF-8", 936},
        {nullptr, nullptr, "zh_SG", 936},
        {nullptr, nullptr, "zh", 936},
        {nullptr, nullptr, "zh_TW.UTF-8", 950},
        {nullptr, nullptr, "zh_HK", 950},
        {nullptr, nullptr, "ko_KR.EUC-KR", 949},
        // "es" begins like "et" and "ur" is not "uk": whole language codes only.
        {nullptr, nullptr, "es_ES", 1252},
        {nullptr, nullptr, "ukr", 1252},
        // LC_ALL over LC_CTYPE over LANG; an empty value counts as unset.
        {"ja_JP", "ru_RU", "el_GR", 932},
        {nullptr, "ru_RU", "el_GR", 1251},
        {"", "", "el_GR", 1253},
        {"", "tr_TR", "", 1254},
        {"C", "ru_RU", nullptr, 1252},
    };
    for (const LocaleCase& c : cases) {
        set("LC_ALL", c.LcAll);
        set("LC_CTYPE", c.LcCtype);
        set("LANG", c.Lang);
        // Every variable's value is printed, so a failing row can be found among the many checked
        // in this one loop.
        EXPECT_EQ(GetACP(), c.Expected) << "LC_ALL=" << (c.LcAll ? c.LcAll : "(unset)")
                                        << " LC_CTYPE=" << (c.LcCtype ? c.LcCtype : "(unset)")
                                        << " LANG=" << (c.Lang ? c.Lang : "(unset)");
    }
}

// With LANG at ru_RU the locale alone gives 1251, so any other result shows TARVEL_ACP was
// followed.
TEST_F(AnsiCodePage, TarvelAcpOverridesTheLocaleWhenItNamesAKnownPage) {
    set("LANG", "ru_RU.UTF-8");
    // Only plain decimal digits naming a supported page are followed. A suffix, a sign, the
    // unsupported 437, or a number too large for unsigned all fall back to the locale.
    const std::pair<const char*, unsigned> cases[] = {
        {"65001", 65001},
        {"1252", 1252},
        {"932", 932},
        {"874", 874},
        // Not a number, or a page without a table: the locale decides.
        {"", 1251},
        {"utf8", 1251},
        {"1252x", 1251},
        {"437", 1251},
        {"-1", 1251},
        {"99999999999999999999", 1251},
    };
    for (auto [value, expected] : cases) {
        set("TARVEL_ACP", value);
        EXPECT_EQ(GetACP(), expected) << "TARVEL_ACP=" << value;
        // A value that is not followed is told, never passed over.
        const bool followed = std::string_view(value).empty() || expected != 1251;
        EXPECT_EQ(CodePageVariableProblem().empty(), followed) << "TARVEL_ACP=" << value;
    }
    set("TARVEL_ACP", "437");
    // The problem text quotes the raw value and says that the locale's page is used instead.
    EXPECT_EQ(CodePageVariableProblem(),
              u"TARVEL_ACP=\"437\" names no supported code page; the locale's code page is used "
              u"instead.");
}

// SetACP(1253) wins over both TARVEL_ACP=932 and LANG. After SetACP(0) the environment decides
// again, and TARVEL_ACP's 932 still goes before the locale's 1251.
TEST_F(AnsiCodePage, TheProgramsChoiceGoesBeforeTheEnvironment) {
    set("LANG", "ru_RU.UTF-8");
    set("TARVEL_ACP", "932");
    SetACP(1253);
    EXPECT_EQ(GetACP(), 1253u);
    SetACP(0);
    EXPECT_EQ(GetACP(), 932u);
}

#else
TEST(AnsiCodePage, FollowsTheLanguageOfTheFirstLocaleVariableSet) {
    GTEST_SKIP() << "Windows has a code page of its own, not one read from the locale";
}

TEST(AnsiCodePage, TarvelAcpOverridesTheLocaleWhenItNamesAKnownPage) {
    GTEST_SKIP() << "TARVEL_ACP is the Linux stand-in's; Windows has the system's page";
}
#endif

// The command line's --codepage: every page there are tables for on Linux,
// on both systems, and nothing else.
TEST(ChosenAnsiCodePage, StandsUntilTheSystemsIsAskedBack) {
    // Read before any SetACP, so the final check can confirm that SetACP(0) gives back this same
    // page.
    const unsigned system = GetACP();
    // Each page here must be reported as supported and, once passed to SetACP, be exactly what
    // GetACP returns.
    for (unsigned page : {874u, 932u, 936u, 949u, 950u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u,
                          1256u, 1257u, 1258u, kCodePageUtf8}) {
        EXPECT_TRUE(IsSupportedCodePage(page)) << page;
        SetACP(page);
        EXPECT_EQ(GetACP(), page);
    }
    // 0 cannot be a supported page, because SetACP takes it to mean dropping the program's choice.
    for (unsigned page : {0u, 437u, 850u, 1200u, 20127u, 50220u, 65000u, 99999u})
        EXPECT_FALSE(IsSupportedCodePage(page)) << page;
    SetACP(0);
    EXPECT_EQ(GetACP(), system);
}

// Only the exact decimal text of a supported page parses.
TEST(ParseCodePage, DigitsOfASupportedPageOnly) {
    EXPECT_EQ(ParseCodePage("1252"), 1252u);
    EXPECT_EQ(ParseCodePage("65001"), 65001u);
    EXPECT_EQ(ParseCodePage("936"), 936u);
    // 0x4E4 is 1252 in hex, and 4294968548 is 2^32 + 1252, which would read as 1252 if the parse
    // wrapped modulo 2^32.
    for (const char* bad : {"", "437", "+1252", " 1252", "1252 ", "0x4E4", "01252x", "4294968548"})
        EXPECT_EQ(ParseCodePage(bad), std::nullopt) << bad;
}

#ifdef _WIN32
// TARVEL_ACP stands in for the system's page on Linux; Windows has its own,
// which the variable does not move.
TEST(AnsiCodePage, TheSystemsPageIsNotTheEnvironments) {
    const unsigned system = GetACP();
    // Names a page other than the system's, so an unchanged GetACP shows the variable was ignored:
    // 1252 when the system is on 1251, otherwise 1251.
    test::ScopedEnv variable("TARVEL_ACP", system == 1251 ? "1252" : "1251");
    EXPECT_EQ(GetACP(), system);
    // On Windows the variable is neither read nor reported: no value and no problem text.
    EXPECT_EQ(CodePageVariable(), nullptr);
    EXPECT_EQ(CodePageVariableProblem(), u"");
}
#endif

// --- Single-byte pages -------------------------------------------------------

struct SpotValue {
    // One byte whose decoded unit is fixed. The rest of the page is checked only for being
    // one-to-one and for round-tripping.
    unsigned char Byte;
    char16_t Unit;
};

struct SingleBytePageCase {
    unsigned CodePage;
    std::vector<SpotValue> Spots;
};

// Every page listed here must be single-byte, because the tests expect 256 distinct units from 256
// bytes.
const SingleBytePageCase kSingleBytePages[] = {
    {874, {{0x80, 0x20AC}, {0xA1, 0x0E01}, {0xDF, 0x0E3F}, {0xFF, 0xF8C8}}},
    {1250, {{0x80, 0x20AC}, {0x8A, 0x0160}, {0xD0, 0x0110}, {0xFF, 0x02D9}}},
    {1251, {{0x80, 0x0402}, {0xAA, 0x0404}, {0xC0, 0x0410}, {0xFF, 0x044F}}},
    {1252, {{0x80, 0x20AC}, {0x81, 0x0081}, {0x8D, 0x008D}, {0x9F, 0x0178}, {0xFF, 0x00FF}}},
    {1253, {{0xAA, 0xF8F9}, {0xC0, 0x0390}, {0xFF, 0xF8FB}}},
    {1254, {{0xD0, 0x011E}, {0xFD, 0x0131}}},
    {1255, {{0xAA, 0x00D7}, {0xC0, 0x05B0}, {0xE0, 0x05D0}, {0xFF, 0xF896}}},
    {1256, {{0x81, 0x067E}, {0xC1, 0x0621}, {0xFF, 0x06D2}}},
    {1257, {{0xAA, 0x0156}, {0xC0, 0x0104}, {0xFF, 0x02D9}}},
    {1258, {{0xCC, 0x0300}, {0xD2, 0x0309}, {0xDE, 0x0303}}},
};

// Each byte value 0 to 255 appears once at its own index, so units[b] is the decode of byte b.
std::string allBytes() {
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        bytes[b] = static_cast<char>(b);
    return bytes;
}

TEST(SingleByteCodePages, DecodeEveryByteAndEncodeItBack) {
    const std::string bytes = allBytes();
    for (const SingleBytePageCase& page : kSingleBytePages) {
        SCOPED_TRACE(page.CodePage);
        std::u16string units = AnsiToUtf16(bytes, page.CodePage);
        // One unit per byte: a single-byte page never joins or drops bytes.
        ASSERT_EQ(units.size(), 256u);
        // Bytes below 0x80 must decode to the same value on every listed page.
        for (int b = 0; b < 0x80; ++b)
            EXPECT_EQ(units[b], b) << "ASCII byte " << b;
        for (const SpotValue& spot : page.Spots)
            EXPECT_EQ(static_cast<unsigned>(units[spot.Byte]), static_cast<unsigned>(spot.Unit))
                << "byte " << static_cast<unsigned>(spot.Byte);
        // Because no two bytes decode alike, Utf16ToAnsi can give every byte back in the check
        // that follows.
        EXPECT_EQ(std::set<char16_t>(units.begin(), units.end()).size(), 256u)
            << "two bytes share a unit";
        EXPECT_EQ(Utf16ToAnsi(units, page.CodePage), bytes);
    }
}

TEST(SingleByteCodePages, EveryUnitOutsideThePageBecomesAQuestionMark) {
    // All 65536 UTF-16 code units in order, lone surrogates included, so everyUnit[u] == u.
    std::u16string everyUnit(0x10000, u'\0');
    for (unsigned u = 0; u < 0x10000; ++u)
        everyUnit[u] = static_cast<char16_t>(u);
    const std::string bytes = allBytes();
    for (const SingleBytePageCase& page : kSingleBytePages) {
        SCOPED_TRACE(page.CodePage);
        std::u16string units = AnsiToUtf16(bytes, page.CodePage);
        std::string encoded = Utf16ToAnsi(everyUnit, page.CodePage);
        // One byte per unit, so encoded[u] is the encoding of unit u.
        ASSERT_EQ(encoded.size(), everyUnit.size());
        for (unsigned u = 0; u < 0x10000; ++u) {
            // The decode of allBytes serves as the page's table. A unit's index in it is the byte
            // the unit must encode to, and a unit not found must become '?'. Because the units are
            // distinct, find returns the only such byte.
            size_t byte = units.find(static_cast<char16_t>(u));
            char expected = byte == std::u16string::npos ? '?' : static_cast<char>(byte);
            // Stops at the first wrong unit on each page, so one bad mapping does not report
            // thousands of failures.
            if (encoded[u] != expected) {
                ADD_FAILURE() << "unit " << std::hex << u;
                break;
            }
        }
    }
}

TEST(SingleByteCodePages, CharactersThePageLacksAreQuestionMarks) {
    struct Case {
        unsigned CodePage;
        std::u16string Text;
        std::string Expected;
    };
    const Case cases[] = {
        // No best fit: Ł is not written as L, nor Ω as W.
        {1252, u"\u0141\u03A9\u20AC", "??\x80"},
        {1251, u"\u00E9\u0416", "?\xC6"},
        {1250, u"\u00E0\u0159", "?\xF8"},
        // A pair outside the BMP is two units, so two '?'.
        {1252, u"a\U0001F600b", "a??b"},
        {874, u"\U00020000", "??"},
        // Lone surrogates.
        {1253, std::u16string{u'\xD800', u'x', u'\xDFFF'}, "?x?"},
        {1252, u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf16ToAnsi(c.Text, c.CodePage), c.Expected) << "code page " << c.CodePage;
}

TEST(SingleByteCodePages, AnUnknownPageIsTreatedAsWestern) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows converts every page it has; 437 is its OEM page there";
#endif
    // On other systems a page without tables converts as 1252 would: 0x80 and 0x9F give 1252's
    // spot values from the table above, and a unit 1252 lacks becomes '?'.
    EXPECT_EQ(AnsiToUtf16("\x80\x9F", 437), u"\u20AC\u0178");
    EXPECT_EQ(Utf16ToAnsi(u"\u20AC\u0416", 437), "\x80?");
}

// --- UTF-8 as the ANSI page --------------------------------------------------

TEST(Utf8AnsiCodePage, ConvertsAsUtf8AndNeverFails) {
    EXPECT_EQ(AnsiToUtf16("\xE6\x97\xA5", kCodePageUtf8), u"\u65E5");
    // With UTF-8 as the ANSI page, a bad byte becomes U+FFFD instead of failing the whole call.
    EXPECT_EQ(AnsiToUtf16("a\xFF"
                          "b",
                          kCodePageUtf8),
              u"a\uFFFDb");
    // A unit pair outside the BMP is written as one four-byte sequence, not one sequence per
    // surrogate.
    EXPECT_EQ(Utf16ToAnsi(u"\u65E5\U0001F600", kCodePageUtf8), "\xE6\x97\xA5\xF0\x9F\x98\x80");
}

// --- Double-byte pages -------------------------------------------------------

struct DoubleByteCase {
    unsigned CodePage;
    std::u16string Text;
    std::string Bytes;
};

TEST(DoubleByteCodePages, ConvertBothWays) {
    // Every case is checked in both directions, so each pair must round-trip exactly and use only
    // characters the page has.
    const DoubleByteCase cases[] = {
        {932, u"\u65E5\u672C", "\x93\xFA\x96\x7B"},
        // Windows' 932 keeps ASCII as ASCII: 5C is the backslash, not the yen.
        {932, u"C:\\dir~1", "C:\\dir~1"},
        {932, u"\uFF76\u3042", "\xB6\x82\xA0"},
        {932, u"\uFF5E\u2225", "\x81\x60\x81\x61"},
        {936, u"\u4E2D\u6587", "\xD6\xD0\xCE\xC4"},
        {936, u"\u20AC", "\x80"},
        {949, u"\uD55C\uAD6D", "\xC7\xD1\xB1\xB9"},
        {950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
        {950, u"", ""},
    };
    for (const DoubleByteCase& c : cases) {
        SCOPED_TRACE(c.CodePage);
        EXPECT_EQ(Utf16ToAnsi(c.Text, c.CodePage), c.Bytes);
        EXPECT_EQ(AnsiToUtf16(c.Bytes, c.CodePage), c.Text);
    }
}

TEST(DoubleByteCodePages, CharactersThePageLacksAreOneQuestionMarkPerUnit) {
    // One '?' per UTF-16 unit, so a pair outside the BMP gives two, just as on the single-byte
    // pages.
    const DoubleByteCase cases[] = {
        {932, u"\u00E9", "?"},
        // No best fit from the look-alikes of the Shift-JIS wave dash and yen.
        {932, u"\u301C\u00A5", "??"},
        {932, u"\u65E5\U0001F600\u672C", "\x93\xFA??\x96\x7B"},
        {936, u"\uD55C", "?"},
        {949, u"\u00E9x", "?x"},
        {950, u"\U00020000", "??"},
        {932, std::u16string{u'\xDC00', u'a', u'\xD800'}, "?a?"},
    };
    for (const DoubleByteCase& c : cases)
        EXPECT_EQ(Utf16ToAnsi(c.Text, c.CodePage), c.Bytes) << "code page " << c.CodePage;
}

// Windows puts the page's default character (the katakana middle dot in
// 932, '?' in the others) for bytes that make no character; a lead byte
// takes the byte after it, whatever that is.
TEST(DoubleByteCodePages, IllFormedBytesAreSubstitutedAndTheRestKept) {
    // Only decoding is checked here. For example, in "\x81\x20x" the space goes with the lead byte
    // into one default character, and only x is left after it.
    const DoubleByteCase cases[] = {
        // A lead byte cut off at the end.
        {932, u"A\u30FB", "A\x81"},
        // A lead byte followed by a byte that cannot trail it.
        {932, u"\u30FBx", "\x81\x20x"},
        {936, u"\u4E2D?", "\xD6\xD0\xD6"},
        {949, u"?", "\xC7"},
        {950, u"a?b",
         "a\xA3\xFF"
         "b"},
    };
    for (const DoubleByteCase& c : cases)
        EXPECT_EQ(AnsiToUtf16(c.Bytes, c.CodePage), c.Text) << "code page " << c.CodePage;
}

TEST(DoubleByteCodePages, LongTextAndRepeatedUseGiveTheSameResult) {
    std::u16string text;
    std::string bytes;
    for (int k = 0; k < 5000; ++k) {
        text += u"\u65E5\u672Cx\U0001F600";
        bytes += "\x93\xFA\x96\x7Bx??";
    }
    // A cut-off lead byte at the end of one call must not leak into the next.
    EXPECT_EQ(AnsiToUtf16("\x93", 932), u"\u30FB");
    EXPECT_EQ(Utf16ToAnsi(text, 932), bytes);
    std::u16string decoded = AnsiToUtf16(bytes, 932);
    EXPECT_EQ(decoded.size(), 5000u * 5);
    EXPECT_EQ(decoded.substr(decoded.size() - 5), u"\u65E5\u672Cx??");
}

} // namespace
} // namespace tarvel
