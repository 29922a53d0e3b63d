// The window's three pictures as the executable carries them: file format, size,
// transparent colour and the relations that make ground strip and edge piece one floor.
#include "Pictures.h"
#include "PictureFacts.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace picture_facts;

namespace {

QByteArray ResourceBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

quint32 U32(const QByteArray& b, int at) {
    return qFromLittleEndian<quint32>(b.constData() + at);
}
qint32 I32(const QByteArray& b, int at) {
    return qFromLittleEndian<qint32>(b.constData() + at);
}
quint16 U16(const QByteArray& b, int at) {
    return qFromLittleEndian<quint16>(b.constData() + at);
}

QImage Load(const char* path) {
    return QImage(QString::fromLatin1(path)).convertToFormat(QImage::Format_RGB32);
}

// First non-white column of a row, or -1.
int FirstDrawn(const QImage& img, int y) {
    for (int x = 0; x < img.width(); ++x) {
        if (!IsWhite(img.pixel(x, y))) {
            return x;
        }
    }
    return -1;
}

struct PictureCase {
    const char* name;
    const char* path;
    int width;
    int height;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.path;
}

class EmbeddedPicture : public testing::TestWithParam<PictureCase> {};

} // namespace

TEST_P(EmbeddedPicture, IsA24BitUncompressedBottomUpBitmap) {
    const PictureCase& c = GetParam();
    const QByteArray b = ResourceBytes(QString::fromLatin1(c.path));
    ASSERT_GE(b.size(), 54) << c.path << " is not embedded";
    const int stride = (c.width * 3 + 3) / 4 * 4;
    EXPECT_EQ(b.left(2), QByteArray("BM"));
    EXPECT_EQ(U32(b, 2), quint32(b.size())); // bfSize
    EXPECT_EQ(U32(b, 10), 54u);              // bfOffBits: no palette
    EXPECT_EQ(U32(b, 14), 40u);              // BITMAPINFOHEADER
    EXPECT_EQ(I32(b, 18), c.width);
    EXPECT_EQ(I32(b, 22), c.height); // positive: bottom-up rows
    EXPECT_EQ(U16(b, 26), 1u);       // planes
    EXPECT_EQ(U16(b, 28), 24u);      // bits per pixel
    EXPECT_EQ(U32(b, 30), 0u);       // BI_RGB
    EXPECT_EQ(U32(b, 34), quint32(stride * c.height));
    EXPECT_EQ(b.size(), 54 + stride * c.height);
}

TEST_P(EmbeddedPicture, LoadsAtItsSizeWithAWhiteBottomLeftPixel) {
    const PictureCase& c = GetParam();
    const QImage img = Load(c.path);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(c.width, c.height));
    EXPECT_TRUE(IsWhite(img.pixel(0, img.height() - 1)));
}

TEST_P(EmbeddedPicture, LoadTransparentPictureDropsExactlyTheWhitePixels) {
    const PictureCase& c = GetParam();
    const QImage source = Load(c.path);
    const QImage result = LoadTransparentPicture(QString::fromLatin1(c.path))
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(result.size(), source.size());
    int transparent = 0;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb s = source.pixel(x, y);
            const QRgb r = result.pixel(x, y);
            if (IsWhite(s)) {
                ASSERT_EQ(qAlpha(r), 0) << x << "," << y;
                ++transparent;
            } else {
                ASSERT_EQ(r, s | 0xff000000u) << x << "," << y;
            }
        }
    }
    EXPECT_GT(transparent, 0);
}

INSTANTIATE_TEST_SUITE_P(Pictures, EmbeddedPicture,
                         testing::Values(PictureCase{"ground", ":/pictures/ground.bmp", 871, 62},
                                         PictureCase{"edge", ":/pictures/edge.bmp", 105, 39},
                                         PictureCase{"ball", ":/pictures/ball.bmp", 31, 31}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GroundStrip, FloorStartsAtTheWindowsLeftEdgeAndSpreadsThreePixelsPerRow) {
    const QImage img = Load(":/pictures/ground.bmp");
    ASSERT_EQ(img.size(), QSize(GroundWidth, GroundHeight));
    // The top row's floor starts at window x = 0.
    EXPECT_EQ(GroundLeft + FirstDrawn(img, 0), 0);
    const int nearRow = GroundHeight - 1 - BelowClient; // the client area's last row
    for (int y = 0; y <= nearRow; ++y) {
        const int start = std::max(0, -GroundLeft - Slope * y);
        EXPECT_EQ(FirstDrawn(img, y), start) << "row " << y;
        // From there the floor runs without a gap to the picture's right border, which is
        // the ground's end at window x = 694.
        for (int x = start; x < img.width(); ++x) {
            ASSERT_FALSE(IsWhite(img.pixel(x, y))) << x << "," << y;
        }
    }
    EXPECT_EQ(GroundLeft + GroundWidth - 1, 694);
    // Below the client area, past the plate's near edge, the strip is white.
    for (int y = nearRow + 1; y < img.height(); ++y) {
        EXPECT_EQ(FirstDrawn(img, y), -1) << "row " << y;
    }
}

TEST(EdgePiece, WedgeStartsRightAfterTheGroundAndSlantsThreePixelsPerRow) {
    const QImage img = Load(":/pictures/edge.bmp");
    ASSERT_EQ(img.size(), QSize(EdgeWidth, EdgeHeight));
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < 3; ++x) {
            ASSERT_TRUE(IsWhite(img.pixel(x, y))) << x << "," << y;
        }
    }
    // The first drawn column follows the ground strip's last one.
    const int firstColumn = 3;
    EXPECT_EQ(EdgeLeft + firstColumn, GroundLeft + GroundWidth);

    const int nearRow = EdgeHeight - 1 - BelowClient;
    // Each column's floor begins on the upper side and runs down to the near edge; the
    // upper side steps one row down per three columns, starting at the top of column 3.
    for (int x = firstColumn; x < img.width(); ++x) {
        const int top = (x - firstColumn) / Slope;
        for (int y = 0; y < img.height(); ++y) {
            const bool floor = y >= top && y <= nearRow;
            ASSERT_EQ(!IsWhite(img.pixel(x, y)), floor) << x << "," << y;
        }
    }
    // The wedge reaches the picture's right border before the near edge.
    EXPECT_LE((img.width() - 1 - firstColumn) / Slope, nearRow);
}

