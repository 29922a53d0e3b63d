#include "Fonts.h"

#include <QFileInfo>
#include <QFontDatabase>

QStringList RegisterWindowFonts() {
    // Registered whether or not the system has a Tahoma of its own: asking the font database
    // for its families would load every font of the system before the window can open.
    QStringList registered;
    static const char* const candidates[] = {
        "/usr/share/wine/fonts/tahoma.ttf",
        "/usr/share/wine/fonts/tahomabd.ttf",
    };
    for (const char* file : candidates) {
        const QString path = QString::fromLatin1(file);
        if (QFileInfo(path).isFile() && QFontDatabase::addApplicationFont(path) >= 0) {
            registered << path;
        }
    }
    return registered;
}
