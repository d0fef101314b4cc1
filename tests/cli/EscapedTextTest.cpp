// Values from files shown on one line: what could end the line is escaped,
// everything else stays as it was.
#include "cli/EscapedText.h"

#include <gtest/gtest.h>

namespace tarvel::test {
namespace {

TEST(EscapedText, ControlCharactersAreEscapedAndNothingElse) {
    const struct {
        const char* Name;
        std::string Text, Shown;
    } cases[] = {
        {"plain", "2.1 \"x\" C:\\Apps", "2.1 \"x\" C:\\Apps"},
        {"CR LF", "2.1\r\nDownloadLink=x", "2.1\\r\\nDownloadLink=x"},
        {"tab, NUL, ESC, DEL", std::string("a\tb\0c\x1B\x7F", 7), "a\\tb\\x00c\\x1B\\x7F"},
        {"NEL and the C1 range", "a\xC2\x85z\xC2\x9F", "a\\u0085z\\u009F"},
        {"line and paragraph separators",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         "a\\u2028b\\u2029"},
        {"other UTF-8 stays", "Caf\xC3\xA9 \xC2\xA0 \xE2\x80\xA6",
         "Caf\xC3\xA9 \xC2\xA0 \xE2\x80\xA6"},
        {"bytes that are not UTF-8 stay", "\xFF\xC2", "\xFF\xC2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(cli::EscapeControlCharacters(c.Text), c.Shown);
    }
}

} // namespace
} // namespace tarvel::test
