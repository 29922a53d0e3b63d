#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString& incomplete() {
    static const QString text =
        QStringLiteral("Det gick inte att skriva hela filen; disken kan vara full.");
    return text;
}

} // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return QStringLiteral("Det finns redan en mapp med det namnet.");
    }
    if (!QFileInfo(target.absolutePath()).isDir()) {
        return QStringLiteral("Mappen finns inte.");
    }
    if (target.exists() && !target.isFile()) {
        // A device or a pipe: replacing it by renaming a finished copy over it would destroy
        // it, so it gets the bytes directly.
        QFile device(path);
        if (!device.open(QIODevice::WriteOnly)) {
            return QStringLiteral("Det gick inte att öppna filen för skrivning.");
        }
        if (device.write(bytes) != bytes.size() || !device.flush()) {
            return incomplete();
        }
        return {};
    }
    if (target.exists() && !target.isWritable()) {
        return QStringLiteral("Filen är skrivskyddad.");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Det går inte att skriva i mappen.");
    }
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return incomplete();
    }
    if (!file.commit()) {
        return incomplete();
    }
    return {};
}