TEST(EdgePiece, FloorRowsLineUpWithTheGroundStrip) {
    // Both pictures end two rows below the client area, so the edge piece's rows are the
    // ground strip's rows from 23 on; its last floor row is the strip's.
    const QImage ground = Load(":/pictures/ground.bmp");
    const QImage edge = Load(":/pictures/edge.bmp");
    const int offset = GroundHeight - EdgeHeight;
    ASSERT_EQ(offset, 23);
    for (int y = 0; y < EdgeHeight; ++y) {
        EXPECT_EQ(IsWhite(edge.pixel(3, y)), IsWhite(ground.pixel(GroundWidth - 1, y + offset)))
            << "row " << y;
    }
}

TEST(Ball, GoldenDiscFillingTheSquareWithWhiteCorners) {
    const QImage img = Load(":/pictures/ball.bmp");
    ASSERT_EQ(img.size(), QSize(31, 31));
    for (const QPoint corner : {QPoint(0, 0), QPoint(30, 0), QPoint(0, 30), QPoint(30, 30)}) {
        EXPECT_TRUE(IsWhite(img.pixel(corner))) << corner.x() << "," << corner.y();
    }
    // It touches all four borders.
    for (const QPoint mid : {QPoint(15, 0), QPoint(0, 15), QPoint(30, 15), QPoint(15, 30)}) {
        EXPECT_FALSE(IsWhite(img.pixel(mid))) << mid.x() << "," << mid.y();
    }
    // Every pixel of the disc is drawn (none is the transparent white), every other white.
    for (int y = 0; y < 31; ++y) {
        for (int x = 0; x < 31; ++x) {
            const double dx = x + 0.5 - 15.5;
            const double dy = y + 0.5 - 15.5;
            ASSERT_EQ(!IsWhite(img.pixel(x, y)), dx * dx + dy * dy <= 15.5 * 15.5) << x << "," << y;
        }
    }
    const QColor centre = img.pixelColor(15, 15);
    EXPECT_GE(centre.hue(), 35);
    EXPECT_LE(centre.hue(), 55);
    EXPECT_GE(centre.saturation(), 128);
    EXPECT_GE(centre.value(), 160);
    // Shaded: lit from the upper left, darker at the lower right.
    EXPECT_GT(img.pixelColor(9, 9).value(), img.pixelColor(23, 23).value());
}

TEST(LoadTransparentPicture, KeyIsTheBottomLeftColourNotWhiteAsSuch) {
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    img.setPixel(0, 1, qRgb(200, 10, 10)); // bottom-left: the key
    img.setPixel(2, 0, qRgb(200, 10, 10));
    img.setPixel(1, 1, qRgb(201, 10, 10)); // one step off: stays
    const QImage out = MakeBottomLeftColourTransparent(img);
    ASSERT_EQ(out.size(), img.size());
    EXPECT_EQ(qAlpha(out.pixel(0, 1)), 0);
    EXPECT_EQ(qAlpha(out.pixel(2, 0)), 0);
    EXPECT_EQ(out.pixel(1, 1), qRgba(201, 10, 10, 255));
    EXPECT_EQ(out.pixel(0, 0), qRgba(255, 255, 255, 255));
}

TEST(LoadTransparentPicture, MissingPictureGivesANullPixmap) {
    EXPECT_TRUE(LoadTransparentPicture(QStringLiteral(":/pictures/no-such.bmp")).isNull());
    EXPECT_TRUE(MakeBottomLeftColourTransparent(QImage()).isNull());
}
