// The tests give up root for an unprivileged user, who may not be able to
// enter the folders the repository and the build lie in (a clone in
// /root). Before giving up root, the test main copies what the tests read or
// start from there into a folder of that user's; the tests reach those files
// through Staged(). On Windows the tests run as the user who built them and
// nothing is staged: Staged() gives every path back as it is.
#pragma once

#include <string>
#include <string_view>

#ifndef _WIN32
#include <sys/types.h>
#endif

namespace tarvel::test {

#ifndef _WIN32
// Copies the test data and the programs the tests start into a fresh
// folder owned by `uid`:`gid`, removed when the tests end. Called as root,
// before the user changes. Returns an error text, empty on success.
std::string StageFor(uid_t uid, gid_t gid);
#endif

// Where the tests find `path` (the test data folder or a program of the
// build): its staged copy when there is one, else `path` itself.
std::string Staged(std::string_view path);

// The folder of the test data (tests/data), staged.
std::string TestDataDir();

} // namespace tarvel::test
