/*
 * Tests how a RegistryDocument, a list of keys each holding named, typed values, is written as
 * regedit text and read back. FormatRegistryFile gives UTF-16LE bytes behind an FF FE mark.
 * ParseRegistryFile accepts that form or UTF-8 and returns either a Document or an Error text. The
 * tests round-trip a sample with awkward values, check the exact written syntax, and feed in
 * regedit-style input with comments, continuation lines and removals. They also check that
 * malformed input yields no document, and test the case-insensitive key and value helpers.
 */
#include "platform/RegistryText.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

// Builds string data as it is stored: UTF-16LE units followed by one two-byte NUL terminator, so
// u"ab" gives 61 00 62 00 00 00.
std::string sz(std::u16string_view text) {
    std::string data = Utf16ToUtf16LE(text);
    data.append(2, '\0');
    return data;
}

// Puts the FF FE byte order mark in front of UTF-16LE text without adding a terminator, giving the
// byte form FormatRegistryFile writes.
std::string fileOf(std::u16string_view text) {
    return "\xFF\xFE" + Utf16ToUtf16LE(text);
}

// Values are equal when name, type and raw bytes all match, so the round trip compares data byte
// for byte rather than as text.
bool operator==(const RegistryValue& a, const RegistryValue& b) {
    return a.Name == b.Name && a.Type == b.Type && a.Data == b.Data;
}

// The second key holds cases a quoted string cannot carry exactly: the default value (empty name),
// quotes and backslashes, non-ASCII text, CR LF, inner NULs, data with no terminator or no bytes,
// a two-byte DWORD, a QWORD with its top bit set, a long binary and an unknown type number.
RegistryDocument sampleDocument() {
    RegistryDocument doc;
    doc.Keys.push_back({u"HKEY_CURRENT_USER\\Software\\Empty", {}});
    std::string binary;
    // The byte values wrap as char: i = 37 gives 259, stored as 0x03. Seventy bytes at three
    // characters each ("00,") are too long for one line, so the writer must wrap them.
    for (int i = 0; i < 70; ++i)
        binary += static_cast<char>(i * 7);
    doc.Keys.push_back({u"HKEY_CURRENT_USER\\Software\\Oblenda\\Tarvel Updater",
                        {
                            {u"", kRegSz, sz(u"default")},
                            {u"Path", kRegSz, sz(u"C:\\Temp\\\"quoted\"")},
                            {u"Name \"x\"", kRegSz, sz(u"Grüße ✓")},
                            {u"Empty", kRegSz, sz(u"")},
                            {u"Lines", kRegSz, sz(u"one\r\ntwo")},
                            {u"Inner NUL", kRegSz, std::string("a\0\0b\0\0\0", 8)},
                            {u"No data", kRegSz, ""},
                            {u"Left", kRegDword, std::string("\xF6\xFF\xFF\xFF", 4)},
                            {u"Short", kRegDword, std::string("\x01\x02", 2)},
                            {u"Expand", kRegExpandSz, sz(u"%APPDATA%\\x")},
                            {u"Blob", kRegBinary, binary},
                            {u"Multi", kRegMultiSz, std::string("a\0\0\0\0\0", 6)},
                            {u"Big", kRegQword, std::string("\x01\0\0\0\0\0\0\x80", 8)},
                            {u"Odd type", 0x20000, "xyz"},
                        }});
    return doc;
}

// Every key path and every value's name, type and bytes must come back unchanged and in the same
// order, including values the writer had to express as hex.
TEST(RegistryText, RoundTripKeepsKeysTypesAndBytes) {
    RegistryDocument doc = sampleDocument();
    RegistryParseResult parsed = ParseRegistryFile(FormatRegistryFile(doc));
    ASSERT_TRUE(parsed.Document) << Utf16ToUtf8(parsed.Error);
    ASSERT_EQ(parsed.Document->Keys.size(), doc.Keys.size());
    for (size_t k = 0; k < doc.Keys.size(); ++k) {
        EXPECT_EQ(parsed.Document->Keys[k].Path, doc.Keys[k].Path);
        ASSERT_EQ(parsed.Document->Keys[k].Values.size(), doc.Keys[k].Values.size());
        for (size_t v = 0; v < doc.Keys[k].Values.size(); ++v)
            EXPECT_TRUE(parsed.Document->Keys[k].Values[v] == doc.Keys[k].Values[v])
                << Utf16ToUtf8(doc.Keys[k].Values[v].Name);
    }
}

