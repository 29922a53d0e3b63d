#include "MainWindowTestSupport.h"

#include <QDir>
#include <QPaintEvent>
#include <QRegion>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// A 24-bit uncompressed BMP header for the given size, with `pixelBytes` bytes of pixel
// data following (rows padded to four bytes).
QByteArray bmpHeader(qint32 width, qint32 height, quint32 pixelBytes) {
    QByteArray h(54, '\0');
    auto put32 = [&h](int at, quint32 v) {
        for (int i = 0; i < 4; ++i) {
            h[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    h[0] = 'B';
    h[1] = 'M';
    put32(2, 54 + pixelBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<quint32>(width));
    put32(22, static_cast<quint32>(height));
    h[26] = 1;  // planes
    h[28] = 24; // bits per pixel
    put32(34, pixelBytes);
    return h;
}

struct BadFileCase {
    const char* name;
    QByteArray bytes;
};

// Collects the areas a widget is asked to paint.
class PaintRecorder : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

} // namespace

class BadBackgroundTest : public MainWindowTest,
                          public ::testing::WithParamInterface<BadFileCase> {};

// A background file that is no readable picture is reported, and the picture before it stays.
TEST_P(BadBackgroundTest, ThroughTheListIsReportedAndTheOldPictureStays) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    writeFile(QStringLiteral("Venus.bmp"), GetParam().bytes);
    MainWindow& f = start();
    const QImage before = f.background->picture().toImage();

    const QRect row = f.panel->bodyList->visualItemRect(f.panel->bodyList->item(1));
    QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {}, row.center());

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(
        QStringLiteral("Bakgrundsbilden kan inte visas:\n%1\n")
            .arg(QDir::toNativeSeparators(backgrounds.filePath(QStringLiteral("Venus.bmp"))))))
        << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(dialogs.messages[1].icon, TMsgIcon::Warning);
    EXPECT_EQ(f.background->picture().toImage(), before);
    EXPECT_EQ(state().a, 8.87L);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadBackgroundTest,
    ::testing::Values(
        BadFileCase{"empty", QByteArray()},
        BadFileCase{"wrong_header", QByteArray("GIF89a this is something else entirely")},
        BadFileCase{"header_only", bmpHeader(40, 30, 120 * 30)},
        BadFileCase{"truncated", bmpHeader(40, 30, 120 * 30) + QByteArray(500, '\x40')},
        BadFileCase{"huge_dimensions", bmpHeader(200000, 200000, 0) + QByteArray(64, '\0')},
        BadFileCase{"negative_width", bmpHeader(-40, 30, 120 * 30) + QByteArray(3600, '\0')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, APipeWithTheNameIsPassedOverWithoutWaiting) {
    const QByteArray path = QFile::encodeName(backgrounds.filePath(QStringLiteral("Mars.bmp")));
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0);
    MainWindow& f = start();
    f.chooseBody(4);
    EXPECT_EQ(state().a, 3.69L);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// A tick repaints the ball's old and new places and the readouts that changed, not the scene.
TEST_F(MainWindowTest, ATickRepaintsOnlyWhatMoved) {
    MainWindow& f = startStill(true);
    for (int i = 0; i < 30; ++i) {
        f.onTick(); // under way, so that every tick moves the ball
    }
    QTest::qWait(50); // let the first full paint settle

    PaintRecorder scene;
    PaintRecorder panel;
    f.background->installEventFilter(&scene);
    f.panel->panelFrame->installEventFilter(&panel);
    const QRect before = f.ball->geometry();
    f.onTick();
    const QRect after = f.ball->geometry();
    ASSERT_NE(before, after);
    QTest::qWait(50);

    EXPECT_FALSE(scene.painted.isEmpty());
    EXPECT_TRUE((scene.painted - QRegion(before) - QRegion(after)).isEmpty())
        << "scene repainted beyond the ball";
    // Of the panel only the readout labels that changed are repainted.
    QRegion readouts;
    for (const QLabel* label : {f.panel->timeReadout, f.panel->velocityReadout,
                                f.panel->energyReadout, f.panel->heightReadout}) {
        // The shape fills the panel from its corner: panel and shape coordinates agree.
        readouts += QRect(label->mapTo(f.panel, QPoint(0, 0)), label->size());
    }
    EXPECT_TRUE((panel.painted - readouts).isEmpty()) << "panel repainted beyond the readouts";

    // A ball at rest with unchanged readouts repaints nothing of the scene.
    holdTimer(f);
    state().a = 0;
    state().v = 0;
    f.onTick();
    QTest::qWait(30);
    scene.painted = QRegion();
    f.onTick();
    QTest::qWait(30);
    EXPECT_TRUE(scene.painted.isEmpty());
}
