#include "Application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The share window's tests keep their settings in a folder of each test process's own, away
// from the user's and from the other tests that run at the same time.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
    TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
