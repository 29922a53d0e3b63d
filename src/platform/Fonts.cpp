#include "Fonts.h"

#include <QFileInfo>
#include <QFontDatabase>

QStringList RegisterWindowFonts() {
    QStringList registered;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma"))) {
        return registered;
    }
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