// Checks the exact text written: the header, a blank line after each key, @ for the default value,
// and backslash escapes for quotes and backslashes in names and data.
TEST(RegistryText, WritesRegeditSyntax) {
    std::string bytes = FormatRegistryFile(sampleDocument());
    ASSERT_TRUE(bytes.starts_with("\xFF\xFE"));
    // Drops the two mark bytes and decodes the rest, so the text can be compared with UTF-8
    // literals.
    std::string text = Utf16ToUtf8(Utf16LEToUtf16(std::string_view(bytes).substr(2)));
    EXPECT_TRUE(text.starts_with("Windows Registry Editor Version 5.00\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Empty]\r\n\r\n"
                                 "[HKEY_CURRENT_USER\\Software\\Oblenda\\Tarvel Updater]\r\n"
                                 "@=\"default\"\r\n"
                                 "\"Path\"=\"C:\\\\Temp\\\\\\\"quoted\\\"\"\r\n"
                                 "\"Name \\\"x\\\"\"=\"Grüße ✓\"\r\n"
                                 "\"Empty\"=\"\"\r\n"))
        << text;
    // Text that a quoted string cannot give back exactly goes as bytes.
    EXPECT_NE(text.find("\"Lines\"=hex(1):6f,00,6e,00,65,00,0d,00,0a,00,"), std::string::npos);
    // A four-byte DWORD is written as eight hex digits of its little-endian value: F6 FF FF FF
    // gives fffffff6.
    EXPECT_NE(text.find("\"Left\"=dword:fffffff6\r\n"), std::string::npos);
    // A DWORD with a byte count other than four cannot use the dword: form, so its raw bytes go
    // out as hex(4).
    EXPECT_NE(text.find("\"Short\"=hex(4):01,02\r\n"), std::string::npos);
    // Expand strings go out as hex(2) bytes; '%' is 25 00 in UTF-16LE.
    EXPECT_NE(text.find("\"Expand\"=hex(2):25,00,41,00,50,00"), std::string::npos);
    EXPECT_NE(text.find("\"Big\"=hex(b):01,00,00,00,00,00,00,80\r\n"), std::string::npos);
    // An unknown type is written as its number in hex, so 0x20000 gives hex(20000).
    EXPECT_NE(text.find("\"Odd type\"=hex(20000):78,79,7a\r\n"), std::string::npos);
    // Long data is broken into continuation lines of regedit's width.
    size_t blob = text.find("\"Blob\"=hex:00,07,");
    ASSERT_NE(blob, std::string::npos);
    // A continuation is a trailing comma and backslash, then CR LF and a two-space indent, found
    // after the Blob line starts.
    EXPECT_NE(text.find(",\\\r\n  ", blob), std::string::npos);
    // Every line, measured without its CR LF, is at most 80 characters long.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
        EXPECT_LE(end - start, 80u);
    // The last key is also followed by a blank line.
    EXPECT_TRUE(text.ends_with("\r\n\r\n"));
    // The first line break in the text is CR LF, not a lone LF.
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n", 0) + 1);
}

// Regedit exports may use LF-only line ends, ';' comment lines and hex continuations. The same
// text given as marked UTF-16LE and as UTF-8 without a mark must parse alike.
TEST(RegistryText, ReadsWhatRegeditExports) {
    std::u16string text = u"Windows Registry Editor Version 5.00\n"
                          u"; a comment\n"
                          u"[HKEY_CURRENT_USER\\Software\\A]\n"
                          u"\"Bin\"=hex:01,02,\\\n"
                          u"  03,04\n"
                          u"\"Gone\"=\"x\"\n"
                          u"\"Gone\"=-\n"
                          u"\"n\"=dword:2A\n"
                          u"[HKEY_CURRENT_USER\\Software\\B]\n"
                          u"[HKEY_CURRENT_USER\\Software\\B\\C]\n"
                          u"[-HKEY_CURRENT_USER\\Software\\B]\n";
    for (const std::string& bytes : {fileOf(text), Utf16ToUtf8(text)}) {
        RegistryParseResult parsed = ParseRegistryFile(bytes);
        ASSERT_TRUE(parsed.Document) << Utf16ToUtf8(parsed.Error);
        // Only key A is left, because removing B also removes B\C.
        ASSERT_EQ(parsed.Document->Keys.size(), 1u);
        const RegistryKeyEntry& key = parsed.Document->Keys[0];
        // "Gone" is set and then removed by =-, so only Bin and n remain.
        ASSERT_EQ(key.Values.size(), 2u);
        EXPECT_EQ(key.Values[0].Type, kRegBinary);
        EXPECT_EQ(key.Values[0].Data, std::string("\x01\x02\x03\x04"));
        // dword:2A is read as hex and stored little-endian as 2A 00 00 00.
        EXPECT_EQ(key.Values[1].Data, std::string("\x2A\0\0\0", 4));
    }
}

