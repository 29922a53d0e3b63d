#include "PictureFile.h"

#include "Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cstdint>
#include <optional>

namespace {

std::uint32_t read32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

std::uint16_t read16(const QByteArray& bytes, qsizetype at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

constexpr std::uint32_t BI_RGB = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS = 3;

// What the headers of a Windows bitmap say about its pixel data.
struct BitmapLayout {
    std::int64_t offset = 0; // where the pixel data starts
    std::int64_t width = 0;  // pixels per row, made positive
    std::int64_t rows = 0;   // made positive; negative heights mean top-down rows
    std::int64_t bitsPerPixel = 0;
    std::uint32_t compression = BI_RGB;
};

// The layout of a bitmap from the first bytes of its file; nothing for a file that is no
// bitmap or whose header the reader refuses anyway.
std::optional<BitmapLayout> readLayout(const QByteArray& header) {
    if (header.size() < 26 || header[0] != 'B' || header[1] != 'M') {
        return std::nullopt;
    }
    BitmapLayout layout;
    layout.offset = read32(header, 10);
    const std::uint32_t infoSize = read32(header, 14);
    std::int64_t width = 0;
    std::int64_t height = 0;
    if (infoSize == 12) { // OS/2 1.x: unsigned 16-bit sizes, never compressed
        width = read16(header, 18);
        height = read16(header, 20);
        layout.bitsPerPixel = read16(header, 24);
    } else if (infoSize >= 40 && header.size() >= 54) {
        width = static_cast<std::int32_t>(read32(header, 18));
        height = static_cast<std::int32_t>(read32(header, 22));
        layout.bitsPerPixel = read16(header, 28);
        layout.compression = read32(header, 30);
    } else {
        return std::nullopt;
    }
    // In 64 bits, so that -(-2^31) is no overflow.
    layout.width = width < 0 ? -width : width;
    layout.rows = height < 0 ? -height : height;
    return layout;
}

} // namespace

bool BitmapHasAllRows(const QByteArray& header, qint64 fileSize) {
    const std::optional<BitmapLayout> layout = readLayout(header);
    if (!layout || (layout->compression != BI_RGB && layout->compression != BI_BITFIELDS)) {
        return true;
    }
    // Rows are padded to 32 bits. width < 2^31 and bitsPerPixel < 2^16, so the row's bits
    // fit easily; the product of rows and stride may not, so it is compared by division.
    const std::int64_t stride = (layout->width * layout->bitsPerPixel + 31) / 32 * 4;
    const std::int64_t available = fileSize - layout->offset;
    if (available < 0) {
        return false;
    }
    return stride == 0 || layout->rows <= available / stride;
}

bool BitmapStreamIsComplete(const QByteArray& file) {
    const std::optional<BitmapLayout> layout = readLayout(file.left(64));
    if (!layout || (layout->compression != BI_RLE8 && layout->compression != BI_RLE4)) {
        return true;
    }
    const bool fourBit = layout->compression == BI_RLE4;
    const std::int64_t size = file.size();
    const auto byteAt = [&file](std::int64_t at) {
        return static_cast<std::int64_t>(
            static_cast<std::uint8_t>(file[static_cast<qsizetype>(at)]));
    };
    std::int64_t at = layout->offset;
    std::int64_t x = 0;
    std::int64_t y = 0;
    // Every pair of bytes moves on by at least two, so the walk ends with the file.
    while (y < layout->rows) {
        if (at < 0 || at + 2 > size) {
            // The end marks of the last row may be missing without a pixel missing.
            return y == layout->rows - 1 && x >= layout->width;
        }
        const std::int64_t count = byteAt(at);
        const std::int64_t code = byteAt(at + 1);
        at += 2;
        if (count > 0) { // a run of `count` pixels
            x += count;
            continue;
        }
        switch (code) {
        case 0: // end of line
            x = 0;
            ++y;
            break;
        case 1: // end of bitmap: the pixels not reached stay empty by design
            return true;
        case 2: // move right and up
            if (at + 2 > size) {
                return false;
            }
            x += byteAt(at);
            y += byteAt(at + 1);
            at += 2;
            break;
        default: { // `code` pixels as they stand, padded to a 16-bit boundary
            const std::int64_t bytes = fourBit ? (code + 1) / 2 : code;
            if (at + bytes > size) {
                return false;
            }
            at += bytes + (bytes & 1);
            x += code;
            break;
        }
        }
    }
    return true;
}

QImage LoadPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EInvalidGraphic();
    }
    const QByteArray header = file.peek(64);
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (format == "bmp") {
        // Qt's reader fills what is missing with nothing and reports success.
        if (!BitmapHasAllRows(header, file.size())) {
            throw EInvalidGraphic();
        }
        const std::optional<BitmapLayout> layout = readLayout(header);
        if (layout && (layout->compression == BI_RLE8 || layout->compression == BI_RLE4)) {
            // Compressed files are small: check the whole stream, then read it again.
            if (!BitmapStreamIsComplete(file.readAll()) || !file.seek(0)) {
                throw EInvalidGraphic();
            }
        }
    }
    QImageReader reader(&file, format);
    reader.setDecideFormatFromContent(false);
    // The limit on the picture's size is ours (MaxPicturePixels), with its own message; the
    // reader's allocation limit is raised above it so that it does not speak first. A bitmap's
    // size is taken from its header: Qt's reader refuses very large ones without saying why.
    reader.setAllocationLimit(1024);
    const std::optional<BitmapLayout> layout = format == "bmp" ? readLayout(header) : std::nullopt;
    const QSize size = reader.size();
    const std::int64_t width = layout ? layout->width : size.width();
    const std::int64_t height = layout ? layout->rows : size.height();
    if (width > 0 && height > 0 && width * height > MaxPicturePixels) {
        throw EPictureTooLarge(width, height);
    }
    QImage image;
    if (!reader.read(&image)) {
        throw EInvalidGraphic();
    }
    return image;
}
