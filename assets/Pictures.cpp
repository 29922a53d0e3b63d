#include "Pictures.h"

#include <QImage>

QImage MakeBottomLeftColourTransparent(const QImage& picture) {
    if (picture.isNull()) {
        return {};
    }
    // Work on plain 32-bit ARGB so that the comparison sees each pixel's own colour,
    // whatever the depth of the file (24-bit bitmaps load as RGB32).
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = image.pixel(0, image.height() - 1) | 0xff000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb opaque = line[x] | 0xff000000u;
            line[x] = opaque == key ? qRgba(0, 0, 0, 0) : opaque;
        }
    }
    return image;
}

QPixmap LoadTransparentPicture(const QString& resourcePath) {
    const QImage picture(resourcePath);
    if (picture.isNull()) {
        return {};
    }
    return QPixmap::fromImage(MakeBottomLeftColourTransparent(picture));
}
