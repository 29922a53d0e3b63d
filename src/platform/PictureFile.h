// Reading a picture file as the window's background: the format follows the file's extension,
// and a file that is not a complete picture of that format is an error, never a half picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The largest picture shown, in pixels: MaxPictureSide x MaxPictureSide or as many in other
// proportions, 256 MB at 32 bits per pixel; far beyond any screen, and what the window can
// hold twice over (the picture and its copy for the screen). The refusal's message names it.
inline constexpr qint64 MaxPictureSide = 8192;
inline constexpr qint64 MaxPicturePixels = MaxPictureSide * MaxPictureSide;

// Reads the picture at `path`. Throws EPictureTooLarge for a picture of more than
// MaxPicturePixels pixels, and EInvalidGraphic when it cannot be read completely.
QImage LoadPictureFile(const QString& path);

// For an uncompressed Windows bitmap (also with bit-field masks, or the OS/2 header): whether
// `fileSize` bytes hold all the pixel rows that its header promises. Other kinds of file, and
// compressed bitmaps, pass here: see BitmapStreamIsComplete.
bool BitmapHasAllRows(const QByteArray& header, qint64 fileSize);

// For a run-length encoded Windows bitmap (RLE8, RLE4), given the whole file: whether its
// pixel stream reaches the end-of-bitmap mark, or the last pixel of the last row, before the
// file ends. Other kinds of file pass here.
bool BitmapStreamIsComplete(const QByteArray& file);
