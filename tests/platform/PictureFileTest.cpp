/*
 * Checks how broken or oversized bitmaps are refused, and how an error message gets its closing
 * full stop. BitmapHasAllRows is tested on headers built in memory together with a stated file
 * size, which reaches sizes no test could write to disk. LoadPictureFile is then tested on real
 * files in a temporary folder: a good bitmap is saved, read back and cut short in several ways.
 * Damaged files must give EInvalidGraphic, while a compressed picture with excessive dimensions
 * must give EPictureTooLarge.
 */
#include "PictureFile.h"
#include "Application.h"
#include "Exceptions.h"

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

#include <gtest/gtest.h>

namespace {

// Builds the 54 bytes before the pixels of a bitmap: a 14-byte file header and a 40-byte info
// header. Fields not set here stay zero.
QByteArray header(qint32 width, qint32 height, quint16 bits, quint32 compression) {
    QByteArray h(54, '\0');
    auto put32 = [&h](int at, quint32 v) {
        // Bitmap fields are stored lowest byte first: 200000, or 0x30D40, becomes 40 0D 03 00.
        for (int i = 0; i < 4; ++i) {
            h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<quint32>(width));
    // A negative height means rows stored from the top down. The cast keeps its two's complement
    // pattern, so -30 is written as 0xFFFFFFE2.
    put32(22, static_cast<quint32>(height));
    h[26] = 1;
    h[28] = static_cast<char>(bits & 0xFF);
    h[29] = static_cast<char>(bits >> 8);
    put32(30, compression);
    return h;
}

struct RowsCase {
    // Becomes part of the test's name, so it must be unique in the table and hold just letters,
    // digits and underscores.
    const char* what;
    QByteArray header;
    // Passed as a number with no file behind it. The tallest case needs 2147483648 rows of 4
    // bytes, since a row of one 1-bit pixel is padded to 4 bytes.
    qint64 fileSize;
    // Also true where the row count decides nothing: for run-length encoded data, and for bytes
    // that are not a bitmap.
    bool complete;
};

} // namespace

class BitmapRowsTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(BitmapRowsTest, CountsThePromisedRows) {
    EXPECT_EQ(BitmapHasAllRows(GetParam().header, GetParam().fileSize), GetParam().complete);
}

// 40 x 30 at 24 bits: rows of 120 bytes; 41 x 2 at 24 bits: 123 bytes padded to 124.
INSTANTIATE_TEST_SUITE_P(
    Headers, BitmapRowsTest,
    ::testing::Values(RowsCase{"complete", header(40, 30, 24, 0), 54 + 3600, true},
                      RowsCase{"one_byte_short", header(40, 30, 24, 0), 54 + 3599, false},
                      RowsCase{"padded_rows", header(41, 2, 24, 0), 54 + 248, true},
                      RowsCase{"padding_missing", header(41, 2, 24, 0), 54 + 246, false},
                      RowsCase{"top_down", header(40, -30, 24, 0), 54 + 3600, true},
                      RowsCase{"top_down_short", header(40, -30, 24, 0), 54 + 100, false},
                      RowsCase{"huge", header(200000, 200000, 24, 0), 54 + 64, false},
                      // Sizes at the 32-bit limits: rows x stride exceeds 64 bits.
                      RowsCase{"widest_and_most_rows", header(2147483647, -2147483647 - 1, 24, 0),
                               54 + 64, false},
                      RowsCase{"widest_deepest", header(2147483647, 2147483647, 65535, 0),
                               std::numeric_limits<qint64>::max(), false},
                      RowsCase{"most_rows_of_one_pixel", header(1, -2147483647 - 1, 1, 0),
                               54 + 4LL * 2147483648LL, true},
                      RowsCase{"one_row_missing", header(1, -2147483647 - 1, 1, 0),
                               54 + 4LL * 2147483647LL, false},
                      RowsCase{"shorter_than_its_offset", header(1, 1, 24, 0), 50, false},
                      RowsCase{"run_length_encoded", header(40, 30, 8, 1), 54 + 10, true},
                      RowsCase{"not_a_bitmap",
                               QByteArray("GIF89a........................"
                                          "........................"),
                               60, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PictureFileTest, ReadsACompleteBitmapAndRefusesBrokenOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(9, 8, 7));
    const QString good = dir.filePath(QStringLiteral("good.bmp"));
    ASSERT_TRUE(image.save(good, "BMP"));
    EXPECT_EQ(LoadPictureFile(good).pixel(3, 2), QColor(9, 8, 7).rgb());

    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved bytes are the source of the damaged copies, so these differ from a readable file
    // just by the missing end.
    const QByteArray bytes = file.readAll();
    file.close();

    const struct {
        const char* name;
        QByteArray bytes;
    } broken[] = {
        {"short.bmp", bytes.left(bytes.size() - 1)},
        {"half.bmp", bytes.left(bytes.size() / 2)},
        {"one-byte.bmp", QByteArray("B")},
        {"empty.bmp", QByteArray()},
        {"text.bmp", QByteArray("no picture")},
        // 2.7 GB of rows promised, 64 bytes there: refused by the header, before any decoding.
        {"huge-header.bmp", header(30000, 30000, 24, 0) + QByteArray(64, '\0')},
    };
    for (const auto& b : broken) {
        const QString path = dir.filePath(QLatin1String(b.name));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(b.bytes);
        // Closing flushes the buffered bytes, so the loader sees the whole damaged file.
        out.close();
        EXPECT_THROW(LoadPictureFile(path), EInvalidGraphic) << b.name;
    }
    // The format follows the extension, not the content.
    const QString png = dir.filePath(QStringLiteral("really-a-png.bmp"));
    // The explicit format overrides the .bmp extension, giving a sound PNG under a bitmap's name.
    ASSERT_TRUE(image.save(png, "PNG"));
    EXPECT_THROW(LoadPictureFile(png), EInvalidGraphic);
    EXPECT_THROW(LoadPictureFile(dir.filePath(QStringLiteral("missing.bmp"))), EInvalidGraphic);
    // A compressed stream may end at once, so its header's size is checked against the largest
    // picture shown instead.
    const QString huge = dir.filePath(QStringLiteral("huge-compressed.bmp"));
    QFile out(huge);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The length is given because the text starts with a zero byte, at which the QByteArray would
    // otherwise end, empty.
    out.write(header(30000, 30000, 8, 1) + QByteArray("\0\1", 2)); // the end mark at once
    out.close();
    EXPECT_THROW(LoadPictureFile(huge), EPictureTooLarge);
}

// An empty message still becomes a lone full stop.
TEST(ErrorReportTest, AddsAFullStopOnce) {
    EXPECT_EQ(ErrorReportText(QStringLiteral("Bitmap image is not valid")),
              QStringLiteral("Bitmap image is not valid."));
    EXPECT_EQ(ErrorReportText(QStringLiteral("Redan slut.")), QStringLiteral("Redan slut."));
    EXPECT_EQ(ErrorReportText(QString()), QStringLiteral("."));
}
