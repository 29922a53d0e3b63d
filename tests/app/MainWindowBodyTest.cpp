/*
 * Drives the window's body list by mouse, keyboard, accessibility action and direct call, and
 * checks that applying an entry sets the gravity in the simulation state, its readout and the
 * background picture. Background files that start() should find are written before it; the window
 * then comes up with row 2, "Tellus", at 9.78. Moving the selection with the arrow keys and
 * applying the selected entry are separate steps, so the tests look at the list's rows and at
 * state().a separately. The start-up question is the first entry in dialogs.messages, so a report
 * about a bad file comes second.
 */
#include "MainWindowTestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QDir>

#include <cstdlib>
#include <vector>

namespace {

// The rectangle is in the viewport's coordinates, not the list's: clicks go to the viewport
// unchanged, while a comparison with a grab of the whole list has to shift it first.
QRect rowRect(const MainWindow& f, int row) {
    return f.panel->bodyList->visualItemRect(f.panel->bodyList->item(row));
}

// Sent to the viewport because that is the child widget of a scroll area that receives mouse
// events. The click is a press and a release, and the release is what applies the entry.
void clickRow(MainWindow& f, int row) {
    QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {}, rowRect(f, row).center());
}

QRgb backgroundPixel(const MainWindow& f) {
    // A null pixmap has no pixel to read, so it yields 0. That value has alpha 0, while qRgb()
    // sets alpha to 255, so "no picture" can't be mistaken for an expected colour, not even black.
    const QPixmap picture = f.background->picture();
    return picture.isNull() ? 0 : picture.toImage().pixel(0, 0);
}

} // namespace

// One entry of the list and what applying it must give.
struct BodyCase {
    int row;
    // Compared with EXPECT_EQ, without tolerance, so the values below carry the L suffix; a double
    // literal such as 3.701 could differ from the long double in its last digits.
    Extended gravity;
    // One decimal with a comma and no zero before it: 23.12 shows as "23,1", 11.0 as "11,0" and
    // 0.58 as ",6".
    const char* readout;
    // UTF-8, since "Tellus-Månen.bmp" has a letter outside ASCII; it is converted with
    // QString::fromUtf8.
    const char* file;
};

class BodySelectionTest : public MainWindowTest, public ::testing::WithParamInterface<BodyCase> {};

TEST_P(BodySelectionTest, AMouseReleaseAppliesGravityReadoutAndBackground) {
    writeBackground(QString::fromUtf8(GetParam().file), QColor(10, 20, 30));
    MainWindow& f = start();
    // Paused before the state is copied, so that no tick can move the ball between the copy and
    // the comparisons; a difference in y, v or t then comes from the click itself.
    f.togglePause();
    const TSimState before = state();

    clickRow(f, GetParam().row);

    EXPECT_EQ(state().a, GetParam().gravity);
    EXPECT_EQ(f.panel->accelerationReadout->text(), QString::fromUtf8(GetParam().readout));
    EXPECT_EQ(backgroundPixel(f), qRgb(10, 20, 30));
    // Nothing else of the state changes.
    EXPECT_EQ(state().y, before.y);
    EXPECT_EQ(state().v, before.v);
    EXPECT_EQ(state().t, before.t);
    EXPECT_EQ(state().k, before.k);
    EXPECT_EQ(state().m, before.m);
    EXPECT_EQ(state().ppm, before.ppm);
    // Choosing a body must not set a paused simulation going again.
    EXPECT_FALSE(f.tickTimer->isActive());
}

// The row number makes the name of each case, so two cases for the same row would clash.
INSTANTIATE_TEST_SUITE_P(Bodies, BodySelectionTest,
                         ::testing::Values(BodyCase{0, 3.701L, "3,7", "Merkurius.bmp"},
                                           BodyCase{3, 1.622L, "1,6", "Tellus-Månen.bmp"},
                                           BodyCase{5, 23.12L, "23,1", "Jupiter.bmp"},
                                           BodyCase{8, 11.0L, "11,0", "Neptunus.bmp"},
                                           BodyCase{9, 0.58L, ",6", "Pluto.bmp"}),
                         [](const auto& info) { return "row" + std::to_string(info.param.row); });

