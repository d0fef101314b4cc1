// A release's notes put on top of the What's New history: sections replaced
// by version as the updater finds them, everything else kept as it was.
#include "generators/WhatsNewHistory.h"

#include "platform/Unicode.h"

#include <gtest/gtest.h>

namespace tarvel {
namespace {

struct HistoryCase {
    const char* Name;
    std::u16string History, Notes, Merged;
};

TEST(WhatsNewHistory, NotesGoOnTopAndReplaceTheirVersions) {
    // Each case is traced the same way. "[1.1]\r\nFaster\r\n" goes on top, and its trailing line
    // break gives way to one blank line before "[1.0]". In the bracket-line case, "[beta" has no
    // closing bracket, yet it ends the replaced [1.0] section: only "A" is dropped, and
    // "[beta\r\nlost" follows the new notes. In the several-sections case, the blank lines around
    // the notes are dropped, 2.0 and 1.0 are replaced, and only 0.1 is kept from the history.
    const HistoryCase cases[] = {
        {"a new version on top", u"[1.0]\r\nFirst release", u"[1.1]\r\nFaster\r\n",
         u"[1.1]\r\nFaster\r\n\r\n[1.0]\r\nFirst release"},
        {"the same version again replaces it", u"[1.1]\r\nOld notes\r\n\r\n[1.0]\r\nFirst release",
         u"[1.1]\r\nNew notes", u"[1.1]\r\nNew notes\r\n\r\n[1.0]\r\nFirst release"},
        {"matched as the updater matches names: trimmed, any case",
         u"[1.0]\r\nA\r\n\r\n[V2]\r\nB\r\n\r\n[0.9]\r\nC", u"[ v2 ]\r\nNew",
         u"[ v2 ]\r\nNew\r\n\r\n[1.0]\r\nA\r\n\r\n[0.9]\r\nC"},
        {"a version that only looks the same stays", u"[1.1.0]\r\nA", u"[1.1]\r\nB",
         u"[1.1]\r\nB\r\n\r\n[1.1.0]\r\nA"},
        {"several sections, in their order, the whole changelog again",
         u"[2.0]\r\nold 2\r\n\r\n[1.0]\r\nold 1\r\n\r\n[0.1]\r\nbeta",
         u"\r\n  \r\n[3.0]\r\nthree\r\n\r\n[2.0]\r\ntwo\r\n\r\n[1.0]\r\none\r\n\r\n\r\n",
         u"[3.0]\r\nthree\r\n\r\n[2.0]\r\ntwo\r\n\r\n[1.0]\r\none\r\n\r\n[0.1]\r\nbeta"},
        {"an empty history", u"", u"[1.0]\r\nFirst", u"[1.0]\r\nFirst"},
        {"text before the history's first header stays first", u"Notes:\r\n\r\n[1.0]\r\nA",
         u"[1.1]\r\nB", u"Notes:\r\n\r\n[1.1]\r\nB\r\n\r\n[1.0]\r\nA"},
        {"a bracket line that is no header stays with its text", u"[1.0]\r\nA\r\n[beta\r\nlost",
         u"[1.0]\r\nB", u"[1.0]\r\nB\r\n\r\n[beta\r\nlost"},
        {"the history's last line break stays", u"[1.0]\r\nA\r\n", u"[1.1]\r\nB",
         u"[1.1]\r\nB\r\n\r\n[1.0]\r\nA\r\n"},
        {"blank lines and spacing inside the notes stay", u"",
         u"[1.1]\r\n  indented = kept\r\n\r\nafter a gap",
         u"[1.1]\r\n  indented = kept\r\n\r\nafter a gap"},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // PutNotesOnTop returns the merged Text together with Refused, which stays empty whenever
        // the notes are accepted.
        const NotesOnTop merged = PutNotesOnTop(c.History, c.Notes);
        EXPECT_FALSE(merged.Refused.has_value());
        EXPECT_EQ(Utf16ToUtf8(merged.Text), Utf16ToUtf8(c.Merged));
    }
}

TEST(WhatsNewHistory, NotesMustStartWithAVersionHeader) {
    EXPECT_EQ(PutNotesOnTop(u"[1.0]\r\nA", u"\r\nChanges:\r\n[1.1]\r\nB").Refused, 2u);
    EXPECT_EQ(PutNotesOnTop(u"[1.0]\r\nA", u"[1.1\r\nB").Refused, 1u) << "no closing bracket";
    EXPECT_EQ(PutNotesOnTop(u"[1.0]\r\nA", u"").Refused, 0u) << "no section at all";
    EXPECT_EQ(PutNotesOnTop(u"[1.0]\r\nA", u" \r\n\t\r\n").Refused, 0u);
}

} // namespace
} // namespace tarvel
