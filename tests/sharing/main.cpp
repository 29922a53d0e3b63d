#include "Application.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

// The share window's tests keep their settings away from the user's (Qt's test paths).
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QStandardPaths::setTestModeEnabled(true);
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
