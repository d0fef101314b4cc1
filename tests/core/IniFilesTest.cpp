/*
 * Tests TMemIniFile, an INI document held in memory: where writes place or replace entries, what
 * loading keeps of a text, how integers and booleans are read, how the encoding is found from a
 * byte-order mark or given, and how failures to open or create a file are reported. Documents are
 * built from bytes with FromBytes or from a file name, changed with the Write calls, and written
 * to disk by UpdateFile, while Serialize returns the same bytes without writing. Expected texts
 * are built with crlfLines, so every written line ends in CR LF, and UTF-8 ones start with the
 * mark.
 */
#include "core/IniFiles.h"

#include "core/TextFiles.h"
#include "platform/Unicode.h"
#include "support/AnsiPage.h"
#include "support/ErrorText.h"
#include "support/Permissions.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <sys/stat.h>

using namespace tarvel;
using tarvel::test::AnsiPage;
using tarvel::test::messageOf;
using tarvel::test::PathExists;
using tarvel::test::ReadBytes;
using tarvel::test::strerror16;
using tarvel::test::TempDir;

namespace {

// The UTF-8 byte-order mark, which starts every UTF-8 document as written; loading accepts text
// with or without it.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Each line followed by CR LF, as the document writes them.
std::string crlfLines(std::initializer_list<std::string_view> lines) {
    // For example, crlfLines({"[S]", "k=1", ""}) gives "[S]\r\nk=1\r\n\r\n", so a trailing empty
    // string stands for the blank line written after each section.
    std::string out;
    for (std::string_view line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The ANSI cases are written for Windows-1252, whatever the locale says.
class IniFileTest : public ::testing::Test {
  protected:
    // A member, so the page is in force from construction to the end of every test, including the
    // parameterized fixtures derived from this class.
    AnsiPage CodePage{1252};

    // Decodes the given bytes as UTF-8 under the name x.ini; bytes that are not valid UTF-8 make
    // it throw.
    TMemIniFile loadUtf8(std::string_view bytes) {
        return TMemIniFile::FromBytes(u"x.ini", bytes, TextEncoding::Utf8);
    }

    // A new temporary folder for each test; file() gives a narrow path for the helpers and
    // file16() a UTF-16 one for TMemIniFile.
    TempDir Dir;
};

} // namespace

// ---------------------------------------------------------------- writing

TEST_F(IniFileTest, WritesTheDocumentExampleByteForByte) {
    // The file does not exist yet, so the document starts empty with the encoding given.
    TMemIniFile ini(Dir.file16("x.ini"), TextEncoding::Utf8);
    ini.WriteString(u"General", u"AppName", u"Sample Editor");
    ini.WriteBool(u"General", u"x64", false);
    ini.WriteInteger(u"Info", u"Method", 1);
    // The second write to AppName changes the value where it stands, so the expected text keeps
    // AppName before x64 and the sections in order of first write.
    ini.WriteString(u"General", u"AppName", u"Demo");
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(Dir.file("x.ini")),
              std::string(kUtf8Mark) +
                  crlfLines({"[General]", "AppName=Demo", "x64=0", "", "[Info]", "Method=1", ""}));
}

TEST_F(IniFileTest, EmptyValueIsStoredAsKeyAndEqualsSign) {
    TMemIniFile ini(Dir.file16("x.ini"), TextEncoding::Utf8);
    ini.WriteString(u"S", u"Key", u"");
    // An empty value still counts as present: the read returns it, not the default.
    EXPECT_EQ(ini.ReadString(u"S", u"Key", u"default"), u"");
    EXPECT_EQ(ini.Serialize(), std::string(kUtf8Mark) + crlfLines({"[S]", "Key=", ""}));
}

TEST_F(IniFileTest, SecondWriteReplacesTheValueAtTheFirstPosition) {
    TMemIniFile ini(Dir.file16("x.ini"), TextEncoding::Utf8);
    ini.WriteString(u"S", u"A", u"1");
    ini.WriteString(u"S", u"B", u"2");
    ini.WriteString(u"S", u"A", u"3");
    EXPECT_EQ(ini.Serialize(), std::string(kUtf8Mark) + crlfLines({"[S]", "A=3", "B=2", ""}));
}

TEST_F(IniFileTest, NamesMatchWithoutCaseAndKeepTheirFirstSpelling) {
    TMemIniFile ini(Dir.file16("x.ini"), TextEncoding::Utf8);
    // This write matches the first in both names regardless of case, so it changes the value while
    // the stored spellings stay "Update" and "URL".
    ini.WriteString(u"Update", u"URL", u"http://a");
    ini.WriteString(u"update", u"url", u"http://b");
    EXPECT_EQ(ini.ReadString(u"UPDATE", u"Url", u""), u"http://b");
    EXPECT_EQ(ini.Serialize(),
              std::string(kUtf8Mark) + crlfLines({"[Update]", "URL=http://b", ""}));
}

TEST_F(IniFileTest, WritesNamesAndValuesWithoutEscapingOrTrimming) {
    TMemIniFile ini(Dir.file16("x.ini"), TextEncoding::Utf8);
    // Names and values are stored exactly as given, with spaces, equals sign, semicolon and
    // quotes, so the read with trimmed names below finds nothing.
    ini.WriteString(u" S ", u" k ", u" a=b ; \"c\" ");
    EXPECT_EQ(ini.ReadString(u" S ", u" k ", u""), u" a=b ; \"c\" ");
    EXPECT_EQ(ini.ReadString(u"S", u"k", u"absent"), u"absent");
    EXPECT_EQ(ini.Serialize(),
              std::string(kUtf8Mark) + crlfLines({"[ S ]", " k = a=b ; \"c\" ", ""}));
}

TEST_F(IniFileTest, WritesIntegersInPlainDecimal) {
    const struct {
        int32_t Value;
        std::u16string_view Text;
    } cases[] = {
        {0, u"0"}, {7, u"7"}, {-5, u"-5"}, {INT32_MAX, u"2147483647"}, {INT32_MIN, u"-2147483648"}};
    TMemIniFile ini(Dir.file16("x.ini"), TextEncoding::Utf8);
    for (const auto& c : cases) {
        ini.WriteInteger(u"S", u"N", c.Value);
        EXPECT_EQ(ini.ReadString(u"S", u"N", u""), c.Text);
        EXPECT_EQ(ini.ReadInteger(u"S", u"N", 99), c.Value);
    }
    // Booleans are stored as integers, so true is written as "1".
    ini.WriteBool(u"S", u"B", true);
    EXPECT_EQ(ini.ReadString(u"S", u"B", u""), u"1");
}

TEST_F(IniFileTest, DocumentWithoutSectionsWritesTheMarkOrNothing) {
    TMemIniFile utf8(Dir.file16("utf8.ini"), TextEncoding::Utf8);
    TMemIniFile plain(Dir.file16("plain.ini"));
    // With no sections, the UTF-8 document writes only the three-byte mark, and the one created
    // without an encoding writes zero bytes.
    utf8.UpdateFile();
    plain.UpdateFile();
    EXPECT_EQ(ReadBytes(Dir.file("utf8.ini")), kUtf8Mark);
    EXPECT_EQ(ReadBytes(Dir.file("plain.ini")), "");
}

TEST_F(IniFileTest, OnlyUpdateFileReachesTheDisk) {
    {
        TMemIniFile ini(Dir.file16("x.ini"), TextEncoding::Utf8);
        ini.WriteString(u"S", u"K", u"V");
    }
    // The first document was destroyed with a change unsaved and no file appeared, so destruction
    // does not save.
    EXPECT_FALSE(PathExists(Dir.file("x.ini")));

    TMemIniFile ini(Dir.file16("x.ini"), TextEncoding::Utf8);
    ini.WriteString(u"S", u"K", u"V");
    ini.UpdateFile();
    std::string first = ReadBytes(Dir.file("x.ini"));
    ini.UpdateFile(); // the document is unchanged by writing and may be written again
    EXPECT_EQ(ReadBytes(Dir.file("x.ini")), first);
    // A new document opened from the file reads back what the first one saved.
    EXPECT_EQ(TMemIniFile(Dir.file16("x.ini"), TextEncoding::Utf8).ReadString(u"S", u"K", u""),
              u"V");
}

// ---------------------------------------------------------------- loading

struct LoadCase {
    // Also names the generated test, so it holds only letters.
    const char* Name;
    std::string_view Input;
    std::string Written; // after the UTF-8 mark
};

class IniLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(IniLoadTest, WritesBackWhatWasKept) {
    const LoadCase& c = GetParam();
    TMemIniFile ini = TMemIniFile::FromBytes(u"x.ini", c.Input, TextEncoding::Utf8);
    // Loading then serializing shows what the parser kept: dropped lines are gone and kept ones
    // come back trimmed and ended with CR LF.
    EXPECT_EQ(ini.Serialize(), std::string(kUtf8Mark) + c.Written);
}

// In EntriesUnderARepeatedHeaderLost, [s] repeats [S] regardless of case, so it and its lines c=3
// and bare are dropped while the later [U] loads normally. In EveryLineBreakStyle, a CR, an LF or
// a CR LF each ends a line, and the empty line that "\r\n\r" makes is dropped.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniLoadTest,
    ::testing::Values(
        LoadCase{"CommentsAndLinesBeforeTheFirstHeaderDropped",
                 "stray=1\r\n; note\r\nbare before\r\n[S]\r\n;k=1\r\n  ; indented\r\nk=2\r\n",
                 crlfLines({"[S]", "k=2", ""})},
        LoadCase{"HashIsNotAComment", "[S]\r\n#bare\r\n#k=v\r\n",
                 crlfLines({"[S]", "#bare", "#k=v", ""})},
        LoadCase{"BlanksAroundEqualsAndAtEndsRemoved", "[S]\r\n \t k \t= \t a  b \t \r\n",
                 crlfLines({"[S]", "k=a  b", ""})},
        LoadCase{"SplitAtTheFirstEquals", "[S]\r\nk = a = b\r\n=v\r\nk2=\r\n",
                 crlfLines({"[S]", "k=a = b", "=v", "k2=", ""})},
        LoadCase{"QuotesKept", "[S]\r\nk=\"a b\"\r\n", crlfLines({"[S]", "k=\"a b\"", ""})},
        LoadCase{"HeaderNameTrimmed", "  [ \tS x ]  \r\nk=v\r\n", crlfLines({"[S x]", "k=v", ""})},
        LoadCase{"EmptyLinesDropped", "\r\n[S]\r\n\r\n \t \r\nk=v\r\n\r\n",
                 crlfLines({"[S]", "k=v", ""})},
        LoadCase{"BareEntryKeptAsTrimmedLine", "[S]\r\n  just text  \r\n",
                 crlfLines({"[S]", "just text", ""})},
        LoadCase{"DuplicateKeysBothKept", "[S]\r\nk=1\r\nK=2\r\n",
                 crlfLines({"[S]", "k=1", "K=2", ""})},
        LoadCase{"EntriesUnderARepeatedHeaderLost",
                 "[S]\r\na=1\r\n[T]\r\nb=2\r\n[s]\r\nc=3\r\nbare\r\n[U]\r\nd=4\r\n",
                 crlfLines({"[S]", "a=1", "", "[T]", "b=2", "", "[U]", "d=4", ""})},
        LoadCase{"SectionsWithoutEntriesKept", "[A]\r\n[B]", crlfLines({"[A]", "", "[B]", ""})},
        LoadCase{"NotAHeaderUnlessBracketsAtBothEnds", "[S]\r\n[x]=1\r\n[y\r\n",
                 crlfLines({"[S]", "[x]=1", "[y", ""})},
        LoadCase{"EveryLineBreakStyle", "[S]\r\na=1\rb=2\nc=3\r\n\rd=4",
                 crlfLines({"[S]", "a=1", "b=2", "c=3", "d=4", ""})},
        LoadCase{"OnlyCommentsGiveNoSections", "; a\r\n;b", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(IniFileTest, DuplicateKeyReadsAndWritesTheFirstOnly) {
    TMemIniFile ini = loadUtf8("[S]\r\nk=1\r\nother=x\r\nK=2\r\n");
    // Two keys match k regardless of case; reads and writes reach only the first, and K=2 stays in
    // the text as loaded.
    EXPECT_EQ(ini.ReadString(u"S", u"K", u""), u"1");
    ini.WriteString(u"S", u"k", u"changed");
    EXPECT_EQ(ini.ReadString(u"s", u"k", u""), u"changed");
    EXPECT_EQ(ini.Serialize(),
              std::string(kUtf8Mark) + crlfLines({"[S]", "k=changed", "other=x", "K=2", ""}));
}

TEST_F(IniFileTest, RepeatedHeaderAddsNothingToTheFirstSection) {
    // The second [S] header is ignored with its entries, so a keeps 1 and b is absent.
    TMemIniFile ini = loadUtf8("[S]\r\na=1\r\n[S]\r\na=2\r\nb=3\r\n");
    EXPECT_EQ(ini.ReadString(u"S", u"a", u""), u"1");
    EXPECT_EQ(ini.ReadString(u"S", u"b", u"absent"), u"absent");
}

TEST_F(IniFileTest, BareEntryReadsAsAbsentAndBecomesAKeyEntryWhenWritten) {
    // A line without an equals sign is kept but is not a key, so reads give the default; writing
    // that name appends a real entry instead of changing the line.
    TMemIniFile ini = loadUtf8("[S]\r\n#Flag\r\nFlag\r\n");
    EXPECT_EQ(ini.ReadString(u"S", u"Flag", u"absent"), u"absent");
    EXPECT_EQ(ini.ReadInteger(u"S", u"Flag", 42), 42);
    ini.WriteString(u"S", u"FLAG", u"on");
    EXPECT_EQ(ini.ReadString(u"S", u"flag", u""), u"on");
    EXPECT_EQ(ini.Serialize(), std::string(kUtf8Mark) + crlfLines({"[S]", "#Flag", "Flag=on", ""}));
}

TEST_F(IniFileTest, AppendsAfterLoadedEntriesAndFindsThemAll) {
    // Lookups index a section at its first search and extend the index as
    // entries are appended: reads after a mix of loads and writes must see
    // every entry, including ones added after the index was built.
    std::string text = "[S]\r\n";
    for (int i = 0; i < 100; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    TMemIniFile ini = loadUtf8(text);
    // This read comes before any append, so the section's lookup already covers the 100 loaded
    // entries.
    EXPECT_EQ(ini.ReadInteger(u"S", u"K50", -1), 50);
    for (int i = 100; i < 200; ++i)
        ini.WriteInteger(u"S", U16("k" + std::to_string(i)), i);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ini.ReadInteger(u"s", U16("K" + std::to_string(i)), -1), i) << i;
    for (int i = 0; i < 100; ++i)
        ini.WriteString(U16("T" + std::to_string(i)), u"k", U16(std::to_string(i)));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ini.ReadInteger(U16("t" + std::to_string(i)), u"K", -1), i) << i;
}

TEST_F(IniFileTest, LoadsAMegabyteLine) {
    // 1 << 20 is 1048576 bytes; the next entry must still load after a line that long.
    std::string value(1 << 20, 'v');
    TMemIniFile ini = loadUtf8("[S]\r\nk=" + value + "\r\nnext=1");
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), U16(value));
    EXPECT_EQ(ini.ReadInteger(u"S", u"next", 0), 1);
}

