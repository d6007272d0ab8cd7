// The main of the unit test programs: GoogleTest with the clean-state listener.

#include <gtest/gtest.h>

#include "tests/support/CleanState.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Appended after the result printer, so its end-of-test check runs before the result is printed.
    ::testing::UnitTest::GetInstance()->listeners().Append(new nestora::test::CleanStateListener);
    return RUN_ALL_TESTS();
}