// Expected is the output of FormatRegistryText without the header, so it shows the order and
// spelling of keys and values after parsing.
struct LaterLineCase {
    const char* What;
    std::u16string_view Lines;    // after the header
    std::u16string_view Expected; // the document written again, after the header
};

// Later lines change what earlier ones made: the same key or value again, in
// any letter case, and removals of keys with the keys below them.
TEST(RegistryText, LaterLinesChangeWhatEarlierOnesMade) {
    // In the removal case, [-a\b] removes A\B and A\B\C but not A\BC, whose name only begins with
    // the same text, and it leaves A in place.
    const LaterLineCase cases[] = {
        {"a key again gathers its values in the first place",
         u"[K\\A]\r\n\"x\"=dword:1\r\n[K\\B]\r\n[k\\a]\r\n\"y\"=dword:2\r\n",
         u"[K\\A]\r\n\"x\"=dword:00000001\r\n\"y\"=dword:00000002\r\n\r\n[K\\B]\r\n\r\n"},
        {"a value again keeps its first spelling and place",
         u"[K]\r\n\"Name\"=\"a\"\r\n\"n\"=dword:1\r\n\"NAME\"=\"b\"\r\n",
         u"[K]\r\n\"Name\"=\"b\"\r\n\"n\"=dword:00000001\r\n\r\n"},
        {"same value name in two keys", u"[A]\r\n\"v\"=dword:1\r\n[B]\r\n\"V\"=dword:2\r\n",
         u"[A]\r\n\"v\"=dword:00000001\r\n\r\n[B]\r\n\"V\"=dword:00000002\r\n\r\n"},
        {"a removed value set again comes last",
         u"[K]\r\n\"a\"=dword:1\r\n\"b\"=dword:2\r\n\"A\"=-\r\n\"a\"=dword:3\r\n",
         u"[K]\r\n\"b\"=dword:00000002\r\n\"a\"=dword:00000003\r\n\r\n"},
        {"removing a missing value", u"[K]\r\n\"a\"=-\r\n", u"[K]\r\n\r\n"},
        {"removal takes the keys below, not a longer name",
         u"[A\\B\\C]\r\n[A\\B]\r\n[A\\BC]\r\n[A]\r\n[-a\\b]\r\n", u"[A\\BC]\r\n\r\n[A]\r\n\r\n"},
        {"removal of a key listed only through a key below it", u"[A\\B\\C]\r\n[X]\r\n[-A]\r\n",
         u"[X]\r\n\r\n"},
        {"a key below one removed earlier stays", u"[A]\r\n[-A]\r\n[A\\B]\r\n[-A\\B\\C]\r\n",
         u"[A\\B]\r\n\r\n"},
        {"a removed key listed again comes last without its old values",
         u"[A]\r\n\"x\"=dword:1\r\n[B]\r\n[-A]\r\n[a]\r\n\"y\"=dword:2\r\n",
         u"[B]\r\n\r\n[a]\r\n\"y\"=dword:00000002\r\n\r\n"},
        {"removed twice, then its former child again", u"[A\\B]\r\n[-A]\r\n[-A]\r\n[A\\B]\r\n",
         u"[A\\B]\r\n\r\n"},
    };
    // The header ends in a blank line, as FormatRegistryText writes it, so each Expected text can
    // follow the same header.
    const std::u16string header = u"Windows Registry Editor Version 5.00\r\n\r\n";
    for (const LaterLineCase& c : cases) {
        SCOPED_TRACE(c.What);
        RegistryParseResult parsed = ParseRegistryFile(fileOf(header + std::u16string(c.Lines)));
        ASSERT_TRUE(parsed.Document) << Utf16ToUtf8(parsed.Error);
        // Compared as UTF-8 so that a failure prints readable text.
        EXPECT_EQ(Utf16ToUtf8(FormatRegistryText(*parsed.Document)),
                  Utf16ToUtf8(header + std::u16string(c.Expected)));
    }
    // A value line that comes after a key removal has no current key, so the whole parse fails.
    EXPECT_FALSE(ParseRegistryFile(fileOf(header + u"[A]\r\n[-A]\r\n\"x\"=dword:1\r\n")).Document)
        << "after a removal there is no key for values";
}

