// Test entry on Windows: the tests run as the prefix's one user, who owns
// every file they make.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
