// Background pictures of every kind of Windows bitmap the reader knows, chosen through the
// body list: complete ones are shown as they are, a cut-off one of any kind is reported and
// the picture before it stays, and one too large to show says so.
#include "MainWindowTestSupport.h"

namespace {

void put16(QByteArray& bytes, int at, quint32 v) {
    bytes[at] = static_cast<char>(v & 0xFF);
    bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void put32(QByteArray& bytes, int at, quint32 v) {
    put16(bytes, at, v & 0xFFFF);
    put16(bytes, at + 2, v >> 16);
}

// The four colours of the small pictures below, by palette index.
const QRgb Colours[4] = {qRgb(0, 0, 0), qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};

// A bitmap with a 40-byte info header, a palette for 1 to 8 bits per pixel and `data` as its
// pixel data. Compression: 0 none, 1 RLE8, 2 RLE4.
QByteArray bitmap(qint32 width, qint32 height, int bits, quint32 compression,
                  const QByteArray& data) {
    const int paletteEntries = bits <= 8 ? 1 << bits : 0;
    QByteArray h(54 + 4 * paletteEntries, '\0');
    h[0] = 'B';
    h[1] = 'M';
    put32(h, 2, static_cast<quint32>(h.size() + data.size()));
    put32(h, 10, static_cast<quint32>(h.size()));
    put32(h, 14, 40);
    put32(h, 18, static_cast<quint32>(width));
    put32(h, 22, static_cast<quint32>(height));
    put16(h, 26, 1);
    put16(h, 28, static_cast<quint32>(bits));
    put32(h, 30, compression);
    put32(h, 34, static_cast<quint32>(data.size()));
    for (int i = 0; i < paletteEntries && i < 4; ++i) {
        h[54 + 4 * i] = static_cast<char>(qBlue(Colours[i]));
        h[54 + 4 * i + 1] = static_cast<char>(qGreen(Colours[i]));
        h[54 + 4 * i + 2] = static_cast<char>(qRed(Colours[i]));
    }
    return h + data;
}

// The same with the 12-byte header of OS/2 1.x and its three-byte palette entries.
QByteArray coreBitmap(quint16 width, quint16 height, int bits, const QByteArray& data) {
    const int paletteEntries = 1 << bits;
    QByteArray h(26 + 3 * paletteEntries, '\0');
    h[0] = 'B';
    h[1] = 'M';
    put32(h, 2, static_cast<quint32>(h.size() + data.size()));
    put32(h, 10, static_cast<quint32>(h.size()));
    put32(h, 14, 12);
    put16(h, 18, width);
    put16(h, 20, height);
    put16(h, 22, 1);
    put16(h, 24, static_cast<quint32>(bits));
    for (int i = 0; i < 4; ++i) {
        h[26 + 3 * i] = static_cast<char>(qBlue(Colours[i]));
        h[26 + 3 * i + 1] = static_cast<char>(qGreen(Colours[i]));
        h[26 + 3 * i + 2] = static_cast<char>(qRed(Colours[i]));
    }
    return h + data;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

// One 4 x 3 picture, rows from the bottom up, written in several ways:
//   top     3 3 2 2
//   middle  2 3 2 1
//   bottom  1 1 1 1
const int Picture[3][4] = {{1, 1, 1, 1}, {2, 3, 2, 1}, {3, 3, 2, 2}};

// RLE8: a run, an end of line; an absolute run of three (with its pad byte), a run, an end
// of line; two runs and the end of the bitmap.
const QByteArray Rle8 = bytes({4, 1, 0, 0,                   //
                               0, 3, 2, 3, 2, 0, 1, 1, 0, 0, //
                               2, 3, 2, 2, 0, 1});
// RLE4, the same picture: runs alternate the two nibbles of their byte.
const QByteArray Rle4 = bytes({4, 0x11, 0, 0,                   //
                               0, 3, 0x23, 0x20, 1, 0x10, 0, 0, //
                               2, 0x33, 2, 0x22, 0, 1});
// RLE8 ending with the last row's end of line instead of the end-of-bitmap mark.
const QByteArray Rle8NoEndMark = bytes({4, 1, 0, 0,                   //
                                        0, 3, 2, 3, 2, 0, 1, 1, 0, 0, //
                                        2, 3, 2, 2, 0, 0});
// 8 bits uncompressed, rows padded to four bytes.
const QByteArray Plain8 = bytes({1, 1, 1, 1, 2, 3, 2, 1, 3, 3, 2, 2});

// Where in each stream the last row's pixels are all there (the end marks that follow may be
// missing without any pixel missing).
struct Stream {
    const char* name;
    QByteArray file;
    int pixelsStart; // where the pixel data starts
    int pixelsEnd;   // bytes of the file up to the last pixel
};

std::vector<Stream> completePictures() {
    const QByteArray rle8 = bitmap(4, 3, 8, 1, Rle8);
    const QByteArray rle4 = bitmap(4, 3, 4, 2, Rle4);
    const QByteArray plain = bitmap(4, 3, 8, 0, Plain8);
    const QByteArray core = coreBitmap(4, 3, 8, Plain8);
    const auto size = [](const QByteArray& b) { return static_cast<int>(b.size()); };
    return {
        {"rle8", rle8, size(rle8) - size(Rle8), size(rle8) - 2},
        {"rle4", rle4, size(rle4) - size(Rle4), size(rle4) - 2},
        {"rle8_without_end_mark", bitmap(4, 3, 8, 1, Rle8NoEndMark), size(rle8) - size(Rle8),
         size(rle8) - 2},
        {"uncompressed_8_bits", plain, size(plain) - size(Plain8), size(plain)},
        {"os2_header", core, size(core) - size(Plain8), size(core)},
    };
}

// The pixels of a picture as text, row by row from the top, for readable comparisons.
std::string pixels(const QImage& image) {
    QString out = QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    for (int y = 0; y < image.height() && y < 8; ++y) {
        out += QLatin1Char('\n');
        for (int x = 0; x < image.width() && x < 8; ++x) {
            out += QLatin1Char(' ') + QColor(image.pixel(x, y)).name();
        }
    }
    return out.toStdString();
}

std::string shownPixels(const MainWindow& f) {
    return pixels(f.background->picture().toImage());
}

std::string expectedPixels() {
    QImage image(4, 3, QImage::Format_RGB32);
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 4; ++x) {
            image.setPixel(x, 2 - row, Colours[Picture[row][x]]);
        }
    }
    return pixels(image);
}

void clickRow(MainWindow& f, int row) {
    QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {},
                      f.panel->bodyList->visualItemRect(f.panel->bodyList->item(row)).center());
}

} // namespace