TEST_F(IniFileTest, LoadsFromTheNamedFileAndKeepsTheName) {
    Dir.write("Tool.ini", "[S]\r\nk=v\r\n");
    TMemIniFile ini(Dir.file16("Tool.ini"), TextEncoding::Utf8);
    // FileName returns the name exactly as passed to the constructor.
    EXPECT_EQ(ini.FileName(), Dir.file16("Tool.ini"));
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"v");
}

// ---------------------------------------------------------------- integers

struct IntegerCase {
    std::u16string_view Text;
    // nullopt means the text is rejected.
    std::optional<int32_t> Value;
};

class IniIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IniIntegerTest, ParsesOrRejects) {
    const IntegerCase& c = GetParam();
    EXPECT_EQ(ParseIniInteger(c.Text), c.Value);

    TMemIniFile ini = TMemIniFile::FromBytes(u"x.ini", "", TextEncoding::Utf8);
    ini.WriteString(u"S", u"N", c.Text);
    // ReadInteger must give the default 77 exactly when the parser rejects the text.
    EXPECT_EQ(ini.ReadInteger(u"S", u"N", 77), c.Value.value_or(77));
}

// Hex digits may follow 0x, 0X, $ or a bare x, and up to 32 bits wrap into int32_t: $FFFFFFFF is
// -1, so -$FFFFFFFF is 1, while $100000000 needs 33 bits and is rejected. Leading zeros are
// allowed in both bases. Only leading spaces are skipped, not tabs or trailing spaces, and a
// decimal value must fit int32_t.
INSTANTIATE_TEST_SUITE_P(
    Values, IniIntegerTest,
    ::testing::Values(IntegerCase{u"12", 12}, IntegerCase{u"+12", 12}, IntegerCase{u"  12", 12},
                      IntegerCase{u"  -12", -12}, IntegerCase{u"00012", 12}, IntegerCase{u"0", 0},
                      IntegerCase{u"-0", 0}, IntegerCase{u"-5", -5}, IntegerCase{u"0x1F", 31},
                      IntegerCase{u"0X1f", 31}, IntegerCase{u"$1F", 31}, IntegerCase{u"x1F", 31},
                      IntegerCase{u"X1f", 31}, IntegerCase{u"-0x10", -16}, IntegerCase{u"+$10", 16},
                      IntegerCase{u"$FFFFFFFF", -1}, IntegerCase{u"$80000000", INT32_MIN},
                      IntegerCase{u"-$1", -1}, IntegerCase{u"-$FFFFFFFF", 1},
                      IntegerCase{u"$000000001", 1}, IntegerCase{u"$00000000FFFFFFFF", -1},
                      IntegerCase{u"2147483647", INT32_MAX}, IntegerCase{u"-2147483648", INT32_MIN},
                      IntegerCase{u"00000000002147483647", INT32_MAX},
                      // Invalid: the caller's default.
                      IntegerCase{u"", std::nullopt}, IntegerCase{u"   ", std::nullopt},
                      IntegerCase{u"12 ", std::nullopt}, IntegerCase{u"\t12", std::nullopt},
                      IntegerCase{u"1.5", std::nullopt}, IntegerCase{u"true", std::nullopt},
                      IntegerCase{u"12a", std::nullopt}, IntegerCase{u"1 2", std::nullopt},
                      IntegerCase{u"2147483648", std::nullopt},
                      IntegerCase{u"-2147483649", std::nullopt},
                      IntegerCase{u"99999999999999999999", std::nullopt},
                      IntegerCase{u"$100000000", std::nullopt}, IntegerCase{u"0x", std::nullopt},
                      IntegerCase{u"$", std::nullopt}, IntegerCase{u"x", std::nullopt},
                      IntegerCase{u"-", std::nullopt}, IntegerCase{u"+", std::nullopt},
                      IntegerCase{u"+-1", std::nullopt}, IntegerCase{u"--1", std::nullopt},
                      IntegerCase{u"- 1", std::nullopt}, IntegerCase{u"0x1G", std::nullopt},
                      IntegerCase{u"$0x1", std::nullopt}, IntegerCase{u"0x 1", std::nullopt},
                      IntegerCase{u"\uFF11", std::nullopt}));

