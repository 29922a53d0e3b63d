#include "FormTestSupport.h"

#include <QApplication>

namespace {

// Pointer positions in window coordinates.
void press(TForm1& f, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(&f, button, {}, at);
}
void moveTo(TForm1& f, QPoint at) {
    QTest::mouseMove(&f, at);
}
void release(TForm1& f, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(&f, button, {}, at);
}

} // namespace

class DragTest : public FormTest {
protected:
    TForm1& startStill(bool running) {
        TForm1& f = FormTest::startStill(running);
        f.Ball->move(240, 100);
        return f;
    }
};

TEST_F(DragTest, ADragWhileRunningPausesMovesAndResumes) {
    TForm1& f = startStill(true);
    const QPoint grab(250, 110); // (10, 10) inside the ball
    press(f, grab);
    EXPECT_TRUE(f.dragging());
    EXPECT_TRUE(f.wasRunning());
    EXPECT_EQ(f.grabPoint().X, 10);
    EXPECT_EQ(f.grabPoint().Y, 10);
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Fortsätt"));

    SimState.v = 5;
    f.lbl_t->setText(QStringLiteral("9,9"));
    moveTo(f, QPoint(300, 200));
    EXPECT_EQ(f.Ball->pos(), QPoint(290, 190));
    EXPECT_EQ(SimState.v, 0.0L);
    EXPECT_EQ(SimState.y, PTM(190));
    EXPECT_EQ(f.lbl_v->text(), QStringLiteral(",0"));
    EXPECT_EQ(f.lbl_E->text(), QStringLiteral(",0"));
    EXPECT_EQ(f.lbl_h->text(), f.readoutText(HeightAboveGround(SimState, f.height(), 31)));
    EXPECT_EQ(f.lbl_h->text(), QStringLiteral("17,8")); // (576 - 221) / 20 = 17.75
    EXPECT_EQ(f.lbl_t->text(), QStringLiteral("9,9"));

    release(f, QPoint(300, 200));
    EXPECT_FALSE(f.dragging());
    EXPECT_TRUE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Paus"));
}

TEST_F(DragTest, ADragWhilePausedStaysPaused) {
    TForm1& f = startStill(false);
    press(f, QPoint(250, 110));
    EXPECT_FALSE(f.wasRunning());
    moveTo(f, QPoint(250, 150));
    EXPECT_EQ(f.Ball->y(), 140);
    release(f, QPoint(250, 150));
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Fortsätt"));
}

TEST_F(DragTest, TheLowerLimitComesFromTheOuterHeight) {
    TForm1& f = startStill(true);
    const int lowest = f.outerHeight() - 31 - 30;
    press(f, QPoint(250, 110));
    moveTo(f, QPoint(250, 590)); // far below the floor, still inside the window
    EXPECT_EQ(f.Ball->y(), lowest);
    EXPECT_EQ(SimState.y, PTM(lowest));
    // With a frame the limit lies below the resting place on the ground line.
    const int frame = f.outerHeight() - f.height();
    EXPECT_EQ(lowest, 545 + frame);
    release(f, QPoint(250, 590));

    // Dropped over the ground, the next step puts it back onto the ground line.
    f.TimerTimer();
    EXPECT_EQ(f.Ball->y(), 545);
}

TEST_F(DragTest, AboveTheTopAndPastTheGroundThenFallingOff) {
    TForm1& f = startStill(true);
    press(f, QPoint(250, 110));
    moveTo(f, QPoint(250, 5));
    moveTo(f, QPoint(250, -40)); // above the window: the left button keeps the mouse
    EXPECT_EQ(f.Ball->y(), -50);
    EXPECT_LT(SimState.y, 0.0L);
    moveTo(f, QPoint(720, -40)); // past the right end of the ground
    EXPECT_EQ(f.Ball->x(), 710);
    release(f, QPoint(720, -40));
    EXPECT_TRUE(f.Timer->isActive());

    int ticks = 0;
    while (f.Timer->isActive() && ticks < 2000) {
        f.TimerTimer();
        ++ticks;
    }
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Fortsätt"));
    EXPECT_EQ(f.Ball->pos(), QPoint(710, 72));
    EXPECT_EQ(SimState.v, 0.0L);
}

