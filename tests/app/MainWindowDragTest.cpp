#include "MainWindowTestSupport.h"

#include <QApplication>

#include <functional>

namespace {

// Pointer positions in window coordinates.
void press(MainWindow& f, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(&f, button, {}, at);
}
void moveTo(MainWindow& f, QPoint at) {
    QTest::mouseMove(&f, at);
}
void release(MainWindow& f, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(&f, button, {}, at);
}

} // namespace

class DragTest : public MainWindowTest {
protected:
    MainWindow& startStill(bool running) {
        MainWindow& f = MainWindowTest::startStill(running);
        f.model().placeBall(240, 100);
        return f;
    }
};

TEST_F(DragTest, ADragWhileRunningPausesMovesAndResumes) {
    MainWindow& f = startStill(true);
    const QPoint grab(250, 110); // (10, 10) inside the ball
    press(f, grab);
    EXPECT_TRUE(f.model().dragging());
    EXPECT_TRUE(f.model().resumesAfterDrag());
    EXPECT_EQ(f.model().grabX(), 10);
    EXPECT_EQ(f.model().grabY(), 10);
    EXPECT_FALSE(f.tickTimer->isActive());
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Fortsätt"));

    state().v = 5;
    f.panel->timeReadout->setText(QStringLiteral("9,9"));
    moveTo(f, QPoint(300, 200));
    EXPECT_EQ(f.ball->pos(), QPoint(290, 190));
    EXPECT_EQ(state().v, 0.0L);
    EXPECT_EQ(state().y, PTM(state(), 190));
    EXPECT_EQ(f.panel->velocityReadout->text(), QStringLiteral(",0"));
    EXPECT_EQ(f.panel->energyReadout->text(), QStringLiteral(",0"));
    EXPECT_EQ(f.panel->heightReadout->text(),
              f.readoutText(HeightAboveGround(state(), f.height(), 31)));
    EXPECT_EQ(f.panel->heightReadout->text(), QStringLiteral("17,8")); // (576 - 221) / 20 = 17.75
    EXPECT_EQ(f.panel->timeReadout->text(), QStringLiteral("9,9"));

    release(f, QPoint(300, 200));
    EXPECT_FALSE(f.model().dragging());
    EXPECT_TRUE(f.tickTimer->isActive());
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Paus"));
}

TEST_F(DragTest, ADragWhilePausedStaysPaused) {
    MainWindow& f = startStill(false);
    press(f, QPoint(250, 110));
    EXPECT_FALSE(f.model().resumesAfterDrag());
    moveTo(f, QPoint(250, 150));
    EXPECT_EQ(f.ball->y(), 140);
    release(f, QPoint(250, 150));
    EXPECT_FALSE(f.tickTimer->isActive());
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Fortsätt"));
}

TEST_F(DragTest, TheLowerLimitComesFromTheOuterHeight) {
    MainWindow& f = startStill(true);
    const int lowest = f.outerHeight() - 31 - 30;
    press(f, QPoint(250, 110));
    moveTo(f, QPoint(250, 590)); // far below the floor, still inside the window
    EXPECT_EQ(f.ball->y(), lowest);
    EXPECT_EQ(state().y, PTM(state(), lowest));
    // With a frame the limit lies below the resting place on the ground line.
    const int frame = f.outerHeight() - f.height();
    EXPECT_EQ(lowest, 545 + frame);
    release(f, QPoint(250, 590));

    // Dropped over the ground, the next step puts it back onto the ground line.
    f.onTick();
    EXPECT_EQ(f.ball->y(), 545);
}

TEST_F(DragTest, AboveTheTopAndPastTheGroundThenFallingOff) {
    MainWindow& f = startStill(true);
    press(f, QPoint(250, 110));
    moveTo(f, QPoint(250, 5));
    moveTo(f, QPoint(250, -40)); // above the window: the left button keeps the mouse
    EXPECT_EQ(f.ball->y(), -50);
    EXPECT_LT(state().y, 0.0L);
    moveTo(f, QPoint(720, -40)); // past the right end of the ground
    EXPECT_EQ(f.ball->x(), 710);
    release(f, QPoint(720, -40));
    EXPECT_TRUE(f.tickTimer->isActive());

    int ticks = 0;
    while (f.tickTimer->isActive() && ticks < 2000) {
        f.onTick();
        ++ticks;
    }
    EXPECT_FALSE(f.tickTimer->isActive());
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Fortsätt"));
    EXPECT_EQ(f.ball->pos(), QPoint(710, 72));
    EXPECT_EQ(state().v, 0.0L);
}

TEST_F(DragTest, ASecondPressDuringADragKeepsTheSimulationPausedAfterwards) {
    MainWindow& f = startStill(true);
    press(f, QPoint(250, 110));
    moveTo(f, QPoint(255, 115));
    f.model().placeBall(f.ball->x() + 3, f.ball->y() + 4); // so that the grab point differs
    press(f, QPoint(255, 115), Qt::RightButton);
    EXPECT_TRUE(f.model().dragging());
    EXPECT_FALSE(f.model().resumesAfterDrag());
    EXPECT_EQ(f.model().grabX(), 7);
    EXPECT_EQ(f.model().grabY(), 6);
    release(f, QPoint(255, 115), Qt::RightButton);
    release(f, QPoint(255, 115));
    EXPECT_FALSE(f.model().dragging());
    EXPECT_FALSE(f.tickTimer->isActive());
}