struct BoolCase {
    std::u16string_view Text;
    // The text reads as the caller's default.
    std::optional<bool> Value; // nullopt: the default
};

class IniBoolTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(IniBoolTest, ReadsNonZeroAsTrue) {
    const BoolCase& c = GetParam();
    TMemIniFile ini = TMemIniFile::FromBytes(u"x.ini", "", TextEncoding::Utf8);
    ini.WriteString(u"S", u"B", c.Text);
    // Any accepted integer other than zero is true and zero is false; rejected text gives the
    // default, so each case is read with both defaults to tell them apart.
    for (bool defaultValue : {false, true})
        EXPECT_EQ(ini.ReadBool(u"S", u"B", defaultValue), c.Value.value_or(defaultValue))
            << "default " << defaultValue;
}

INSTANTIATE_TEST_SUITE_P(Values, IniBoolTest,
                         ::testing::Values(BoolCase{u"1", true}, BoolCase{u"2", true},
                                           BoolCase{u"-1", true}, BoolCase{u"$10", true},
                                           BoolCase{u"0", false}, BoolCase{u"$0", false},
                                           BoolCase{u"yes", std::nullopt},
                                           BoolCase{u"true", std::nullopt},
                                           BoolCase{u"", std::nullopt}));

TEST_F(IniFileTest, AbsentKeyOrSectionGivesTheDefault) {
    TMemIniFile ini = loadUtf8("[S]\r\nk=1\r\n");
    // A missing section and a missing key both give the caller's default.
    EXPECT_EQ(ini.ReadString(u"T", u"k", u"d"), u"d");
    EXPECT_EQ(ini.ReadString(u"S", u"j", u"d"), u"d");
    EXPECT_EQ(ini.ReadInteger(u"T", u"k", -3), -3);
    EXPECT_TRUE(ini.ReadBool(u"S", u"j", true));
    EXPECT_FALSE(ini.ReadBool(u"S", u"j", false));
}