// Each case must give no document and a non-empty error: an old header, an unclosed bracket, a
// value before any key, an unknown escape, an unclosed quote, nine hex digits for a dword, a bad
// hex digit, a continuation at the end of the file, an unknown type word, and an empty path part.
TEST(RegistryText, RefusesWhatItCannotUnderstand) {
    const char16_t* cases[] = {
        u"REGEDIT4\r\n",
        u"Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\A\r\n",
        u"Windows Registry Editor Version 5.00\r\n\"x\"=\"y\"\r\n",
        u"Windows Registry Editor Version 5.00\r\n[A]\r\n\"x\"=\"a\\qb\"\r\n",
        u"Windows Registry Editor Version 5.00\r\n[A]\r\n\"x\"=\"open\r\n",
        u"Windows Registry Editor Version 5.00\r\n[A]\r\n\"x\"=dword:123456789\r\n",
        u"Windows Registry Editor Version 5.00\r\n[A]\r\n\"x\"=hex:01,2g\r\n",
        u"Windows Registry Editor Version 5.00\r\n[A]\r\n\"x\"=hex:01,\\\r\n",
        u"Windows Registry Editor Version 5.00\r\n[A]\r\n\"x\"=word:1\r\n",
        u"Windows Registry Editor Version 5.00\r\n[A\\\\B]\r\n",
    };
    for (const char16_t* text : cases) {
        RegistryParseResult parsed = ParseRegistryFile(fileOf(text));
        EXPECT_FALSE(parsed.Document) << Utf16ToUtf8(text);
        EXPECT_FALSE(parsed.Error.empty());
    }
    // FF FE followed by a single byte leaves half a UTF-16 unit.
    EXPECT_FALSE(ParseRegistryFile("\xFF\xFE\x41").Document);
    // C3 starts a two-byte UTF-8 sequence, but 28 is not a continuation byte.
    EXPECT_FALSE(ParseRegistryFile("\xC3\x28").Document);
    // Empty input is not an error: it gives a document.
    EXPECT_TRUE(ParseRegistryFile("").Document);
}

// EnsureRegistryKey also lists every ancestor as a key of its own, so a four-part path makes four
// keys, root first. Setting a value whose name differs only in case replaces the data but keeps
// the first spelling of the name.
TEST(RegistryText, KeysAndValuesIgnoreCase) {
    RegistryDocument doc;
    RegistryKeyEntry& key = EnsureRegistryKey(doc, u"HKEY_CURRENT_USER\\Software\\Oblenda\\T");
    SetRegistryValue(key, {u"Name", kRegSz, sz(u"a")});
    SetRegistryValue(key, {u"NAME", kRegSz, sz(u"b")});
    ASSERT_EQ(doc.Keys.size(), 4u);
    EXPECT_EQ(doc.Keys[0].Path, u"HKEY_CURRENT_USER");
    EXPECT_EQ(doc.Keys[2].Path, u"HKEY_CURRENT_USER\\Software\\Oblenda");
    const RegistryKeyEntry* found =
        FindRegistryKey(doc, u"hkey_current_user\\software\\oblenda\\t");
    ASSERT_NE(found, nullptr);
    ASSERT_EQ(found->Values.size(), 1u);
    EXPECT_EQ(found->Values[0].Name, u"Name");
    EXPECT_EQ(found->Values[0].Data, sz(u"b"));

    // A key that appears only as the parent of a listed key still exists, matched ignoring case. A
    // trailing backslash, or a longer name with the same beginning, does not match.
    RegistryDocument implicit;
    implicit.Keys.push_back({u"HKEY_CURRENT_USER\\A\\B", {}});
    EXPECT_TRUE(RegistryKeyExists(implicit, u"HKEY_CURRENT_USER\\a"));
    EXPECT_FALSE(RegistryKeyExists(implicit, u"HKEY_CURRENT_USER\\A\\"));
    EXPECT_FALSE(RegistryKeyExists(implicit, u"HKEY_CURRENT_USER\\AB"));
}

} // namespace
} // namespace tarvel
