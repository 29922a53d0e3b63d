#include "Fonts.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

QStringList RegisterWindowFonts() {
    // Registered whether or not the system has a Tahoma of its own: asking the font database
    // for its families would load every font of the system before the window can open.
    //
    // Only the regular face: Wine's "Tahoma Bold" (tahomabd.ttf) draws the regular strokes with
    // wider spacing, so bold captions came out looking regular. Without a bold face of its
    // own, Qt emboldens the regular one, which gives bold strokes.
    QStringList registered;
    static const char* const candidates[] = {
        "/usr/share/wine/fonts/tahoma.ttf",
    };
    for (const char* file : candidates) {
        const QString path = QString::fromLatin1(file);
        if (QFileInfo(path).isFile() && QFontDatabase::addApplicationFont(path) >= 0) {
            registered << path;
        }
    }
    return registered;
}

QFont LayoutFont(int pixelHeight) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    return font;
}
