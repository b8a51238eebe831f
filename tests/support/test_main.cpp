// The main() of every test program: GoogleTest's, with each test made hermetic.
#include <gtest/gtest.h>

#include "tests/support/hermetic_environment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tarvik::testing::MakeEachTestHermetic();
    return RUN_ALL_TESTS();
}
