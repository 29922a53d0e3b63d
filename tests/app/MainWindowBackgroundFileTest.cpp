// Background pictures of every kind of Windows bitmap the reader knows, chosen through the
// body list: complete ones are shown as they are, a cut-off one of any kind is reported and
// the picture before it stays, and one too large to show says so.
#include "MainWindowTestSupport.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>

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

// A broken file is reported once until it is changed, which its size or its time of change
// shows; files written here in quick succession may share both, so each one written anew is
// dated a second after the one before.
void dateAsNew(const QString& path) {
    static QDateTime next = QDateTime::currentDateTimeUtc().addDays(-1);
    next = next.addSecs(1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(next, QFileDevice::FileModificationTime));
}

void clickRow(MainWindow& f, int row) {
    QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {},
                      f.panel->bodyList->visualItemRect(f.panel->bodyList->item(row)).center());
}

// The report of a background file that cannot be shown: Swedish, naming the file.
QString refusal(const QString& path, const QString& reason) {
    return QStringLiteral("Bakgrundsbilden kan inte visas:\n%1\n\n%2\nProgrammet fortsätter utan "
                          "den.")
        .arg(QDir::toNativeSeparators(path), reason);
}

const QString NotABitmap = QStringLiteral(
    "Filen är ingen fullständig BMP-bild: den kan vara avkortad, tom eller en bild i ett annat "
    "format.");

QByteArray pngBytes() {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Colours[2]);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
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
    const QString venus = backgrounds.filePath(QStringLiteral("Venus.bmp"));
    for (const Stream& s : completePictures()) {
        // Cuts in the headers and the palette, and after every byte of the pixel data.
        std::vector<int> lengths = {0, 1, 2, 13, 14, 20, 30, 54, 100};
        for (int length = s.pixelsStart - 1; length < s.file.size(); ++length) {
            lengths.push_back(length);
        }
        for (const int length : lengths) {
            const std::string what = std::string(s.name) + " cut to " + std::to_string(length);
            writeFile(QStringLiteral("Venus.bmp"), s.file.left(length));
            dateAsNew(venus);
            dialogs.messages.clear();
            clickRow(f, 1);
            if (length < s.pixelsEnd) {
                ASSERT_EQ(dialogs.messages.size(), 1u) << what;
                EXPECT_EQ(dialogs.messages[0].text, refusal(venus, NotABitmap)) << what;
                EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Warning) << what;
                EXPECT_EQ(shownPixels(f), pixels(before)) << what;
            } else {
                EXPECT_TRUE(dialogs.messages.empty()) << what;
                EXPECT_EQ(shownPixels(f), expectedPixels()) << what;
                f.background->setPicture(QPixmap::fromImage(before));
            }
            EXPECT_EQ(state().a, 8.87L) << what;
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
         "Bilden är för stor: 20000 × 20000 bildpunkter. Den får ha högst 8192 × 8192 "
         "bildpunkter eller lika många i andra proportioner."},
        {"rle8 8192 x 8193", bitmap(8192, 8193, 8, 1, endAtOnce), 0,
         "Bilden är för stor: 8192 × 8193 bildpunkter. Den får ha högst 8192 × 8192 "
         "bildpunkter eller lika många i andra proportioner."},
        {"24 bits 20000 x 20000", bitmap(20000, 20000, 24, 0, {}), 54 + 60000LL * 20000,
         "Bilden är för stor: 20000 × 20000 bildpunkter. Den får ha högst 8192 × 8192 "
         "bildpunkter eller lika många i andra proportioner."},
        {"rle8 8192 x 8192", bitmap(8192, 8192, 8, 1, endAtOnce), 0, nullptr},
        {"rle8 16384 x 4096", bitmap(16384, 4096, 8, 1, endAtOnce), 0, nullptr},
    };
    for (const auto& c : cases) {
        writeFile(QStringLiteral("Venus.bmp"), c.file);
        dateAsNew(backgrounds.filePath(QStringLiteral("Venus.bmp")));
        if (c.sparseSize > 0) {
            ASSERT_TRUE(
                QFile::resize(backgrounds.filePath(QStringLiteral("Venus.bmp")), c.sparseSize));
        }
        dialogs.messages.clear();
        clickRow(f, 1);
        if (c.message != nullptr) {
            ASSERT_EQ(dialogs.messages.size(), 1u) << c.what;
            EXPECT_EQ(dialogs.messages[0].text,
                      refusal(backgrounds.filePath(QStringLiteral("Venus.bmp")),
                              QString::fromUtf8(c.message)))
                << c.what;
            EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Warning) << c.what;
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

// A broken picture of the start's body is reported once, in Swedish with its file's name, and
// passed over like a missing one: the full-screen question follows, the fields get their start
// values and the ball falls.
TEST_F(MainWindowTest, ABrokenStartPictureIsReportedAndTheStartGoesOn) {
    const QByteArray plain = bitmap(4, 3, 8, 0, Plain8);
    const struct {
        const char* what;
        QByteArray file;
        QString reason;
    } cases[] = {
        {"truncated", plain.left(plain.size() - 3), NotABitmap},
        {"one byte", QByteArray("B"), NotABitmap},
        {"empty", QByteArray(), NotABitmap},
        {"a PNG named .bmp", pngBytes(), NotABitmap},
        // The header promises 30000 rows of 90000 bytes that the file does not hold.
        {"30000 x 30000 header", bitmap(30000, 30000, 24, 0, QByteArray(64, '\0')), NotABitmap},
        {"30000 x 30000 compressed", bitmap(30000, 30000, 8, 1, bytes({0, 1})),
         QStringLiteral("Bilden är för stor: 30000 × 30000 bildpunkter. Den får ha högst 8192 × "
                        "8192 bildpunkter eller lika många i andra proportioner.")},
    };
    const QString path = backgrounds.filePath(QStringLiteral("Tellus.bmp"));
    for (const auto& c : cases) {
        dialogs.messages.clear();
        writeFile(QStringLiteral("Tellus.bmp"), c.file);
        MainWindow& f = start();
        holdTimer(f);

        ASSERT_EQ(dialogs.messages.size(), 2u) << c.what;
        EXPECT_EQ(dialogs.messages[0].text, refusal(path, c.reason)) << c.what;
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek")) << c.what;
        EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::Ok) << c.what;
        EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Warning) << c.what;
        EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Skall helskärmsläge inträdas?"))
            << c.what;
        EXPECT_TRUE(f.background->picture().isNull()) << c.what;
        EXPECT_EQ(f.panel->bodyList->currentRow(), 2) << c.what;
        EXPECT_EQ(f.panel->bounceField->text(), QStringLiteral("81")) << c.what;
        EXPECT_EQ(f.panel->massField->text(), QStringLiteral("10")) << c.what;
        EXPECT_TRUE(f.tickTimer->isActive()) << c.what;
        EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Paus")) << c.what;

        f.onTick();
        const int topBefore = f.ball->y();
        for (int i = 1; i < 50; ++i) {
            f.onTick();
        }
        EXPECT_GT(state().t, 0.49L) << c.what;
        EXPECT_EQ(f.panel->timeReadout->text(), QStringLiteral(",5")) << c.what;
        EXPECT_GT(f.ball->y(), topBefore) << c.what;
    }
}

