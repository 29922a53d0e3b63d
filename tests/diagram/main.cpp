#include "Application.h"
#include "Fonts.h"
#include "Translations.h"

#include <gtest/gtest.h>

// The printing tests run in the locale they are given (the build registers them under C and
// under Swedish settings), with Qt's texts in Swedish as the program has them.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TApplication app(argc, argv);
    RegisterWindowFonts();
    InstallSwedishQtTexts(app);
    return RUN_ALL_TESTS();
}
