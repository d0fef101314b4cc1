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

// Versions as the updater's sections and the checks compare them: numbers
// by component, trailing zeros aside; anything else as text, without
// regard to case.
TEST(PublishChecks, SameVersionComparesNumbersByComponent) {
    struct Case {
        const char16_t* A;
        const char16_t* B;
        bool Same;
    };
    const Case cases[] = {
        {u"1.4", u"1.4.0.0", true}, {u"5.3", u"5.3.0", true}, {u" 2.0 ", u"2", true},
        {u"0", u"0.0", true},       {u"2", u"2.0.1", false},  {u"1.10", u"1.1", false},
        {u"1.02", u"1.2", true},    {u"1.2a", u"1.2A", true}, {u"1.2a", u"1.2", false},
        {u"1..2", u"1.0.2", false}, {u".1", u"0.1", false},   {u"1.2.", u"1.2", false},
        {u"Beta", u"BETA", true},   {u"", u"0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameVersion(c.A, c.B), c.Same) << Utf16ToUtf8(c.A) << " / " << Utf16ToUtf8(c.B);
        EXPECT_EQ(SameVersion(c.B, c.A), c.Same) << "either way round";
    }
}

} // namespace
} // namespace tarvel