TEST_F(DragTest, AReleaseWithoutADragStillActsOnWasRunning) {
    MainWindow& f = startStill(true);
    press(f, QPoint(250, 110));
    release(f, QPoint(250, 110));
    ASSERT_TRUE(f.tickTimer->isActive());
    ASSERT_TRUE(f.model().resumesAfterDrag());

    // A right button pressed elsewhere and released over the ball: Qt would deliver that
    // release elsewhere, so it reaches the ball as the ball's own release.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), f.ball->mapToGlobal(QPointF(5, 5)),
                   Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.ball, &up);
    EXPECT_FALSE(f.model().dragging());
    EXPECT_FALSE(f.tickTimer->isActive()); // the toggle paused the running simulation
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Fortsätt"));
}

TEST_F(DragTest, ARightButtonDragOnlyFollowsThePointerOverTheBall) {
    MainWindow& f = startStill(true);
    press(f, QPoint(250, 110), Qt::RightButton);
    EXPECT_TRUE(f.model().dragging());
    moveTo(f, QPoint(252, 112)); // over the ball: it follows
    EXPECT_EQ(f.ball->pos(), QPoint(242, 102));
    moveTo(f, QPoint(400, 300)); // off the ball: nothing reaches it
    EXPECT_EQ(f.ball->pos(), QPoint(242, 102));
    release(f, QPoint(400, 300), Qt::RightButton);
    EXPECT_TRUE(f.model().dragging());
    EXPECT_FALSE(f.tickTimer->isActive());

    // Back over the ball with no button held, the ball jumps to put the grab point under the
    // pointer; a press and release over it end the drag.
    moveTo(f, QPoint(260, 120));
    EXPECT_EQ(f.ball->pos(), QPoint(250, 110));
    press(f, QPoint(262, 122));
    release(f, QPoint(262, 122));
    EXPECT_FALSE(f.model().dragging());
}

TEST_F(DragTest, AMoveWithoutADragChangesNothing) {
    MainWindow& f = startStill(false);
    state().v = 3;
    moveTo(f, QPoint(250, 110));
    moveTo(f, QPoint(255, 112));
    EXPECT_EQ(f.ball->pos(), QPoint(240, 100));
    EXPECT_EQ(state().v, 3.0L);
}

TEST_F(DragTest, ThePressWorksOnTheTransparentCorners) {
    MainWindow& f = startStill(true);
    press(f, QPoint(240, 100)); // the ball's top-left pixel, white in the picture
    EXPECT_TRUE(f.model().dragging());
    release(f, QPoint(240, 100));
}

TEST_F(DragTest, ARightPressOnTheBallOpensNoContextMenu) {
    MainWindow& f = startStill(true);
    struct ContextMenuSpy : QObject {
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            seen += event->type() == QEvent::ContextMenu;
            return false;
        }
    } spy;
    f.installEventFilter(&spy); // a menu request the ball passed on would reach the window
    press(f, QPoint(250, 110), Qt::RightButton);
    release(f, QPoint(250, 110), Qt::RightButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.seen, 0);
    EXPECT_FALSE(f.model().dragging());
    EXPECT_TRUE(f.tickTimer->isActive());
}

// A question or another window that takes the pointer during a drag ends the drag as a release
// would: the program goes on as after the drag, the recording hears the release, and the
// pointer moved afterwards with no button held leaves the ball alone.
TEST_F(DragTest, ADialogOrAnotherWindowDuringADragEndsIt) {
    const struct {
        const char* what;
        std::function<void(MainWindow&)> interrupt;
    } cases[] = {
        {"Ctrl+H answered with Cancel",
         [](MainWindow& f) { QTest::keyClick(f.windowHandle(), Qt::Key_H, Qt::ControlModifier); }},
        {"a modal dialog over the window",
         [](MainWindow& f) {
             QEvent blocked(QEvent::WindowBlocked);
             QCoreApplication::sendEvent(&f, &blocked);
         }},
        {"another window activated",
         [](MainWindow& f) {
             QEvent deactivated(QEvent::WindowDeactivate);
             QCoreApplication::sendEvent(&f, &deactivated);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MainWindow& f = startStill(true);
        press(f, QPoint(250, 110));
        moveTo(f, QPoint(250, 160));
        ASSERT_TRUE(f.model().dragging());
        c.interrupt(f);
        EXPECT_FALSE(f.model().dragging());
        EXPECT_TRUE(f.tickTimer->isActive());
        EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Paus"));
        EXPECT_EQ(f.model().recording().events().back().kind, lesson::EventKind::DragRelease);

        release(f, QPoint(250, 160)); // the button, let go behind the question
        f.onTick();
        const QPoint fell = f.ball->pos();
        const Extended v = state().v;
        EXPECT_GT(v, 0.0L);
        moveTo(f, QPoint(300, 300));
        EXPECT_EQ(f.ball->pos(), fell);
        EXPECT_EQ(state().v, v);
        EXPECT_TRUE(f.tickTimer->isActive());
        mainWindow.reset();
    }
}