TEST_F(DragTest, ASecondPressDuringADragKeepsTheSimulationPausedAfterwards) {
    TForm1& f = startStill(true);
    press(f, QPoint(250, 110));
    moveTo(f, QPoint(255, 115));
    f.Ball->move(f.Ball->x() + 3, f.Ball->y() + 4); // so that the grab point differs
    press(f, QPoint(255, 115), Qt::RightButton);
    EXPECT_TRUE(f.dragging());
    EXPECT_FALSE(f.wasRunning());
    EXPECT_EQ(f.grabPoint().X, 7);
    EXPECT_EQ(f.grabPoint().Y, 6);
    release(f, QPoint(255, 115), Qt::RightButton);
    release(f, QPoint(255, 115));
    EXPECT_FALSE(f.dragging());
    EXPECT_FALSE(f.Timer->isActive());
}

TEST_F(DragTest, AReleaseWithoutADragStillActsOnWasRunning) {
    TForm1& f = startStill(true);
    press(f, QPoint(250, 110));
    release(f, QPoint(250, 110));
    ASSERT_TRUE(f.Timer->isActive());
    ASSERT_TRUE(f.wasRunning());

    // A right button pressed elsewhere and released over the ball: Qt would deliver that
    // release elsewhere, so it reaches the ball as the ball's own release.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), f.Ball->mapToGlobal(QPointF(5, 5)),
                   Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.Ball, &up);
    EXPECT_FALSE(f.dragging());
    EXPECT_FALSE(f.Timer->isActive()); // the toggle paused the running simulation
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Fortsätt"));
}

TEST_F(DragTest, ARightButtonDragOnlyFollowsThePointerOverTheBall) {
    TForm1& f = startStill(true);
    press(f, QPoint(250, 110), Qt::RightButton);
    EXPECT_TRUE(f.dragging());
    moveTo(f, QPoint(252, 112)); // over the ball: it follows
    EXPECT_EQ(f.Ball->pos(), QPoint(242, 102));
    moveTo(f, QPoint(400, 300)); // off the ball: nothing reaches it
    EXPECT_EQ(f.Ball->pos(), QPoint(242, 102));
    release(f, QPoint(400, 300), Qt::RightButton);
    EXPECT_TRUE(f.dragging());
    EXPECT_FALSE(f.Timer->isActive());

    // Back over the ball with no button held, the ball jumps to put the grab point under the
    // pointer; a press and release over it end the drag.
    moveTo(f, QPoint(260, 120));
    EXPECT_EQ(f.Ball->pos(), QPoint(250, 110));
    press(f, QPoint(262, 122));
    release(f, QPoint(262, 122));
    EXPECT_FALSE(f.dragging());
}

TEST_F(DragTest, AMoveWithoutADragChangesNothing) {
    TForm1& f = startStill(false);
    SimState.v = 3;
    moveTo(f, QPoint(250, 110));
    moveTo(f, QPoint(255, 112));
    EXPECT_EQ(f.Ball->pos(), QPoint(240, 100));
    EXPECT_EQ(SimState.v, 3.0L);
}

TEST_F(DragTest, ThePressWorksOnTheTransparentCorners) {
    TForm1& f = startStill(true);
    press(f, QPoint(240, 100)); // the ball's top-left pixel, white in the picture
    EXPECT_TRUE(f.dragging());
    release(f, QPoint(240, 100));
}

TEST_F(DragTest, ARightPressOnTheBallOpensNoContextMenu) {
    TForm1& f = startStill(true);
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
    EXPECT_FALSE(f.dragging());
    EXPECT_TRUE(f.Timer->isActive());
}
