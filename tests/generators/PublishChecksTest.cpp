// The pre-publish checks as a library: settings in, findings out.
#include "generators/PublishChecks.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvel {
namespace {

// A single-line value holding a line break cannot come from a project file
// (its reader ends the value there), but settings from anywhere else are
// checked all the same.
TEST(PublishChecks, ALineBreakInASingleLineValueIsAnError) {
    PublishCheckInput input;
    input.Settings.Name = u"Demo";
    input.Settings.NewVersion = u"2.1\r\nDownloadLink=https://attacker.test/x.exe";
    input.Settings.URLParameters = u"&a\n";
    input.Settings.Changes = u"[2.1]\r\nok";
    std::vector<std::string> found;
    for (const Finding& f : RunPublishChecks(input))
        if (f.Id == "line-break") {
            EXPECT_EQ(f.Level, FindingLevel::Error);
            found.push_back(Utf16ToUtf8(f.Field));
        }
    EXPECT_EQ(found, (std::vector<std::string>{"NewVersion", "URLParameters"}));
}

} // namespace
} // namespace tarvel
