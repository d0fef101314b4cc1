/*
 * Linux forms of the permission helpers: access is taken away through mode bits, and hidden means
 * a leading dot in the last path component.
 */
#include "support/Permissions.h"

#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace tarvel::test {

NoAccess::NoAccess(const std::string& path) {
    EXPECT_EQ(::chmod(path.c_str(), 0), 0) << path;
}

NoAccess::~NoAccess() = default;

std::u16string NoAccess::Reason() {
    return SystemErrorMessage(EACCES);
}

void MakeReadOnly(const std::string& path) {
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
    // Clears only the write bits, e.g. 0644 becomes 0444.
    EXPECT_EQ(::chmod(path.c_str(), st.st_mode & ~mode_t{0222}), 0) << path;
}

void MarkHidden(const std::string&) {}

bool IsMarkedHidden(const std::string& path) {
    const size_t slash = path.rfind('/');
    return path.compare(slash == std::string::npos ? 0 : slash + 1, 1, ".") == 0;
}

} // namespace tarvel::test
