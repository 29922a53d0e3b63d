// The test programs' main: GoogleTest's, run under the locale the run names (TestLocale.h).
#include "TestLocale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!lessontest::TakeTestLocale()) {
        return 1;
    }
    return RUN_ALL_TESTS();
}