// Unlike a broken file, a missing one is no reason for a message: gravity and readout change to
// those of the new body, and the picture stays.
TEST_F(MainWindowTest, AMissingFileKeepsTheBackgroundOfTheBodyBefore) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    MainWindow& f = start();
    EXPECT_EQ(backgroundPixel(f), qRgb(1, 2, 3));

    clickRow(f, 4); // Mars, which has no file here
    EXPECT_EQ(state().a, 3.69L);
    EXPECT_EQ(f.panel->accelerationReadout->text(), QStringLiteral("3,7"));
    EXPECT_EQ(backgroundPixel(f), qRgb(1, 2, 3));
    EXPECT_EQ(dialogs.messages.size(), 1u); // only the start-up question
}

TEST_F(MainWindowTest, ABrokenFileIsReportedAndTheOldBackgroundStays) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    // Starts with the letters "BM" like a real bitmap, so looking at those two bytes alone would
    // not be enough to reject it.
    writeFile(QStringLiteral("Venus.bmp"), QByteArray("BM this is not a bitmap"));
    MainWindow& f = start();

    clickRow(f, 1);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    // Only the beginning is compared: the reason that follows the file's name is left open here.
    EXPECT_TRUE(dialogs.messages[1].text.startsWith(
        QStringLiteral("Bakgrundsbilden kan inte visas:\n%1\n")
            .arg(QDir::toNativeSeparators(backgrounds.filePath(QStringLiteral("Venus.bmp"))))))
        << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(dialogs.messages[1].icon, TMsgIcon::Warning);
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(state().a, 8.87L);
    EXPECT_EQ(f.panel->accelerationReadout->text(), QStringLiteral("8,9"));
    EXPECT_EQ(backgroundPixel(f), qRgb(1, 2, 3));
    // The report must not leave the simulation stopped.
    EXPECT_TRUE(f.tickTimer->isActive());
}

TEST_F(MainWindowTest, ADirectoryWithTheNameIsPassedOver) {
    // A name that exists but belongs to a directory must count as missing, not as a broken file;
    // the single message expected below is the start-up question.
    ASSERT_TRUE(QDir(backgrounds.path()).mkdir(QStringLiteral("Mars.bmp")));
    MainWindow& f = start();
    clickRow(f, 4);
    EXPECT_EQ(state().a, 3.69L);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(MainWindowTest, ClickingTheSelectedEntryReadsItsFileAgain) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(1, 2, 3));
    MainWindow& f = start();
    // Overwritten after the start has already loaded the first colour. Row 2 is selected already,
    // so the new colour can show only if a click on an unchanged selection still reads the file.
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(4, 5, 6));
    clickRow(f, 2);
    EXPECT_EQ(state().a, 9.78L);
    EXPECT_EQ(backgroundPixel(f), qRgb(4, 5, 6));
}

TEST_F(MainWindowTest, KeyboardSelectionAppliesNothingUntilAMouseRelease) {
    writeBackground(QStringLiteral("Tellus-Månen.bmp"), QColor(7, 8, 9));
    MainWindow& f = start();
    f.panel->bodyList->setFocus();
    QTest::keyClick(f.panel->bodyList, Qt::Key_Down);
    // The key has moved the selection from row 2 to 3, while gravity, readout and picture still
    // belong to row 2 until something applies the new entry.
    EXPECT_EQ(f.panel->bodyList->currentRow(), 3);
    EXPECT_EQ(state().a, 9.78L);
    EXPECT_EQ(f.panel->accelerationReadout->text(), QStringLiteral("9,8"));
    EXPECT_NE(backgroundPixel(f), qRgb(7, 8, 9));

    // The next mouse release over the list applies the entry then selected.
    clickRow(f, 3);
    EXPECT_EQ(state().a, 1.622L);
    EXPECT_EQ(backgroundPixel(f), qRgb(7, 8, 9));
}

