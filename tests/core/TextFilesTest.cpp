/*
 * Checks whole-file reads and writes, line splitting, the TextLines load and save round trip, and
 * the What's New text helpers. TextFileTest gives each test a fresh temporary folder and keeps
 * code page 1252 in force, so ANSI bytes such as 0xE9 decode as é. Failures are compared as
 * complete messages, captured by messageOf and built from the quoted path plus the system's
 * reason. TextLines learns the encoding from the byte-order mark on LoadFromFile and writes that
 * encoding back on SaveToFile, ending each line with CRLF. The What's New functions instead keep
 * one string with every break turned into CRLF, bounded by kMemoCapacity.
 */
#include "core/TextFiles.h"

#include "platform/Unicode.h"
#include "support/AnsiPage.h"
#include "support/ErrorText.h"
#include "support/NamedPipe.h"
#include "support/Permissions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tarvel;
using tarvel::test::AnsiPage;
using tarvel::test::messageOf;
using tarvel::test::PathExists;
using tarvel::test::ReadBytes;
using tarvel::test::strerror16;
using tarvel::test::TempDir;

namespace {

using Lines = std::vector<std::u16string>;

class TextFileTest : public ::testing::Test {
  protected:
    // ANSI conversions in these tests use code page 1252 while this member lives: é maps to 0xE9,
    // and a character the page lacks, such as U+4E2D, is written as '?'.
    AnsiPage CodePage{1252};
    TempDir Dir;
};

} // namespace

// ---------------------------------------------------------------- whole files

TEST_F(TextFileTest, ReadFailsWithThePathAndTheSystemReason) {
    // A missing file gives "Cannot open file", the path in quotes, then the system text for
    // ENOENT.
    std::string missing = Dir.file("none.txt");
    EXPECT_EQ(messageOf([&] { ReadTextFileBytes(U16(missing)); }),
              u"Cannot open file \"" + U16(missing) + u"\". " + strerror16(ENOENT));
    std::string locked = Dir.write("locked.txt", "x");
    // NoAccess withdraws access while it is in scope, and the expected reason comes from
    // NoAccess::Reason rather than a fixed errno.
    test::NoAccess noAccess(locked);
    EXPECT_EQ(messageOf([&] { ReadTextFileBytes(U16(locked)); }),
              u"Cannot open file \"" + U16(locked) + u"\". " + test::NoAccess::Reason());
}

// A pipe is never waited on, also behind a link, nor a device read without
// end: each fails with the usual texts and the system's reason.
TEST_F(TextFileTest, PipesAndDevicesFailWithTheUsualTexts) {
    // ReleasedAReader below reports whether anything opened the pipe for reading, which would have
    // released a waiting writer.
    test::NamedPipe pipe(Dir.file("pipe.txt"));
#ifdef _WIN32
    // Pipes live in a namespace of their own, and a reserved name (NUL,
    // CON) anywhere names a device.
    const std::string paths[] = {pipe.path(), Dir.file("NUL"), Dir.file("CON")};
#else
    // A link to the pipe must be refused like the pipe itself, and /dev/zero, which never ends,
    // must be refused instead of read; every path fails with ENXIO for both reading and writing.
    std::filesystem::create_symlink(pipe.path(), Dir.file("link.txt"));
    std::filesystem::create_symlink("/dev/zero", Dir.file("zero.txt"));
    const std::string paths[] = {pipe.path(), Dir.file("link.txt"), Dir.file("zero.txt")};
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        EXPECT_EQ(messageOf([&] { ReadTextFileBytes(U16(path)); }),
                  u"Cannot open file \"" + U16(path) + u"\". " + strerror16(ENXIO));
        EXPECT_EQ(messageOf([&] { WriteTextFileBytes(U16(path), "x"); }),
                  u"Cannot create file \"" + U16(path) + u"\". " + strerror16(ENXIO));
    }
    EXPECT_FALSE(pipe.ReleasedAReader()) << "something opened the pipe";
