#include "WholeFile.h"

#include "TextOf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Writes the whole contents to an open file; returns an empty text, or why it could not.
using ContentsWriter = std::function<QString(QIODevice& file)>;

const QString& incomplete() {
    static const QString text = qText(texts::Text::FileNotWhole);
    return text;
}

#ifdef Q_OS_UNIX
QString notAFile(const QString& what) {
    return qText(texts::Text::NameNotAFile).arg(what);
}

// Writes to an existing name that is not a regular file. Only a character device such as
// /dev/null or /dev/full takes the bytes: a named pipe would hold the program until someone
// reads it (or for ever), and a disk or a socket is no place for a file. The name is opened
// without waiting and looked at again once open, so that it cannot change in between.
QString writeToDevice(const QString& path, const ContentsWriter& write) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        return qText(texts::Text::FileNotOpened);
    }
    if (S_ISFIFO(info.st_mode)) {
        return notAFile(qText(texts::Text::NamedPipe));
    }
    if (S_ISSOCK(info.st_mode)) {
        return notAFile(qText(texts::Text::Socket));
    }
    if (!S_ISCHR(info.st_mode)) {
        return notAFile(qText(texts::Text::Device));
    }
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return qText(texts::Text::FileNotOpened);
    }
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) {
        ::close(fd);
        return notAFile(qText(texts::Text::SomethingElse));
    }
    QFile device;
    if (!device.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return qText(texts::Text::FileNotOpened);
    }
    if (const QString failure = write(device); !failure.isEmpty()) {
        return failure;
    }
    return device.flush() ? QString() : incomplete();
}
#else
QString writeToDevice(const QString& path, const ContentsWriter& write) {
    QFile device(path);
    if (!device.open(QIODevice::WriteOnly)) {
        return qText(texts::Text::FileNotOpened);
    }
    if (const QString failure = write(device); !failure.isEmpty()) {
        return failure;
    }
    return device.flush() ? QString() : incomplete();
}
#endif

QString writeWhole(const QString& path, const ContentsWriter& write) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return qText(texts::Text::FolderOfThatName);
    }
    if (!QFileInfo(target.absolutePath()).isDir()) {
        return qText(texts::Text::FolderMissing);
    }
    if (target.exists() && !target.isFile()) {
        // A device: replacing it by renaming a finished copy over it would destroy it, so it
        // gets the bytes directly.
        return writeToDevice(path, write);
    }
    if (target.exists() && !target.isWritable()) {
        return qText(texts::Text::FileReadOnly);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return qText(texts::Text::FolderNotWritable);
    }
    if (const QString failure = write(file); !failure.isEmpty()) {
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) {
        return incomplete();
    }
    return {};
}

} // namespace

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    return writeWhole(path, [&bytes](QIODevice& file) {
        return file.write(bytes) == bytes.size() ? QString() : incomplete();
    });
}

QString WriteWholeFileFrom(const QString& path, QIODevice& source) {
    return writeWhole(path, [&source](QIODevice& file) {
        QByteArray piece(1 << 20, Qt::Uninitialized);
        for (;;) {
            const qint64 got = source.read(piece.data(), piece.size());
            if (got < 0) {
                return qText(texts::Text::MadeFileNotRead);
            }
            if (got == 0) {
                return QString();
            }
            if (file.write(piece.constData(), got) != got) {
                return incomplete();
            }
        }
    });
}