// Return, Enter and Space in the list apply the selected entry as a mouse release does; the
// arrow keys before them applied nothing.
class BodyKeyTest : public MainWindowTest, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(BodyKeyTest, AppliesTheSelectedEntry) {
    writeBackground(QStringLiteral("Mars.bmp"), QColor(11, 12, 13));
    MainWindow& f = start();
    f.panel->bodyList->setFocus();
    QTest::keyClick(f.panel->bodyList, Qt::Key_Down);
    QTest::keyClick(f.panel->bodyList, Qt::Key_Down);
    ASSERT_EQ(f.panel->bodyList->currentRow(), 4);
    // Guards the test's meaning: if the arrow keys had applied row 4 themselves, the key under
    // test would have nothing left to prove.
    EXPECT_EQ(state().a, 9.78L);

    QTest::keyClick(f.panel->bodyList, GetParam());
    EXPECT_EQ(f.model().body(), 4);
    EXPECT_EQ(state().a, 3.69L);
    EXPECT_EQ(f.panel->accelerationReadout->text(), QStringLiteral("3,7"));
    EXPECT_EQ(backgroundPixel(f), qRgb(11, 12, 13));
    EXPECT_EQ(f.panel->bodyList->currentRow(), 4);
}

INSTANTIATE_TEST_SUITE_P(Keys, BodyKeyTest,
                         ::testing::Values(Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space));

// A screen reader's action on an entry of the list applies that entry, as Return does: the
// entry the arrow keys selected, and another one, which becomes the selected entry too.
TEST_F(MainWindowTest, AReadersActionOnAListEntryAppliesIt) {
    MainWindow& f = start();
    f.panel->bodyList->setFocus();
    QTest::keyClick(f.panel->bodyList, Qt::Key_Down);
    QTest::keyClick(f.panel->bodyList, Qt::Key_Down);
    ASSERT_EQ(f.panel->bodyList->currentRow(), 4);
    ASSERT_EQ(state().a, 9.78L);
    struct Case {
        int row;
        long double acceleration;
        const char* shown;
    };
    // The first case applies the row the arrow keys reached; the second names a row that is not
    // selected, so the action has to move the selection from 4 to 1 as well.
    const Case cases[] = {{4, 3.69L, "3,7"}, {1, 8.87L, "8,9"}};
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(f.panel->bodyList);
    ASSERT_NE(list, nullptr);
    // One child for each row, with no headers or extra cells between them, is what lets
    // child(c.row) below stand for the list's row of that number.
    ASSERT_EQ(list->childCount(), f.panel->bodyList->count());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QAccessibleInterface* entry = list->child(c.row);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->role(), QAccessible::ListItem);
        EXPECT_EQ(entry->text(QAccessible::Name), f.panel->bodyList->item(c.row)->text());
        EXPECT_EQ(list->indexOfChild(entry), c.row);
        QAccessibleActionInterface* action = entry->actionInterface();
        ASSERT_NE(action, nullptr);
        // With exactly one action offered, first() is certain to be the one that applies the
        // entry.
        ASSERT_EQ(action->actionNames().size(), 1);
        action->doAction(action->actionNames().first());
        EXPECT_EQ(f.model().body(), c.row);
        EXPECT_EQ(state().a, c.acceleration);
        EXPECT_EQ(f.panel->accelerationReadout->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(f.panel->bodyList->selectedRow(), c.row);
        EXPECT_TRUE(entry->state().selected);
    }
}