// ---------------------------------------------------------------- encodings

TEST_F(IniFileTest, Utf8DocumentLoadsWithOrWithoutTheMark) {
    for (std::string_view mark : {std::string_view(), kUtf8Mark}) {
        // Both forms decode the same, report UTF-8 and serialize with the mark.
        TMemIniFile ini = loadUtf8(std::string(mark) + "[S\xC3\xA9]\r\nk=\xE2\x82\xAC\r\n");
        EXPECT_EQ(ini.ReadString(u"S\u00E9", u"k", u""), u"\u20AC") << "mark " << mark.size();
        EXPECT_EQ(ini.Encoding(), TextEncoding::Utf8);
        EXPECT_EQ(ini.Serialize(),
                  std::string(kUtf8Mark) + crlfLines({"[S\xC3\xA9]", "k=\xE2\x82\xAC", ""}));
    }
}

TEST_F(IniFileTest, InvalidUtf8FailsTheWholeLoad) {
    const std::u16string expected(kNoMappingMessage);
    // Each string breaks UTF-8 another way: a lone byte above 7F, an overlong two-byte form after
    // the mark, and a sequence cut short at the end of the text.
    for (std::string_view bytes :
         {"[S]\r\nk=caf\xE9\r\n", "\xEF\xBB\xBF[S]\r\nk=\xC0\xAF\r\n", "[S]\r\nk=\xE2\x82"}) {
        EXPECT_EQ(messageOf([&] { loadUtf8(bytes); }), expected);
    }
    Dir.write("bad.ini", "[S]\r\nk=\xE9\r\n");
    // A file with invalid UTF-8 fails in the constructor the same way as bytes do.
    EXPECT_EQ(messageOf([&] { TMemIniFile ini(Dir.file16("bad.ini"), TextEncoding::Utf8); }),
              expected);
}

