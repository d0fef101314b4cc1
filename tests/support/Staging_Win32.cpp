#include "support/Staging.h"

namespace tarvel::test {

// The tests run as the user who built them, who reaches every path.
std::string Staged(std::string_view path) {
    return std::string(path);
}

std::string TestDataDir() {
    return TARVEL_TEST_DATA_DIR;
}

} // namespace tarvel::test