TEST_F(MainWindowTest, ABodyChangeDuringAFallKeepsHeightAndVelocity) {
    MainWindow& f = start(TMsgResult::No, /*show=*/false);
    // Fifty ticks called by hand give the ball a velocity, so that one wrongly reset by the change
    // of body would be noticed.
    for (int i = 0; i < 50; ++i) {
        f.onTick();
    }
    const TSimState before = state();
    const QString velocity = f.panel->velocityReadout->text();
    f.chooseBody(9);
    EXPECT_EQ(state().y, before.y);
    EXPECT_EQ(state().v, before.v);
    EXPECT_EQ(f.panel->velocityReadout->text(), velocity);
    f.onTick();
    // One tick adds the new gravity times 0.01 to the old velocity: 0.58 × 0.01 = 0.0058. The
    // comparison is exact, so the expected value is worked out in long double too.
    EXPECT_EQ(state().v, 0.58L * 0.01L + before.v);
}

TEST_F(MainWindowTest, ABackgroundLargerThanTheWindowIsShownAtItsOwnSize) {
    writeBackground(QStringLiteral("Tellus.bmp"), QColor(50, 60, 70), QSize(1000, 700));
    MainWindow& f = start();
    // The picture keeps its 1000 × 700 pixels while the widget that shows it has the window's
    // size, so the picture is not scaled to fit.
    EXPECT_EQ(f.background->picture().size(), QSize(1000, 700));
    EXPECT_EQ(f.background->size(), f.size());
}

namespace {

// The rows of the list that are selected.
std::vector<int> selectedRows(const MainWindow& f) {
    // Gives an empty vector when nothing is selected, so comparing with a one-element vector
    // checks both that a selection exists and that it is the only one.
    std::vector<int> rows;
    for (const QListWidgetItem* item : f.panel->bodyList->selectedItems()) {
        rows.push_back(f.panel->bodyList->row(item));
    }
    return rows;
}

// A point of the list's empty strip below "Pluto".
QPoint belowTheLastRow(const MainWindow& f) {
    const QRect last = rowRect(f, 9);
    const QPoint at(last.center().x(), last.bottom() + 4);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one. The two checks make sure the point is inside the viewport and on
    // no entry; otherwise the tests using it would click something else.
    EXPECT_LT(at.y(), f.panel->bodyList->viewport()->height());
    EXPECT_FALSE(f.panel->bodyList->indexAt(at).isValid());
    return at;
}

} // namespace

// Moved with the keyboard, the selection stays where it is when the empty strip below the last
// entry is clicked; that click applies the entry that is selected and highlighted.
TEST_F(MainWindowTest, ClickingBelowTheLastEntryKeepsTheSelection) {
    MainWindow& f = start();
    holdTimer(f);
    QApplication::setActiveWindow(&f);
    // The keys below go to the window and from there to the widget with the focus, which needs the
    // window to be active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.panel->bodyList->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.windowHandle(), Qt::Key_Down);
    QTest::keyClick(f.windowHandle(), Qt::Key_Down);
    EXPECT_EQ(selectedRows(f), std::vector<int>{4});

    QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {}, belowTheLastRow(f));
    EXPECT_EQ(selectedRows(f), std::vector<int>{4});
    EXPECT_EQ(state().a, 3.69L);
    EXPECT_EQ(f.panel->accelerationReadout->text(), QStringLiteral("3,7"));
}

namespace {

struct ListClickCase {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    int row; // -1: the empty strip below the last entry
    bool doubleClick;
};

} // namespace

class ListClickTest : public MainWindowTest, public ::testing::WithParamInterface<ListClickCase> {};

