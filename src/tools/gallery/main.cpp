// Shows the main window's side panel on its own, as the window places it: the body list, the
// readouts, the two integer fields and the pause button, with the window's fonts.
#include "Fonts.h"
#include "SidePanel.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    RegisterWindowFonts();

    TSidePanel panel;
    panel.setWindowTitle(QStringLiteral("Tyngdlek - kontroller"));
    panel.setFixedSize(TSidePanel::DesignedWidth, TSidePanel::DesignedHeight);
    panel.show();
    return app.exec();
}