// A broken picture of a body chosen later is reported the first time only, however often that
// body is chosen again; the picture before it stays. Replaced by a good file it is shown, and a
// file broken anew is reported anew.
TEST_F(MainWindowTest, ABrokenPictureChosenAgainIsReportedOnce) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    const QByteArray plain = bitmap(4, 3, 8, 0, Plain8);
    writeFile(QStringLiteral("Venus.bmp"), plain.left(20));
    MainWindow& f = start();
    const std::string tellus = shownPixels(f);
    const QString venus = backgrounds.filePath(QStringLiteral("Venus.bmp"));

    clickRow(f, 1);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, refusal(venus, NotABitmap));
    EXPECT_EQ(state().a, 8.87L);
    EXPECT_EQ(shownPixels(f), tellus);
    for (const int row : {2, 1, 1, 2, 1}) {
        clickRow(f, row);
    }
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(state().a, 8.87L);
    EXPECT_EQ(shownPixels(f), tellus);
    EXPECT_TRUE(f.tickTimer->isActive());

    writeFile(QStringLiteral("Venus.bmp"), plain);
    clickRow(f, 1);
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(shownPixels(f), expectedPixels());

    writeFile(QStringLiteral("Venus.bmp"), plain.left(30));
    clickRow(f, 1);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, refusal(venus, NotABitmap));
    EXPECT_EQ(shownPixels(f), expectedPixels());
}
