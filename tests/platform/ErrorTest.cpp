// The one error value: what failed, and the system's reason where there is
// one, joined only into the text shown.
#include "platform/Error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tarvel {
namespace {

TEST(Error, TheTextShownJoinsTheMessageAndTheSystemsReason) {
    const SystemError denied = SystemError::FromErrno(EACCES);
    const Exception withReason(Error{u"Cannot create file \"/p/x.ini\".", denied});
    EXPECT_EQ(withReason.message(), u"Cannot create file \"/p/x.ini\". " + denied.Message);
    ASSERT_TRUE(withReason.error().Reason);
    EXPECT_EQ(withReason.error().Reason->Errno, EACCES);
    EXPECT_EQ(withReason.error().Message, u"Cannot create file \"/p/x.ini\".");

    const Exception plain(u"Cannot delete file \"/p/x.txt\"");
    EXPECT_EQ(plain.message(), u"Cannot delete file \"/p/x.txt\"");
    EXPECT_FALSE(plain.error().Reason);
    EXPECT_STREQ(plain.what(), "Cannot delete file \"/p/x.txt\"");
}

} // namespace
} // namespace tarvel
