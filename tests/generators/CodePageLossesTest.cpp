// What update.txt would write as '?' in the ANSI code page, field by field.
#include "generators/CodePageLosses.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

TEST(CodePageLosses, EachFieldThatReachesUpdateTxtIsLookedAt) {
    const std::vector<CodePageLoss> losses = UpdateTxtCodePageLosses(
        u"2.0\u2011beta", u"https://\u0440\u0444.test/setup.exe",
        u"[2.0]\r\nCaf\u00E9 \u20AC ok\r\n\u4E2D\u6587 \u4E2D\r\n\U0001F600?", 1252);
    ASSERT_EQ(losses.size(), 3u);
    EXPECT_EQ(losses[0].Field, SettingField::NewVersion);
    EXPECT_EQ(losses[0].Characters, u"\u2011");
    EXPECT_EQ(losses[1].Field, SettingField::DownloadLink);
    EXPECT_EQ(losses[1].Characters, u"\u0440\u0444");
    EXPECT_EQ(losses[2].Field, SettingField::Changes);
    EXPECT_EQ(losses[2].Lines, (std::vector<size_t>{3, 4}));
    EXPECT_EQ(losses[2].Characters, u"\u4E2D\u6587\U0001F600") << "each once, pairs whole";
}

TEST(CodePageLosses, APageThatHoldsTheTextLosesNothing) {
    // A page that holds every character reports nothing, and 65001 holds them all. Unrepresentable
    // lists each lost character once, so the doubled first character of the last call appears a
    // single time.
    EXPECT_TRUE(
        UpdateTxtCodePageLosses(u"2.0", u"https://x.test/\u0444", u"\u041A\u0430\u0444\u0435", 1251)
            .empty());
    EXPECT_TRUE(UpdateTxtCodePageLosses(u"2.0", u"x", u"\u4E2D\u6587", 936).empty());
    EXPECT_TRUE(UpdateTxtCodePageLosses(u"\u4E2D", u"\U0001F600", u"\u0444", 65001).empty());
    EXPECT_EQ(Unrepresentable(u"Caf\u00E9?", 1252), u"") << "a question mark is kept as it is";
    EXPECT_EQ(Unrepresentable(u"\u00E9\u00E9\u0444", 1251), u"\u00E9");
}

} // namespace
} // namespace tarvel
