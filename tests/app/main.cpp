#include "Application.h"
#include "Fonts.h"
#include "Translations.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The window tests run without a display unless told otherwise.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The readouts are checked with a decimal comma: run under a Swedish locale, which Qt
    // knows without the C library having it installed.
    qputenv("LC_ALL", "sv_SE.UTF-8");
    TApplication app(argc, argv);
    RegisterWindowFonts();
    // Qt's own texts (the fields' context menus) in Swedish, as the program has them.
    InstallSwedishQtTexts(app);
    return RUN_ALL_TESTS();
}
