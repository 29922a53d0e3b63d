/*
 * Tests choosing a celestial body in the list: the gravity, the acceleration readout and the
 * background picture it brings. Bitmaps are written into the fixture's background folder, a form
 * is started and a list row is clicked; the results are read from the global SimState, the label
 * and the top-left pixel of the scene. A plain, distinct colour per file tells which bitmap is
 * showing. The form starts on row 2, Tellus, so a bitmap for that body must be written before
 * start() if the test needs an initial background.
 */
#include "FormTestSupport.h"

namespace {

// The rectangle is in the coordinates of the list's viewport, which is why clickRow sends its
// click to the viewport and not to the list.
QRect rowRect(const TForm1& f, int row) {
    return f.lbPlanetSelector->visualItemRect(f.lbPlanetSelector->item(row));
}

void clickRow(TForm1& f, int row) {
    QTest::mouseClick(f.lbPlanetSelector->viewport(), Qt::LeftButton, {}, rowRect(f, row).center());
}

// Returns 0 when there is no picture. qRgb gives an opaque colour with alpha 255, so 0 can never
// match an expected colour by accident.
QRgb backgroundPixel(const TForm1& f) {
    const QPixmap picture = f.img_bk->picture();
    return picture.isNull() ? 0 : picture.toImage().pixel(0, 0);
}

} // namespace

// One list row with the gravity it sets, the readout it gives and the bitmap it loads. The strings
// are UTF-8, since a file name can contain letters such as å.
struct BodyCase {
    int row;
    Extended gravity;
    const char* readout;
    const char* file;
};

class BodySelectionTest : public FormTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodySelectionTest, AMouseReleaseAppliesGravityReadoutAndBackground) {
    // Only this body's bitmap exists, and no case uses the start row 2, so the colour can come
    // only from the click.
    writeBackground(QString::fromUtf8(GetParam().file), QColor(10, 20, 30));
    TForm1& f = start();
    // With the timer running, a tick during the click could change y, v and t and spoil the
    // comparison with the copy taken below.
    f.Timer->stop();
    const TSimState before = SimState;

    clickRow(f, GetParam().row);

    EXPECT_EQ(SimState.a, GetParam().gravity);
    EXPECT_EQ(f.lbl_a->text(), QString::fromUtf8(GetParam().readout));
    EXPECT_EQ(backgroundPixel(f), qRgb(10, 20, 30));
    // Nothing else of the state changes.
    EXPECT_EQ(SimState.y, before.y);
    EXPECT_EQ(SimState.v, before.v);
    EXPECT_EQ(SimState.t, before.t);
    EXPECT_EQ(SimState.k, before.k);
    EXPECT_EQ(SimState.m, before.m);
    EXPECT_EQ(SimState.ppm, before.ppm);
    EXPECT_FALSE(f.Timer->isActive());
}

// Readouts have one decimal and no zero before the comma, so 0.58 gives ",6" while 11.0 keeps its
// decimal as "11,0".
INSTANTIATE_TEST_SUITE_P(Bodies, BodySelectionTest,
                         ::testing::Values(BodyCase{0, 3.701L, "3,7", "Merkurius.bmp"},
                                           BodyCase{3, 1.622L, "1,6", "Tellus-Månen.bmp"},
                                           BodyCase{5, 23.12L, "23,1", "Jupiter.bmp"},
                                           BodyCase{8, 11.0L, "11,0", "Neptunus.bmp"},
                                           BodyCase{9, 0.58L, ",6", "Pluto.bmp"}),
                         [](const auto& info) { return "row" + std::to_string(info.param.row); });

TEST_F(FormTest, AMissingFileKeepsTheBackgroundOfTheBodyBefore) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    TForm1& f = start();
    EXPECT_EQ(backgroundPixel(f), qRgb(1, 2, 3));

    clickRow(f, 4); // Mars, which has no file here
    EXPECT_EQ(SimState.a, 3.69L);
    EXPECT_EQ(f.lbl_a->text(), QStringLiteral("3,7"));
    EXPECT_EQ(backgroundPixel(f), qRgb(1, 2, 3));
    EXPECT_EQ(dialogs.messages.size(), 1u); // only the start-up question
}