// Only the left button moves the selection, and no click leaves the list without one: after
// these clicks "Tellus" is still selected and still the body in force.
TEST_P(ListClickTest, TheSelectionStays) {
    MainWindow& f = start();
    holdTimer(f);
    const ListClickCase& c = GetParam();
    // A negative row stands for the strip below the entries; rowRect() must not be asked for it,
    // as the list has no such item.
    const QPoint at = c.row < 0 ? belowTheLastRow(f) : rowRect(f, c.row).center();
    QWidget* viewport = f.panel->bodyList->viewport();
    if (c.doubleClick) {
        QTest::mouseDClick(viewport, c.button, c.modifiers, at);
    } else {
        QTest::mouseClick(viewport, c.button, c.modifiers, at);
    }
    // The rows, the current row and the gravity are checked separately, since a click could clear
    // the highlight or apply another body while the current row stays 2. A Ctrl click on the
    // selected entry, for one, normally deselects it in a Qt list.
    EXPECT_EQ(selectedRows(f), std::vector<int>{2});
    EXPECT_EQ(f.panel->bodyList->currentRow(), 2);
    EXPECT_EQ(state().a, 9.78L);
    EXPECT_EQ(f.panel->accelerationReadout->text(), QStringLiteral("9,8"));
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ListClickTest,
    ::testing::Values(ListClickCase{"RightOnVenus", Qt::RightButton, {}, 1, false},
                      ListClickCase{"MiddleOnPluto", Qt::MiddleButton, {}, 9, false},
                      ListClickCase{"RightDoubleOnMars", Qt::RightButton, {}, 4, true},
                      ListClickCase{"CtrlLeftOnTheSelected", Qt::LeftButton, Qt::ControlModifier, 2,
                                    false},
                      ListClickCase{"LeftBelowTheLast", Qt::LeftButton, {}, -1, false},
                      ListClickCase{"LeftDoubleBelowTheLast", Qt::LeftButton, {}, -1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Reached with Tab, the list marks its selected entry as the one with the focus; nothing else
// of the list changes.
TEST_F(MainWindowTest, TheListShowsAFocusMarkAfterTab) {
    MainWindow& f = start();
    holdTimer(f);
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // The focus starts on the button from which one Tab leads to the list, and the first grab is
    // taken while the list is still without it.
    f.panel->pauseButton->setFocus(Qt::TabFocusReason);
    const QImage before = f.panel->bodyList->grab().toImage();
    QTest::keyClick(f.windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f.panel->bodyList);
    const QImage after = f.panel->bodyList->grab().toImage();
    // Both images are read at the same coordinates below, so they must be equally large.
    ASSERT_EQ(before.size(), after.size());

    // The grabs cover the whole list with its frame, so the row's rectangle is moved from viewport
    // to list coordinates.
    const QRect row = rowRect(f, 2).translated(f.panel->bodyList->viewport()->pos());
    int changedOnTheEdge = 0;
    int edgePixels = 0;
    int changedElsewhere = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            const QRgb was = before.pixel(x, y);
            const QRgb is = after.pixel(x, y);
            // Any difference counts as changed, which is the strict test for the other rows. The
            // mark itself needs a step of at least 96 in one channel: white turning to 159 grey
            // counts, to 160 does not.
            const bool changed = was != is;
            // A mark that can be seen stands out from what was there before.
            const bool contrasting = std::abs(qRed(was) - qRed(is)) >= 96 ||
                                     std::abs(qGreen(was) - qGreen(is)) >= 96 ||
                                     std::abs(qBlue(was) - qBlue(is)) >= 96;
            if (!row.contains(x, y)) {
                // The list's own frame may show the focus too; the other rows stay as they were.
                const QRect inner = f.panel->bodyList->viewport()->geometry();
                if (inner.contains(x, y) && changed) {
                    ++changedElsewhere;
                }
                continue;
            }
            // The outermost ring of pixels of the entry; changes further inside it are not counted
            // at all.
            const bool onEdge =
                y == row.top() || y == row.bottom() || x == row.left() || x == row.right();
            if (onEdge) {
                // An entry of 100 × 16 pixels would have 2 × 100 + 2 × 16 − 4 = 228 edge pixels,
                // the corners counted once, and at least 114 of them would have to change visibly.
                ++edgePixels;
                changedOnTheEdge += contrasting ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(changedElsewhere, 0);
    // A dotted frame shows in at least every other pixel around the entry.
    EXPECT_GE(changedOnTheEdge * 2, edgePixels) << changedOnTheEdge << " of " << edgePixels;
}
