/*
 * Both classes set XDG_CONFIG_HOME to the given folder when built and put the earlier value back
 * when destroyed. A variable that was unset is remembered as an empty optional.
 */
#include "support/UserFolders.h"

#include <cstdlib>

namespace tarvel::test {

namespace {

std::optional<std::string> swapConfigHome(const std::optional<std::string>& value) {
    std::optional<std::string> old;
    if (const char* current = std::getenv("XDG_CONFIG_HOME"))
        old = current;
    // An empty optional unsets the variable again, so restoring a variable that was never set
    // leaves it absent rather than empty.
    if (value)
        ::setenv("XDG_CONFIG_HOME", value->c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    return old;
}

} // namespace

ScopedRoamingFolder::ScopedRoamingFolder(const std::string& folder) : Old(swapConfigHome(folder)) {}

ScopedRoamingFolder::~ScopedRoamingFolder() {
    swapConfigHome(Old);
}

ScopedRegistry::ScopedRegistry(const std::string& home) : Old(swapConfigHome(home)) {}

ScopedRegistry::~ScopedRegistry() {
    swapConfigHome(Old);
}

} // namespace tarvel::test
