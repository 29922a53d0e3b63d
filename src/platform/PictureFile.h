// Reading a picture file as the window's background: the format follows the file's extension,
// and a file that is not a complete picture of that format is an error, never a half picture.
#pragma once

#include <QImage>
#include <QString>

// Reads the picture at `path`; throws EInvalidGraphic when it cannot be read completely.
QImage LoadPictureFile(const QString& path);

// For an uncompressed Windows bitmap: whether `fileSize` bytes hold all the pixel rows that
// its header promises. Other kinds of file, and compressed bitmaps, count as complete: their
// reader finds out for itself.
bool BitmapHasAllRows(const QByteArray& header, qint64 fileSize);
