#include "Application.h"
#include "Fonts.h"
#include "TestLocale.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The window tests run without a display unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The readouts are checked with a decimal comma: run under a Swedish locale, which Qt
    // knows without the C library having it installed; a run under a class's regional
    // settings (tests/LocaleRuns.cmake) takes them from the environment, as on a desktop.
    const bool localeRun = qEnvironmentVariableIsSet("TYNGDLEK_TEST_DECIMAL_POINT");
    if (!localeRun) {
        qputenv("LC_ALL", "sv_SE.UTF-8");
    }
    TApplication app(argc, argv);
    if (!lessontest::TakeTestLocale()) {
        return 1;
    }
    RegisterWindowFonts();
    return RUN_ALL_TESTS();
}
