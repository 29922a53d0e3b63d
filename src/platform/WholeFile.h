// Writing a file whole or not at all: the program's saved measurements and pictures never end
// up half-written, and a failure is described in Swedish for the message box.
#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes `bytes` to `path`, replacing the file only once everything is written. Returns an
// empty text on success, else a Swedish description of what went wrong. A device such as
// /dev/full is written to directly, as it cannot be replaced; any other name that is not a
// regular file (a named pipe, a socket, a disk) is refused without waiting on it.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// The same with the bytes of `source` from where it stands to its end, read a piece at a time:
// for contents made as a file of their own (a workbook of tens of megabytes), which need not be
// held in memory whole on the way.
QString WriteWholeFileFrom(const QString& path, QIODevice& source);
