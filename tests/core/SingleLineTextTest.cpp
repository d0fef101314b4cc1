// The one-line rule of the settings, and the INI document's own last line
// of defence against a value that would end its line.
#include "core/SingleLineText.h"

#include "core/IniFiles.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

// Only CR and LF count as line breaks. UpToLineBreak keeps everything before the first of them, so
// "2.1\r\nDownloadLink=x" keeps "2.1" and "\r\n" alone keeps the empty text; a tab, U+2028 and the
// empty text pass through unchanged.
TEST(SingleLineText, LineBreaksAreCrAndLf) {
    struct Case {
        std::u16string_view Text;
        bool Holds;
        std::u16string_view Kept;
    };
    const Case cases[] = {
        {u"2.1", false, u"2.1"},
        {u"2.1\r\nDownloadLink=x", true, u"2.1"},
        {u"a\nb", true, u"a"},
        {u"a\rb", true, u"a"},
        {u"\r\n", true, u""},
        {u"tab\tand\u2028line separator", false, u"tab\tand\u2028line separator"},
        {u"", false, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoldsLineBreak(c.Text), c.Holds);
        EXPECT_EQ(UpToLineBreak(c.Text), c.Kept);
    }
}

// FindControlCharacter returns the index of the first unit below U+0020 other than a tab, or
// nullopt. ControlCharacterName spells CR and LF by name and any other such unit as U+ followed by
// four hex digits.
TEST(SingleLineText, ControlCharactersAreFoundAndNamed) {
    EXPECT_EQ(FindControlCharacter(u"1.0\ttab"), std::nullopt) << "a tab is allowed";
    EXPECT_EQ(FindControlCharacter(u"2.1\r\nx"), 3u);
    // The length 3 is given so the NUL at index 1 stays in the string; it is found like any other
    // control unit.
    EXPECT_EQ(FindControlCharacter(std::u16string(u"a\0b", 3)), 1u);
    EXPECT_EQ(FindControlCharacter(u"\x1B[31m"), 0u);
    EXPECT_EQ(FindControlCharacter(u"\u007F\u0085"), std::nullopt) << "only below U+0020";
    EXPECT_EQ(ControlCharacterName(u'\r'), u"CR");
    EXPECT_EQ(ControlCharacterName(u'\n'), u"LF");
    EXPECT_EQ(ControlCharacterName(u'\x1B'), u"U+001B");
    EXPECT_EQ(ControlCharacterName(u'\0'), u"U+0000");
}

TEST(SingleLineText, EveryTextFieldButTheWhatsNewTextIsOneLine) {
    // A field must appear in SingleLineFields exactly when MemberOf points it at a u16string
    // member and it is not Changes; only listed fields have a non-empty name.
    for (SettingField field : AllSettingFields()) {
        const bool text =
            std::holds_alternative<std::u16string TProductSettings::*>(MemberOf(field));
        const bool listed = std::find(SingleLineFields().begin(), SingleLineFields().end(),
                                      field) != SingleLineFields().end();
        EXPECT_EQ(listed, text && field != SettingField::Changes) << static_cast<int>(field);
        EXPECT_EQ(SingleLineFieldName(field).empty(), !listed);
    }
    TProductSettings s;
    s.Changes = u"[1.0]\r\nFirst";
    // Changes is not listed, so its line break goes unnoticed and nothing is found.
    EXPECT_EQ(FieldWithLineBreak(s, SingleLineFields()), std::nullopt);
    s.URLParameters = u"&a\n";
    s.AppEdition = u"Home\r\nUpdateURL=x";
    EXPECT_EQ(FieldWithLineBreak(s, SingleLineFields()), SettingField::AppEdition)
        << "the first in declaration order";
    // The refusal names the field and the file as given, quotes included, and states that nothing
    // was written.
    EXPECT_EQ(LineBreakRefusal(SettingField::AppEdition, u"\"Updater.ini\""),
              u"AppEdition holds a line break, which would turn into keys of its own in "
              u"\"Updater.ini\". Nothing was written; remove the line break first.");
}

// A CR or LF in the section, the key or the value makes WriteString throw, and the serialized
// document stays equal to the one before, so a refused write leaves no partial key.
TEST(SingleLineText, TheIniDocumentRefusesALineBreakAnywhereInALine) {
    TMemIniFile ini(u"", TextEncoding::Utf8);
    ini.WriteString(u"Update", u"Version", u"1.0");
    const std::string before = ini.Serialize();
    EXPECT_THROW(ini.WriteString(u"Update", u"Version", u"2.1\r\nURL=x"), Exception);
    EXPECT_THROW(ini.WriteString(u"Update", u"Key\n", u"v"), Exception);
    EXPECT_THROW(ini.WriteString(u"Up\rdate", u"Key", u"v"), Exception);
    EXPECT_EQ(ini.Serialize(), before) << "nothing of a refused write is kept";
    try {
        ini.WriteString(u"General", u"AppEdition", u"Home\r\n[Junk]");
    } catch (const Exception& e) {
        // The message quotes the key and names its section in brackets.
        EXPECT_NE(e.message().find(u"\"AppEdition\" in [General] holds a line break"),
                  std::u16string::npos);
    }
}

} // namespace
} // namespace tarvel
