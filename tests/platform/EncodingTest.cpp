/*
 * Checks how stored text is recognised and converted. DetectEncoding finds a byte-order mark and
 * its length. DecodeText and EncodeText convert between bytes and UTF-16 for each encoding, and
 * EncodingPreamble gives the mark to write first. Ansi follows the system page, which each test
 * sets through test::AnsiPage; with page 65001, Ansi is marked and decoded leniently as UTF-8. The
 * round trip ties these together: preamble, encoded text, detection, then decoding past the mark.
 */
#include "platform/Encoding.h"
#include "support/AnsiPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvel {
namespace {

using test::AnsiPage;

TEST(DetectEncoding, RecognisesEachMark) {
    struct Case {
        std::string Bytes;
        TextEncoding Encoding;
        size_t MarkLength;
    };
    // Only a whole mark at the very start counts. A two-byte prefix of the UTF-8 mark, a lone
    // 0xFF, or a mark after other bytes leaves the text Ansi with no mark length.
    const Case cases[] = {
        {"\xEF\xBB\xBFkey=1", TextEncoding::Utf8, 3},
        {"\xEF\xBB\xBF", TextEncoding::Utf8, 3},
        {"\xFF\xFEk\0", TextEncoding::Utf16LE, 2},
        {"\xFE\xFF\0k", TextEncoding::Utf16BE, 2},
        // A UTF-32 LE mark begins like the UTF-16 LE one.
        {std::string("\xFF\xFE\0\0", 4), TextEncoding::Utf16LE, 2},
        {"key=1", TextEncoding::Ansi, 0},
        {"", TextEncoding::Ansi, 0},
        {"\xEF\xBB", TextEncoding::Ansi, 0},
        {"\xFF", TextEncoding::Ansi, 0},
        {"\xBB\xEF\xBF", TextEncoding::Ansi, 0},
        {"x\xEF\xBB\xBF", TextEncoding::Ansi, 0},
    };
    for (const Case& c : cases) {
        DetectedEncoding detected = DetectEncoding(c.Bytes);
        EXPECT_EQ(detected.Encoding, c.Encoding) << testing::PrintToString(c.Bytes);
        EXPECT_EQ(detected.MarkLength, c.MarkLength) << testing::PrintToString(c.Bytes);
    }
}

// Strict UTF-8 decoding fails for the whole input and gives nullopt, even when valid text comes
// before the fault.
TEST(DecodeText, RejectsIllFormedUtf8) {
    const std::string cases[] = {
        "\xC0\x80",         // overlong NUL
        "\xE0\x80\x80",     // overlong
        "\xED\xA0\x80",     // an encoded surrogate
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xE2\x82",         // cut off
        "ok\xE2\x82",       // cut off after good text
        "\x80",             // a lone continuation byte
        "\xFF",
    };
    for (const std::string& bytes : cases)
        EXPECT_EQ(DecodeText(bytes, TextEncoding::Utf8), std::nullopt)
            << testing::PrintToString(bytes);
}

TEST(DecodeText, DecodesEachEncoding) {
    // Sets 1252 so the Ansi line below has a fixed result.
    AnsiPage page(1252);
    EXPECT_EQ(DecodeText("k\xE2\x82\xAC", TextEncoding::Utf8), u"k\u20AC");
    // Little-endian puts the low byte first, so U+20AC is AC 20 here and 20 AC in the big-endian
    // line.
    EXPECT_EQ(DecodeText(std::string("k\0\xAC\x20", 4), TextEncoding::Utf16LE), u"k\u20AC");
    EXPECT_EQ(DecodeText(std::string("\0k\x20\xAC", 4), TextEncoding::Utf16BE), u"k\u20AC");
    // Under 1252, 0x80 decodes to U+20AC while 0x81 passes through as U+0081.
    EXPECT_EQ(DecodeText("k\x80\x81", TextEncoding::Ansi), u"k\u20AC\u0081");
}

TEST(DecodeText, AnsiFollowsTheSystemPage) {
    AnsiPage page(1251);
    EXPECT_EQ(DecodeText("\xC0", TextEncoding::Ansi), u"\u0410");
    // A character the page lacks becomes '?' instead of failing.
    EXPECT_EQ(EncodeText(u"\u0410\u00E9", TextEncoding::Ansi), "\xC0?");
}

TEST(EncodeText, WritesLoneSurrogatesAsReplacementInUtf8) {
    const std::u16string text{u'a', u'\xD800', u'b', u'\xDC00'};
    // Each lone surrogate, leading or trailing, becomes EF BF BD, the UTF-8 bytes of U+FFFD.
    EXPECT_EQ(EncodeText(text, TextEncoding::Utf8), "a\xEF\xBF\xBD"
                                                    "b\xEF\xBF\xBD");
    // UTF-16 carries any unit as it is.
    EXPECT_EQ(EncodeText(text, TextEncoding::Utf16LE), std::string("a\0\0\xD8"
                                                                   "b\0\0\xDC",
                                                                   8));
    EXPECT_EQ(EncodeText(text, TextEncoding::Utf16BE), std::string("\0a\xD8\0\0b\xDC\0", 8));
}

TEST(EncodingPreamble, GivesTheMarkOfEachEncoding) {
    AnsiPage page(1252);
    EXPECT_EQ(EncodingPreamble(TextEncoding::Utf8), "\xEF\xBB\xBF");
    EXPECT_EQ(EncodingPreamble(TextEncoding::Utf16LE), "\xFF\xFE");
    EXPECT_EQ(EncodingPreamble(TextEncoding::Utf16BE), "\xFE\xFF");
    EXPECT_EQ(EncodingPreamble(TextEncoding::Ansi), "");
}

TEST(EncodingWithUtf8AsTheAnsiPage, MarksTheTextAndNeverFailsToDecode) {
    AnsiPage page(65001);
    // With 65001 as the Ansi page, Ansi text gets the UTF-8 mark, unlike under 1252, where its
    // preamble is empty.
    EXPECT_EQ(EncodingPreamble(TextEncoding::Ansi), "\xEF\xBB\xBF");
    EXPECT_EQ(DecodeText("a\xFF"
                         "b",
                         TextEncoding::Ansi),
              u"a\uFFFDb");
    EXPECT_EQ(DecodeText("\xE6\x97\xA5", TextEncoding::Ansi), u"\u65E5");
    EXPECT_EQ(EncodeText(u"\u65E5\U0001F600", TextEncoding::Ansi), "\xE6\x97\xA5\xF0\x9F\x98\x80");
    // Strict UTF-8 stays strict.
    EXPECT_EQ(DecodeText("a\xFF"
                         "b",
                         TextEncoding::Utf8),
              std::nullopt);
}

TEST(EncodingRoundTrip, EachEncodingGivesBackWhatItWrote) {
    AnsiPage page(932);
    const std::u16string text = u"[\u65E5\u672C]\r\nkey=\u30C6\u30B9\u30C8";
    for (TextEncoding encoding :
         {TextEncoding::Ansi, TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        // Writing the preamble first is what lets detection find the encoding. Under 932 the Ansi
        // preamble is empty, and the text begins with '[', so detection can only fall to Ansi.
        std::string bytes = std::string(EncodingPreamble(encoding)) + EncodeText(text, encoding);
        DetectedEncoding detected = DetectEncoding(bytes);
        EXPECT_EQ(detected.Encoding, encoding);
        // Decodes only the bytes after the mark, using the length DetectEncoding reported.
        EXPECT_EQ(DecodeText(std::string_view(bytes).substr(detected.MarkLength), encoding), text);
    }
}

} // namespace
} // namespace tarvel
