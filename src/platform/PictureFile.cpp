#include "PictureFile.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>

namespace {

std::uint32_t read32(const QByteArray& bytes, int at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

std::uint16_t read16(const QByteArray& bytes, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_BITFIELDS = 3;

} // namespace

bool BitmapHasAllRows(const QByteArray& header, qint64 fileSize) {
    // File header (14 bytes), then an info header of at least 40 bytes.
    if (header.size() < 54 || header[0] != 'B' || header[1] != 'M' || read32(header, 14) < 40) {
        return true;
    }
    const std::uint32_t compression = read32(header, 30);
    if (compression != BI_RGB && compression != BI_BITFIELDS) {
        return true;
    }
    const std::int64_t offset = read32(header, 10);
    const std::int64_t width = static_cast<std::int32_t>(read32(header, 18));
    const std::int64_t height = static_cast<std::int32_t>(read32(header, 22));
    const std::int64_t bitsPerPixel = read16(header, 28);
    const std::int64_t rows = height < 0 ? -height : height;
    const std::int64_t stride = ((width < 0 ? -width : width) * bitsPerPixel + 31) / 32 * 4;
    return offset + rows * stride <= fileSize;
}

QImage LoadPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInvalidGraphic();
    }
    const QByteArray header = file.peek(64);
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "bmp" && !BitmapHasAllRows(header, file.size())) {
        throw EInvalidGraphic(); // the reader would fill the missing rows with nothing
    }
    QImageReader reader(&file, format);
    reader.setDecideFormatFromContent(false);
    QImage image;
    if (!reader.read(&image)) {
        throw EInvalidGraphic();
    }
    return image;
}
