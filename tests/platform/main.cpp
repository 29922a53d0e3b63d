#include "Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this program without the tests' environment: offscreen then too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The colour tests read the application palette; the error report tests need the
    // program's own application object.
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
