// The Windows edit control's displayed lines, which tarvel.exe breaks
// update.txt's What's New text with, and the font it needs.
#include "platform/EditBox.h"

#include "support/Skip.h"

#include <gtest/gtest.h>

#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace tarvel {
namespace {

#ifdef _WIN32
using Lines = std::vector<std::u16string>;

EditBoxLook boxLook() {
    EditBoxLook look;
    look.Width = 308;
    look.Height = 188;
    look.FontFamily = u"Tahoma";
    look.FontPixels = 11;
    look.VerticalScrollBar = true;
    return look;
}

// Asked for a family it lacks, the system gives another font; that is told.
TEST(EditBox, TellsAFontTheSystemLacks) {
    EXPECT_TRUE(SystemHasFont(u"Tahoma"));
    EXPECT_TRUE(SystemHasFont(u"tahoma")) << "families compare without regard to case";
    EXPECT_FALSE(SystemHasFont(u"No Such Family Of Fonts"));
}

TEST(EditBox, BreaksAParagraphAtTheBoxsWidthAndKeepsEveryUnit) {
    const std::u16string paragraph =
        u"A paragraph long enough that the box breaks it into two lines or more at its width";
    std::optional<Lines> lines = EditBoxLines(paragraph, boxLook());
    ASSERT_TRUE(lines);
    ASSERT_GT(lines->size(), 1u);
    EXPECT_EQ(std::accumulate(lines->begin(), lines->end(), std::u16string()), paragraph);

    // A NUL ends the control's text: it is laid out as another character,
    // and nothing after it is lost.
    const std::u16string withNul = std::u16string(u"before") + u'\0' + u"after\r\nnext";
    lines = EditBoxLines(withNul, boxLook());
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (Lines{std::u16string(u"before") + u'\0' + u"after", u"next"}));
}

TEST(EditBox, EveryLineBreakStartsALineAndAnEmptyLastOneIsNotCounted) {
    const struct {
        std::u16string Text;
        Lines Expected;
    } cases[] = {
        {u"a\r\nb\rc\nd", {u"a", u"b", u"c", u"d"}},
        {u"a\r\n\r\nb", {u"a", u"", u"b"}},
        {u"a\r\n", {u"a"}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        std::optional<Lines> lines = EditBoxLines(c.Text, boxLook());
        ASSERT_TRUE(lines);
        EXPECT_EQ(*lines, c.Expected);
    }
}
#else
TEST(EditBox, TellsAFontTheSystemLacks) {
    GTEST_SKIP() << "the Linux build lays the box's text out with Qt";
}
#endif

} // namespace
} // namespace tarvel