#ifndef _WIN32
    // lstat does not follow links, so this confirms the failed write left the pipe a FIFO and did
    // not replace it with a regular file.
    struct stat st;
    ASSERT_EQ(::lstat(pipe.path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
#endif
}

TEST_F(TextFileTest, WriteReplacesTheFileOrFailsLeavingItUntouched) {
    std::string path = Dir.write("a.txt", "old");
    // The length 9 is given explicitly so the embedded NUL and the bytes after it are part of the
    // content; the write keeps them byte for byte.
    WriteTextFileBytes(U16(path), std::string("new\0bytes", 9));
    EXPECT_EQ(ReadBytes(path), std::string("new\0bytes", 9));

    // Once the file is read-only, the write fails with EACCES and the earlier nine bytes stay
    // exactly as they were.
    test::MakeReadOnly(path);
    EXPECT_EQ(messageOf([&] { WriteTextFileBytes(U16(path), "other"); }),
              u"Cannot create file \"" + U16(path) + u"\". " + strerror16(EACCES));
    EXPECT_EQ(ReadBytes(path), std::string("new\0bytes", 9));
}

// ---------------------------------------------------------------- lines

struct SplitCase {
    std::u16string_view Text;
    Lines Expected;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

// SplitLines ends a line at CRLF, at a lone CR or at a lone LF, and a final break adds no empty
// last line: "a\r\n" is one line, "a\r\n\r\n" two. "\n\r" counts as two breaks, while "\r\r\n" is
// a CR followed by one CRLF. Spaces and tabs stay in the line.
TEST_P(SplitLinesTest, EndsLinesAtEveryBreakStyle) {
    EXPECT_EQ(SplitLines(GetParam().Text), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitLinesTest,
                         ::testing::Values(SplitCase{u"", {}}, SplitCase{u"\r\n", {u""}},
                                           SplitCase{u"\n", {u""}}, SplitCase{u"\r", {u""}},
                                           SplitCase{u"a", {u"a"}}, SplitCase{u"a\r\n", {u"a"}},
                                           SplitCase{u"a\r\n\r\n", {u"a", u""}},
                                           SplitCase{u"a\rb\nc\r\nd", {u"a", u"b", u"c", u"d"}},
                                           SplitCase{u"\n\r", {u"", u""}},
                                           SplitCase{u"\r\r\n", {u"", u""}},
                                           SplitCase{u"\n\n", {u"", u""}},
                                           SplitCase{u" a \t\r\n b", {u" a \t", u" b"}}));

// A file holding only "\r\n" loads as one empty line, not as zero lines.
TEST_F(TextFileTest, LineBreakAloneIsOneEmptyLine) {
    Dir.write("a.txt", "\r\n");
    TextLines lines;
    lines.LoadFromFile(Dir.file16("a.txt"));
    EXPECT_EQ(lines.Lines, Lines{u""});
}

struct EmptyCase {
    const char* Name;
    std::string Bytes;
    TextEncoding Encoding;
};

class TextLinesEmptyTest : public TextFileTest, public ::testing::WithParamInterface<EmptyCase> {};

// Loading replaces the stale line with nothing, and the encoding follows the mark, or Ansi when
// there is none. Saving zero lines writes only that mark, so the file comes back byte for byte.
TEST_P(TextLinesEmptyTest, HasNoLinesAndWritesBackTheSameBytes) {
    const EmptyCase& c = GetParam();
    std::string path = Dir.write("a.txt", c.Bytes);
    TextLines lines;
    lines.Lines = {u"stale"};
    lines.LoadFromFile(U16(path));
    EXPECT_TRUE(lines.Lines.empty());
    EXPECT_EQ(lines.Encoding, c.Encoding);
    lines.SaveToFile(U16(path));
    EXPECT_EQ(ReadBytes(path), c.Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, TextLinesEmptyTest,
    ::testing::Values(EmptyCase{"Empty", "", TextEncoding::Ansi},
                      EmptyCase{"Utf8Mark", "\xEF\xBB\xBF", TextEncoding::Utf8},
                      EmptyCase{"Utf16LEMark", "\xFF\xFE", TextEncoding::Utf16LE},
                      EmptyCase{"Utf16BEMark", "\xFE\xFF", TextEncoding::Utf16BE}),
    [](const auto& info) { return std::string(info.param.Name); });

struct RoundTripCase {
    const char* Name;
    std::string Bytes; // as read
    TextEncoding Encoding;
    std::string Written; // after SaveToFile
};

class TextLinesRoundTripTest : public TextFileTest,
                               public ::testing::WithParamInterface<RoundTripCase> {};

// Each file decodes to "café", "", "x" although the breaks differ: LF then CR in Ansi, two LFs in
// UTF-16LE, two CRs in UTF-16BE. The save keeps the mark and encoding and ends every line, the
// last included, with CRLF.
TEST_P(TextLinesRoundTripTest, RemembersTheEncodingAndEndsEveryLineWithCrLf) {
    const RoundTripCase& c = GetParam();
    std::string path = Dir.write("a.txt", c.Bytes);
    TextLines lines;
    lines.LoadFromFile(U16(path));
    EXPECT_EQ(lines.Lines, (Lines{u"caf\u00E9", u"", u"x"}));
    EXPECT_EQ(lines.Encoding, c.Encoding);
    lines.SaveToFile(Dir.file16("b.txt"));
    EXPECT_EQ(ReadBytes(Dir.file("b.txt")), c.Written);
}

// The UTF-16 strings contain NULs, so their lengths are given: a mark plus 7 units is 16 bytes,
// and a mark plus 11 units after the save is 24.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TextLinesRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Ansi", "caf\xE9\n\rx", TextEncoding::Ansi, "caf\xE9\r\n\r\nx\r\n"},
        RoundTripCase{"Utf8",
                      "\xEF\xBB\xBF"
                      "caf\xC3\xA9\r\n\r\nx\r\n",
                      TextEncoding::Utf8,
                      "\xEF\xBB\xBF"
                      "caf\xC3\xA9\r\n\r\nx\r\n"},
        RoundTripCase{"Utf16LE",
                      std::string("\xFF\xFE"
                                  "c\0a\0f\0\xE9\0\n\0\n\0x\0",
                                  16),
                      TextEncoding::Utf16LE,
                      std::string("\xFF\xFE"
                                  "c\0a\0f\0\xE9\0\r\0\n\0\r\0\n\0x\0\r\0\n\0",
                                  24)},
        RoundTripCase{"Utf16BE", std::string("\xFE\xFF\0c\0a\0f\0\xE9\0\r\0\r\0x", 16),
                      TextEncoding::Utf16BE,
                      std::string("\xFE\xFF\0c\0a\0f\0\xE9\0\r\0\n\0\r\0\n\0x\0\r\0\n", 24)}),
    [](const auto& info) { return std::string(info.param.Name); });

// A TextLines that was never loaded saves as ANSI without a mark; U+4E2D has no byte in code page
// 1252 and becomes '?'.
TEST_F(TextFileTest, LinesNeverReadAreWrittenInAnsiWithoutMark) {
    TextLines lines;
    lines.Lines = {u"caf\u00E9", u"\u4E2D"};
    lines.SaveToFile(Dir.file16("a.txt"));
    EXPECT_EQ(ReadBytes(Dir.file("a.txt")), "caf\xE9\r\n?\r\n");
}

// The mark announces UTF-8, but a lone 0xE9 is not valid UTF-8, so the load throws
// kNoMappingMessage. The old lines stay, yet Encoding has already become Utf8, so the next save
// writes the mark and UTF-8.
TEST_F(TextFileTest, FailedUtf8ReadKeepsTheLinesButTakesUtf8) {
    std::string path = Dir.write("a.txt", "\xEF\xBB\xBF"
                                          "caf\xE9");
    TextLines lines;
    lines.Lines = {u"kept"};
    EXPECT_EQ(messageOf([&] { lines.LoadFromFile(U16(path)); }), kNoMappingMessage);
    EXPECT_EQ(lines.Lines, Lines{u"kept"});
    EXPECT_EQ(lines.Encoding, TextEncoding::Utf8);
    lines.SaveToFile(U16(path));
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFkept\r\n");
}

TEST_F(TextFileTest, LinesWriteFailureNamesTheFile) {
    TextLines lines;
    lines.Lines = {u"a"};
    std::string path = Dir.file("missing/a.txt");
    // reasonOf supplies ENOENT's text or the system's path-not-found text, whichever the platform
    // reports for a missing folder.
    EXPECT_EQ(messageOf([&] { lines.SaveToFile(U16(path)); }),
              u"Cannot create file \"" + U16(path) + u"\". " +
                  test::reasonOf(ENOENT, test::kWinPathNotFound));
}

// ---------------------------------------------------------------- What's New

TEST_F(TextFileTest, WhatsNewLoadTurnsEveryBreakIntoCrLf) {
    std::string path = Dir.write("n.txt", "\xEF\xBB\xBF"
                                          "a\rb\nc\r\nd\n\r\n");
    TextEncoding remembered = TextEncoding::Ansi;
    // Unlike SplitLines, the whole text is kept with its trailing breaks, and each CR, LF or CRLF
    // becomes CRLF: "d\n\r\n" turns into d followed by two CRLFs.
    EXPECT_EQ(LoadWhatsNewText(U16(path), remembered), u"a\r\nb\r\nc\r\nd\r\n\r\n");
    EXPECT_EQ(remembered, TextEncoding::Utf8);

    Dir.write("plain.txt", "x\n");
    // remembered is overwritten on every load, so a file without a mark sets it back from Utf8 to
    // Ansi.
    EXPECT_EQ(LoadWhatsNewText(Dir.file16("plain.txt"), remembered), u"x\r\n");
    EXPECT_EQ(remembered, TextEncoding::Ansi);
}

TEST_F(TextFileTest, WhatsNewFailedLoadStillRemembersUtf8) {
    std::string path = Dir.write("n.txt", "\xEF\xBB\xBF\xFF");
    TextEncoding remembered = TextEncoding::Ansi;
    // The encoding is taken from the mark before decoding, so it is already Utf8 when the invalid
    // byte 0xFF makes the load throw.
    EXPECT_EQ(messageOf([&] { LoadWhatsNewText(U16(path), remembered); }), kNoMappingMessage);
    EXPECT_EQ(remembered, TextEncoding::Utf8);
}

TEST_F(TextFileTest, WhatsNewSaveWritesTheTextUnchangedAfterTheMark) {
    const struct {
        TextEncoding Encoding;
        std::string Bytes;
    } cases[] = {
        {TextEncoding::Ansi, "a\r\n\xE9"},
        {TextEncoding::Utf8, "\xEF\xBB\xBF"
                             "a\r\n\xC3\xA9"},
        {TextEncoding::Utf16LE, std::string("\xFF\xFE"
                                            "a\0\r\0\n\0\xE9\0",
                                            10)},
        {TextEncoding::Utf16BE, std::string("\xFE\xFF\0a\0\r\0\n\0\xE9", 10)},
    };
    for (const auto& c : cases) {
        // SaveWhatsNewText writes the mark for the encoding, then the text with its breaks
        // unchanged; ANSI gets no mark, and the UTF-16 cases are 10 bytes: a mark plus four units.
        SaveWhatsNewText(Dir.file16("n.txt"), u"a\r\n\u00E9", c.Encoding);
        EXPECT_EQ(ReadBytes(Dir.file("n.txt")), c.Bytes) << static_cast<int>(c.Encoding);
    }
    // Empty text in ANSI gives an empty file, with no mark and no break.
    SaveWhatsNewText(Dir.file16("empty.txt"), u"", TextEncoding::Ansi);
    EXPECT_EQ(ReadBytes(Dir.file("empty.txt")), "");
}

TEST_F(TextFileTest, WhatsNewLoadRefusesMoreThanTheBoxHolds) {
    // Lone LFs double on loading, so half the capacity in bytes fills the box
    // exactly and one more break overflows it.
    std::string breaks(kMemoCapacity / 2, '\n');
    std::string path = Dir.write("full.txt", breaks);
    TextEncoding remembered = TextEncoding::Utf8;
    // Exactly kMemoCapacity units is still accepted; only one unit beyond it throws
    // kMemoCapacityMessage.
    EXPECT_EQ(LoadWhatsNewText(U16(path), remembered).size(), kMemoCapacity);
    breaks += '\n';
    Dir.write("full.txt", breaks);
    EXPECT_EQ(messageOf([&] { LoadWhatsNewText(U16(path), remembered); }), kMemoCapacityMessage);
}

// A file far larger than the box could hold is refused from its size, not
// read (the four gigabytes here are sparse); its mark still sets the encoding.
TEST_F(TextFileTest, WhatsNewLoadRefusesAHugeFileWithoutReadingIt) {
    const std::string path = Dir.write("huge.txt", "\xEF\xBB\xBF");
    // The file becomes 2^32 bytes: the three mark bytes followed by zeros.
    std::filesystem::resize_file(std::filesystem::path(U16(path)), uintmax_t{1} << 32);
    TextEncoding remembered = TextEncoding::Ansi;
    EXPECT_EQ(messageOf([&] { LoadWhatsNewText(U16(path), remembered); }), kMemoCapacityMessage);
    EXPECT_EQ(remembered, TextEncoding::Utf8);
}

// Notes handed to the command line (a release's notes file, a pipe): a mark
// says the encoding; without one, valid UTF-8 is UTF-8, the rest the ANSI
// code page.
TEST_F(TextFileTest, WhatsNewTextFromElsewhereTakesUtf8WithoutAMark) {
    struct Case {
        const char* Name;
        std::string Bytes;
        std::u16string Text;
    };
    const Case cases[] = {
        {"UTF-8 without a mark",
         "[1.2]\n\xC3\x9C"
         "bersicht",
         u"[1.2]\r\n\u00DCbersicht"},
        {"Cyrillic and CJK without a mark", "\xD0\x9A\xD0\xB0\xD1\x84\xD0\xB5\r\n\xE4\xB8\xAD",
         u"\u041A\u0430\u0444\u0435\r\n\u4E2D"},
        {"not UTF-8: the code page",
         "\xDC"
         "bersicht\r",
         u"\u00DCbersicht\r\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xC3\xA9", u"\u00E9"},
        {"UTF-16 with its mark", std::string("\xFF\xFE\xE9\x00\n\x00", 6), u"\u00E9\r\n"},
        {"plain ASCII", "a\rb", u"a\r\nb"},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // WhatsNewTextFromBytes decodes bytes already in memory: "\xDC" alone is not valid UTF-8,
        // so it is read as Ü from code page 1252, and the trailing lone CR still becomes CRLF.
        EXPECT_EQ(WhatsNewTextFromBytes(c.Bytes), c.Text);
    }
    // Bytes after a UTF-8 mark must be valid UTF-8; 0xC3 followed by 0x28 throws instead of
    // falling back to the code page.
    EXPECT_THROW(WhatsNewTextFromBytes("\xEF\xBB\xBF\xC3\x28"), Exception) << "the mark says UTF-8";
}

TEST(MemoStandIn, OnlyTheUnitsTheBoxWouldTakeForBreaks) {
    EXPECT_EQ(MemoStandIn(u'\u2029'), u'\u00B6');
    EXPECT_EQ(MemoStandIn(u'\uFDD0'), u'\uFFFD');
    EXPECT_EQ(MemoStandIn(u'\uFDD1'), u'\uFFFD');
    for (char16_t unit : {u'a', u'\r', u'\n', u'\u2028', u'\u00B6', u'\uFFFD', u'\uFDD2'})
        EXPECT_EQ(MemoStandIn(unit), 0) << static_cast<int>(unit);
}