TEST_F(FormTest, ABrokenFileIsReportedAndTheOldBackgroundStays) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    // The content begins with the bitmap signature BM, but what follows is no valid header, so the
    // file is found and then fails to load.
    writeFile(QStringLiteral("Venus.bmp"), QByteArray("BM this is not a bitmap"));
    TForm1& f = start();

    clickRow(f, 1);
    // The first message is the start-up question, so the report is at index 1; the assertion
    // guards that access.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Bitmap image is not valid."));
    EXPECT_EQ(dialogs.messages[1].icon, TMsgIcon::Error);
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Tyngdlek"));
    // The gravity and its readout change even though the picture could not be loaded.
    EXPECT_EQ(SimState.a, 8.87L);
    EXPECT_EQ(f.lbl_a->text(), QStringLiteral("8,9"));
    EXPECT_EQ(backgroundPixel(f), qRgb(1, 2, 3));
    EXPECT_TRUE(f.Timer->isActive());
}

TEST_F(FormTest, ADirectoryWithTheNameIsPassedOver) {
    // The path exists but is no regular file. It counts as missing: gravity is applied and no
    // error is shown.
    ASSERT_TRUE(QDir(backgrounds.path()).mkdir(QStringLiteral("Mars.bmp")));
    TForm1& f = start();
    clickRow(f, 4);
    EXPECT_EQ(SimState.a, 3.69L);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(FormTest, ClickingTheSelectedEntryReadsItsFileAgain) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    TForm1& f = start();
    // The file changes while its row is already selected, so the new colour appears only if the
    // click loads it again.
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(4, 5, 6));
    clickRow(f, 2);
    EXPECT_EQ(SimState.a, 9.78L);
    EXPECT_EQ(backgroundPixel(f), qRgb(4, 5, 6));
}

TEST_F(FormTest, KeyboardSelectionAppliesNothingUntilAMouseRelease) {
    writeBackground(QStringLiteral("Tellus-Månen.bmp"), QColor(7, 8, 9));
    TForm1& f = start();
    f.lbPlanetSelector->setFocus();
    QTest::keyClick(f.lbPlanetSelector, Qt::Key_Down);
    EXPECT_EQ(f.lbPlanetSelector->currentRow(), 3);
    EXPECT_EQ(SimState.a, 9.78L);
    EXPECT_EQ(f.lbl_a->text(), QStringLiteral("9,8"));
    // Tellus has no bitmap here, so the pixel is compared only with the colour that must not
    // appear yet.
    EXPECT_NE(backgroundPixel(f), qRgb(7, 8, 9));

    // The next mouse release over the list applies the entry then selected.
    clickRow(f, 3);
    EXPECT_EQ(SimState.a, 1.622L);
    EXPECT_EQ(backgroundPixel(f), qRgb(7, 8, 9));
}

TEST_F(FormTest, ABodyChangeDuringAFallKeepsHeightAndVelocity) {
    TForm1& f = start(TMsgResult::No, /*show=*/false);
    for (int i = 0; i < 50; ++i) {
        f.TimerTimer();
    }
    const TSimState before = SimState;
    const QString velocity = f.lbl_v->text();
    // Called directly, without the list, to change the body between two ticks.
    f.SetPlanet(9);
    EXPECT_EQ(SimState.y, before.y);
    EXPECT_EQ(SimState.v, before.v);
    EXPECT_EQ(f.lbl_v->text(), velocity);
    f.TimerTimer();
    // One tick adds gravity times 0.01 s to the velocity, now with the new body's 0.58. The
    // comparison is exact, so the expression has to round as the simulation step does.
    EXPECT_EQ(SimState.v, 0.58L * 0.01L + before.v);
}

TEST_F(FormTest, ABackgroundLargerThanTheWindowIsShownAtItsOwnSize) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(50, 60, 70), QSize(1000, 700));
    TForm1& f = start();
    // The picture is neither scaled nor cropped; the widget keeps the window's size and shows only
    // the part that fits.
    EXPECT_EQ(f.img_bk->picture().size(), QSize(1000, 700));
    EXPECT_EQ(f.img_bk->size(), f.size());
}
