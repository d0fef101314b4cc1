// The nearest valid word for a slip of the keyboard, and nothing for a word
// that only looks a little like one.
#include "cli/Suggestions.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvel::test {
namespace {

TEST(Suggestions, TheNearestWordOrNone) {
    const std::vector<std::string> words{"list",   "show",        "new",         "set",
                                         "check",  "updater-ini", "update-txt",  "--tool-folder",
                                         "--json", "NewVersion",  "DownloadLink"};
    const struct {
        const char* Typed;
        std::optional<std::string> Meant;
    } cases[] = {
        {"sett", "set"},
        {"chek", "check"},
        {"Show", "show"},
        {"updater_ini", "updater-ini"},
        {"update-tx", "update-txt"},
        {"--jsn", "--json"},
        {"NewVersoin", "NewVersion"},
        {"downloadlnik", "DownloadLink"},
        {"--tool", "--tool-folder"},
        {"publish", std::nullopt},
        {"x", std::nullopt},
        {"--verbose", std::nullopt},
        {"update", std::nullopt}, // the beginning of two words
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        EXPECT_EQ(cli::Nearest(c.Typed, words), c.Meant);
    }
    EXPECT_EQ(cli::DidYouMean("sett", words), "; did you mean \"set\"?");
    EXPECT_EQ(cli::DidYouMean("publish", words), "");
}

} // namespace
} // namespace tarvel::test
