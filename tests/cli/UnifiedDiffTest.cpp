// The --diff output against GNU diff's own unified format, on texts whose
// changes meet, lie apart, start or end the file.
#include "cli/UnifiedDiff.h"

#include "support/RunProgram.h"
#include "support/Skip.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace tarvel::test {
namespace {

// Name labels any failure through SCOPED_TRACE; Old and New are written byte for byte to the two
// files that GNU diff reads.
struct DiffCase {
    const char* Name;
    std::string Old, New;
};

TEST(UnifiedDiff, ReadsAsGnuDiffWrites) {
    TARVEL_SKIP_ON_WINDOWS("the output is compared with GNU diff's, a Linux program; the same "
                           "code makes it on both systems");
    const DiffCase cases[] = {
        {"one change", "a\nb\nc\n", "a\nB\nc\n"},
        {"apart", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n", "a\nB\nc\nd\ne\nf\ng\nh\ni\nJ\nk\n"},
        {"close enough to join", "1\n2\n3\n4\n5\n6\n7\n8\n", "1\nX\n3\n4\n5\n6\nY\n8\n"},
        {"first and last", "a\nb\nc\nd\ne\nf\ng\nh\ni\n", "A\nb\nc\nd\ne\nf\ng\nh\nI\n"},
        {"everything new", "", "x\ny\n"},
        {"everything gone", "x\ny\n", ""},
        {"insert in the middle", "a\nb\nc\nd\n", "a\nb\nnew\nc\nd\n"},
        {"CR LF lines", "k=1\r\nv=2\r\n", "k=1\r\nv=3\r\n"},
    };
    TempDir dir;
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.Name);
        dir.write("old", c.Old);
        dir.write("new", c.New);
        // Both --label flags make GNU diff print "old" and "new" in its header in place of paths
        // and times, so its text can equal what UnifiedDiff is given.
        const ProgramRun gnu =
            RunProgram("/usr/bin/diff", {"-u", "--label", "old", "--label", "new", dir.file("old"),
                                         dir.file("new")});
        // GNU diff exits with 1 when the files differ, so any other status means the run itself
        // failed and its error text is shown.
        ASSERT_EQ(gnu.Status, 1) << gnu.Err;
        EXPECT_EQ(cli::UnifiedDiff(c.Old, c.New, "old", "new"), gnu.Out);
    }
    // Equal inputs are checked outside the table: GNU diff prints nothing and exits with 0 for
    // them, and UnifiedDiff must return an empty string.
    EXPECT_EQ(cli::UnifiedDiff("same\n", "same\n", "old", "new"), "");
}

} // namespace
} // namespace tarvel::test
