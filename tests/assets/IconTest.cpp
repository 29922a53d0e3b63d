// The application icon: PNG files for the desktop and the 256-colour .ico for Windows.
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct IconCase {
    const char* path;
    int size;
};

// GoogleTest finds this by argument type and prints the path in failure messages instead of the
// struct's raw bytes.
void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.path;
}

class IconPng : public testing::TestWithParam<IconCase> {};

// These readers take little-endian values at any alignment but do not check bounds: the caller
// must know that the bytes from `at` on exist.
quint32 U32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 I32(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<qint32>(b.constData() + at);
}
quint16 U16(const QByteArray& b, qsizetype at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

TEST_P(IconPng, DecodesAsARoundGoldenBallOnTransparency) {
    const IconCase& c = GetParam();
    // Converting to ARGB32 gives every pixel an alpha value whatever format the PNG has. A picture
    // that fails to load stays null through the conversion and is caught below.
    const QImage img = QImage(QString::fromLatin1(c.path)).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(img.isNull()) << c.path;
    EXPECT_EQ(img.size(), QSize(c.size, c.size));
    const int last = c.size - 1;
    for (const QPoint p : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
        EXPECT_EQ(qAlpha(img.pixel(p)), 0) << p.x() << "," << p.y();
    }
    const QColor centre = img.pixelColor(c.size / 2, c.size / 2);
    EXPECT_EQ(centre.alpha(), 255);
    // Hue 35 to 55 is the golden range. A grey pixel has hue -1 and fails here, and the saturation
    // limit rules out pale tones.
    EXPECT_GE(centre.hue(), 35);
    EXPECT_LE(centre.hue(), 55);
    EXPECT_GE(centre.saturation(), 128);
}

INSTANTIATE_TEST_SUITE_P(Icon, IconPng,
                         testing::Values(IconCase{":/pictures/icon-16.png", 16},
                                         IconCase{":/pictures/icon-32.png", 32},
                                         IconCase{":/pictures/icon-48.png", 48}),
                         [](const auto& info) { return "px" + std::to_string(info.param.size); });

// The Windows icon holds the three sizes as 8-bit palette images with an AND mask, which
// is what a 256-colour MAINICON needs.
TEST(IconFile, HoldsSixteenThirtyTwoAndFortyEightAt256Colours) {
    QFile file(QStringLiteral(TYNGDLEK_ASSETS_DIR "/tyngdlek.ico"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray b = file.readAll();
    ASSERT_GE(b.size(), 6);
    EXPECT_EQ(U16(b, 0), 0u);
    EXPECT_EQ(U16(b, 2), 1u); // icon, not cursor
    ASSERT_EQ(U16(b, 4), 3u);
    // A 6-byte header and three 16-byte directory entries, 54 bytes, must be there before the loop
    // reads them.
    ASSERT_GE(b.size(), 6 + 3 * 16);
    const int sizes[] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sizes[i]);
        // Entries follow the header directly, at 6, 22 and 38, and are expected in the order of
        // `sizes`.
        const qsizetype e = 6 + 16 * i;
        const int n = sizes[i];
        EXPECT_EQ(quint8(b[e]), n);
        EXPECT_EQ(quint8(b[e + 1]), n);
        EXPECT_EQ(quint8(b[e + 2]), 0u); // 256 colours
        EXPECT_EQ(U16(b, e + 4), 1u);
        EXPECT_EQ(U16(b, e + 6), 8u);
        const quint32 length = U32(b, e + 8);
        const quint32 offset = U32(b, e + 12);
        // Widened before adding, so that two large 32-bit values cannot wrap round to a small sum
        // on a 64-bit build.
        ASSERT_LE(qsizetype(offset) + qsizetype(length), b.size());

        const qsizetype h = offset;
        EXPECT_EQ(U32(b, h), 40u);
        EXPECT_EQ(I32(b, h + 4), n);
        EXPECT_EQ(I32(b, h + 8), 2 * n); // colour rows and mask rows
        EXPECT_EQ(U16(b, h + 14), 8u);
        EXPECT_EQ(U32(b, h + 16), 0u);
        // Bitmap rows are padded to whole 4-byte units. Colour rows take one byte per pixel and
        // mask rows one bit, so for n = 48 the strides are 48 and 8.
        const int xorStride = (n + 3) / 4 * 4;
        const int andStride = (n + 31) / 32 * 4;
        // Header, 256 palette entries of 4 bytes, colour rows, mask rows. For n = 16: 40 + 1024 +
        // 256 + 64 = 1384.
        EXPECT_EQ(length, 40u + 256u * 4u + quint32(xorStride * n + andStride * n));

        // Mask: corners transparent, centre opaque (rows bottom-up, 1 = transparent).
        const qsizetype mask = h + 40 + 256 * 4 + xorStride * n;
        // Takes y from the top and flips it for the bottom-up rows; the highest bit of a byte is
        // its leftmost pixel. For n = 16, point (8, 8) is in stored row 7, byte 7 * 4 + 1 = 29 of
        // the mask, bit 0x80.
        auto transparent = [&](int x, int y) {
            const quint8 byte = quint8(b[mask + (n - 1 - y) * andStride + x / 8]);
            return (byte & (0x80 >> (x % 8))) != 0;
        };
        EXPECT_TRUE(transparent(0, 0));
        EXPECT_TRUE(transparent(n - 1, n - 1));
        EXPECT_FALSE(transparent(n / 2, n / 2));
        // The opaque centre's palette colour is gold.
        const quint8 index = quint8(b[h + 40 + 256 * 4 + (n - 1 - n / 2) * xorStride + n / 2]);
        // Palette entries are stored as blue, green, red and a spare byte, so red is read from pal
        // + 2 and blue from pal.
        const qsizetype pal = h + 40 + index * 4;
        const QColor colour(quint8(b[pal + 2]), quint8(b[pal + 1]), quint8(b[pal]));
        EXPECT_GE(colour.hue(), 35);
        EXPECT_LE(colour.hue(), 55);
    }
}