// Every kind is shown exactly, whether or not the stream ends with its end-of-bitmap mark.
TEST_F(MainWindowTest, CompleteBitmapsOfEveryKindAreShown) {
    MainWindow& f = start();
    for (const Stream& s : completePictures()) {
        writeFile(QStringLiteral("Venus.bmp"), s.file);
        clickRow(f, 1);
        EXPECT_EQ(dialogs.messages.size(), 1u) << s.name; // only the start-up question
        EXPECT_EQ(shownPixels(f), expectedPixels()) << s.name;
        f.background->setPicture(QPixmap());
    }
}

// A file cut off anywhere before its last pixel is reported, for every kind, and the
// background before it stays; cut after its last pixel nothing is missing.
TEST_F(MainWindowTest, ABitmapCutOffAnywhereIsReportedAndTheOldPictureStays) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    MainWindow& f = start();
    const QImage before = f.background->picture().toImage();
    for (const Stream& s : completePictures()) {
        // Cuts in the headers and the palette, and after every byte of the pixel data.
        std::vector<int> lengths = {0, 1, 2, 13, 14, 20, 30, 54, 100};
        for (int length = s.pixelsStart - 1; length < s.file.size(); ++length) {
            lengths.push_back(length);
        }
        for (const int length : lengths) {
            const std::string what = std::string(s.name) + " cut to " + std::to_string(length);
            writeFile(QStringLiteral("Venus.bmp"), s.file.left(length));
            dialogs.messages.clear();
            clickRow(f, 1);
            if (length < s.pixelsEnd) {
                ASSERT_EQ(dialogs.messages.size(), 1u) << what;
                EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Bitmap image is not valid."))
                    << what;
                EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Error) << what;
                EXPECT_EQ(shownPixels(f), pixels(before)) << what;
            } else {
                EXPECT_TRUE(dialogs.messages.empty()) << what;
                EXPECT_EQ(shownPixels(f), expectedPixels()) << what;
                f.background->setPicture(QPixmap::fromImage(before));
            }
            EXPECT_EQ(SimState.a, 8.87L) << what;
        }
    }
}

// A picture larger than the program shows is refused with its own message, not as an
// invalid file; the largest it shows still comes up. The large files cost little: a
// compressed stream that ends at once, and a sparse uncompressed file.
TEST_F(MainWindowTest, APictureTooLargeToShowSaysSo) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    MainWindow& f = start();
    const QImage before = f.background->picture().toImage();
    const QByteArray endAtOnce = bytes({0, 1});
    const struct {
        const char* what;
        QByteArray file;
        qint64 sparseSize;   // the file's size when it is to be a sparse file, else 0
        const char* message; // nullptr: shown
    } cases[] = {
        {"rle8 20000 x 20000", bitmap(20000, 20000, 8, 1, endAtOnce), 0,
         "Bakgrundsbilden är för stor: 20000 × 20000 bildpunkter. Den får ha högst 8192 × 8192 "
         "bildpunkter eller lika många i andra proportioner."},
        {"rle8 8192 x 8193", bitmap(8192, 8193, 8, 1, endAtOnce), 0,
         "Bakgrundsbilden är för stor: 8192 × 8193 bildpunkter. Den får ha högst 8192 × 8192 "
         "bildpunkter eller lika många i andra proportioner."},
        {"24 bits 20000 x 20000", bitmap(20000, 20000, 24, 0, {}), 54 + 60000LL * 20000,
         "Bakgrundsbilden är för stor: 20000 × 20000 bildpunkter. Den får ha högst 8192 × 8192 "
         "bildpunkter eller lika många i andra proportioner."},
        {"rle8 8192 x 8192", bitmap(8192, 8192, 8, 1, endAtOnce), 0, nullptr},
        {"rle8 16384 x 4096", bitmap(16384, 4096, 8, 1, endAtOnce), 0, nullptr},
    };
    for (const auto& c : cases) {
        writeFile(QStringLiteral("Venus.bmp"), c.file);
        if (c.sparseSize > 0) {
            ASSERT_TRUE(
                QFile::resize(backgrounds.filePath(QStringLiteral("Venus.bmp")), c.sparseSize));
        }
        dialogs.messages.clear();
        clickRow(f, 1);
        if (c.message != nullptr) {
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.what;
            EXPECT_EQ(dialogs.messages[0].text.toStdString(), c.message) << c.what;
            EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Error) << c.what;
            EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek")) << c.what;
            EXPECT_EQ(shownPixels(f), pixels(before)) << c.what;
        } else {
            EXPECT_TRUE(dialogs.messages.empty()) << c.what;
            const QImage shown = f.background->picture().toImage();
            EXPECT_EQ(shown.width() * qint64{shown.height()}, 8192LL * 8192) << c.what;
            f.background->setPicture(QPixmap::fromImage(before));
        }
    }
}