struct DetectCase {
    const char* Name;
    std::string Bytes;
    TextEncoding Encoding;
};

// Takes the code page and the temporary folder from IniFileTest and adds the parameter.
class IniDetectTest : public IniFileTest, public ::testing::WithParamInterface<DetectCase> {};

TEST_P(IniDetectTest, FindsTheEncodingByTheMarkAndWritesItBack) {
    const DetectCase& c = GetParam();
    Dir.write("x.ini", c.Bytes);
    // No encoding is given, so it must come from the leading bytes, and writing back must
    // reproduce the input exactly, mark included.
    TMemIniFile ini(Dir.file16("x.ini"));
    EXPECT_EQ(ini.Encoding(), c.Encoding);
    EXPECT_EQ(ini.ReadString(u"S", u"k", u""), u"caf\u00E9");
    EXPECT_EQ(ini.Serialize(), c.Bytes);
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(Dir.file("x.ini")), c.Bytes);
}

// The UTF-16 strings contain zero bytes, so their length of 32 is passed explicitly; without a
// mark the text is read as ANSI, where byte E9 gives the expected é in code page 1252.
INSTANTIATE_TEST_SUITE_P(
    Marks, IniDetectTest,
    ::testing::Values(
        DetectCase{"Utf8", "\xEF\xBB\xBF[S]\r\nk=caf\xC3\xA9\r\n\r\n", TextEncoding::Utf8},
        DetectCase{
            "Utf16LE",
            std::string("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0c\0a\0f\0\xE9\0\r\0\n\0\r\0\n\0", 32),
            TextEncoding::Utf16LE},
        DetectCase{
            "Utf16BE",
            std::string("\xFE\xFF\0[\0S\0]\0\r\0\n\0k\0=\0c\0a\0f\0\xE9\0\r\0\n\0\r\0\n", 32),
            TextEncoding::Utf16BE},
        DetectCase{"AnsiWithoutMark", "[S]\r\nk=caf\xE9\r\n\r\n", TextEncoding::Ansi}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(IniFileTest, AnsiWritesUnmappableCharactersAsQuestionMarks) {
    TMemIniFile ini(Dir.file16("x.ini"));
    // A missing file opened without an encoding has none, and serializing then writes ANSI text
    // with no mark.
    EXPECT_EQ(ini.Encoding(), std::nullopt);
    ini.WriteString(u"S", u"k", u"\u00E9\u4E2D!");
    // In code page 1252, é becomes byte E9 and a character the page cannot hold becomes a question
    // mark.
    EXPECT_EQ(ini.Serialize(), crlfLines({"[S]", "k=\xE9?!", ""}));
}

TEST_F(IniFileTest, MissingFileKeepsTheGivenEncoding) {
    EXPECT_EQ(TMemIniFile(Dir.file16("none.ini"), TextEncoding::Utf8).Encoding(),
              TextEncoding::Utf8);
    // An empty file name also leaves the encoding unset.
    EXPECT_EQ(TMemIniFile(u"").Encoding(), std::nullopt);
}

// ---------------------------------------------------------------- failures

TEST_F(IniFileTest, UnreadableFileFailsToOpen) {
    std::string path = Dir.write("x.ini", "[S]\r\nk=v\r\n");
    // NoAccess withholds access to the file while it lives, so the constructor's read must fail
    // with the path and the system's reason.
    test::NoAccess noAccess(path);
    EXPECT_EQ(messageOf([&] { TMemIniFile ini(U16(path), TextEncoding::Utf8); }),
              u"Cannot open file \"" + U16(path) + u"\". " + test::NoAccess::Reason());
}

struct CreateFailure {
    const char* Name;
    const char* File;                    // under the temporary folder
    void (*Prepare)(const TempDir& dir); // makes the file impossible to create
    int Errno;
    unsigned WindowsCode; // 0: Windows has no such cause
};

class IniCreateFailureTest : public IniFileTest,
                             public ::testing::WithParamInterface<CreateFailure> {};

TEST_P(IniCreateFailureTest, FailsAndLeavesTheOldFileAndTheDocumentAsTheyWere) {
    const CreateFailure& c = GetParam();
#ifdef _WIN32
    if (c.WindowsCode == 0)
        GTEST_SKIP() << "a read-only attribute does not keep files out of a folder on Windows";
#endif
    c.Prepare(Dir);
    std::string path = Dir.file(c.File);
    // The old bytes are captured before the attempt, so the test can show that the failed save
    // changed nothing on disk.
    bool existed = PathExists(path);
    std::string before = existed ? ReadBytes(path) : std::string();

    TMemIniFile ini(U16(path), TextEncoding::Utf8);
    ini.WriteString(u"S", u"k", u"new");
    std::string document = ini.Serialize();
    // The message names the path and the reason that reasonOf gives for the case's error codes.
    EXPECT_EQ(messageOf([&] { ini.UpdateFile(); }), u"Cannot create file \"" + U16(path) + u"\". " +
                                                        test::reasonOf(c.Errno, c.WindowsCode));
    EXPECT_EQ(ini.Serialize(), document);
    EXPECT_EQ(PathExists(path), existed);
    if (existed) {
        EXPECT_EQ(ReadBytes(path), before);
    }
    // Nothing half-written stays behind.
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // The folder is missing in the MissingFolder case; otherwise the target file is the only entry
    // allowed, so no partly written file may remain.
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename(), std::filesystem::path(path).filename());
    }
}

// MissingFolder needs no setup, since its folder never exists. ReadOnlyFolder leaves the folder
// with owner read and execute only, so the old file stays readable but nothing can be created
// there. ReadOnlyFile makes the existing file itself read-only.
INSTANTIATE_TEST_SUITE_P(
    Causes, IniCreateFailureTest,
    ::testing::Values(CreateFailure{"MissingFolder", "missing/x.ini", [](const TempDir&) {}, ENOENT,
                                    test::kWinPathNotFound},
                      CreateFailure{"ReadOnlyFolder", "ro/x.ini",
                                    [](const TempDir& dir) {
                                        dir.write("ro/x.ini", "[Old]\r\n");
                                        std::filesystem::permissions(
                                            std::filesystem::path(dir.file16("ro")),
                                            std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_exec);
                                    },
                                    EACCES, 0},
                      CreateFailure{"ReadOnlyFile", "rw/x.ini",
                                    [](const TempDir& dir) {
                                        dir.write("rw/x.ini", "[Old]\r\nk=old\r\n");
                                        test::MakeReadOnly(dir.file("rw/x.ini"));
                                    },
                                    EACCES, test::kWinAccessDenied}),
    [](const auto& info) { return std::string(info.param.Name); });
