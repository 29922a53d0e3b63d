/*
 * These tests drive a started main window through start-up, layout, the fall, pausing, a handler
 * error and closing, and read the result from its widgets and its simulation state. A test calls
 * start() first, because state() reaches through the window that start() creates. Some tests then
 * call onTick() themselves, so each step is under their control, while others let the event loop
 * run the timer and wait for a condition. The scripted dialogs answer the full-screen question and
 * record each message box, so the order of recorded messages matters as well.
 */
#include "MainWindowTestSupport.h"

#include "Layout.h"

#include <QGuiApplication>
#include <QScreen>

TEST_F(MainWindowTest, StartUpGivesTheStartingValuesAndRuns) {
    // Not shown: showing lets the running timer tick before the values are read.
    MainWindow& f = start(TMsgResult::No, /*show=*/false);

    EXPECT_EQ(state().ppm, 20);
    EXPECT_EQ(state().a, 9.78L);
    // The state holds the bounce as a fraction and the field shows it in percent: 0.81 appears
    // below as 81.
    EXPECT_EQ(state().k, 0.81L);
    EXPECT_EQ(state().m, 10.0L);
    EXPECT_EQ(state().t, 0.0L);
    EXPECT_EQ(state().y, 0.0L);
    EXPECT_EQ(state().v, 0.0L);
    EXPECT_EQ(state().dt, 0.01L);
    EXPECT_EQ(f.panel->bodyList->currentRow(), 2);
    EXPECT_EQ(f.panel->bodyList->currentItem()->text(), QStringLiteral("Tellus"));
    EXPECT_EQ(f.panel->bounceField->text(), QStringLiteral("81"));
    EXPECT_EQ(f.panel->massField->text(), QStringLiteral("10"));
    // Readouts have one decimal, so 9.78 is shown as 9,8.
    EXPECT_EQ(f.panel->accelerationReadout->text(), QStringLiteral("9,8"));
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Paus"));
    EXPECT_TRUE(f.tickTimer->isActive());
    // 10 ms between ticks equals the step dt of 0.01 s, so simulated time keeps pace with the
    // clock.
    EXPECT_EQ(f.tickTimer->interval(), 10);
    EXPECT_EQ(f.tickTimer->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(f.model().dragging());
    EXPECT_FALSE(f.model().resumesAfterDrag());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tyngdlek"));

    // The full-screen question is the only box at start.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Skall helskärmsläge inträdas?"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::YesNo);
    EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::None);
}

TEST_F(MainWindowTest, WindowedStartKeepsTheLayoutPlace) {
    MainWindow& f = start();
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(f.size(), QSize(862, 606));
    EXPECT_EQ(f.ground->x() + f.ground->width(), 695);
    // 862 - 270 = 592: the panel keeps the same distance from the right edge as in the full-screen
    // test.
    EXPECT_EQ(f.panel->x(), 592);
}

// The window lists the core's body table and runs the step on the scene the table tool
// takes from the core: tick for tick the same ball and the same readouts, through a landing
// and the first bounces.
TEST_F(MainWindowTest, TheWindowRunsOnTheBodyTableAndSceneTheToolUses) {
    MainWindow& f = start(TMsgResult::No, /*show=*/false);
    holdTimer(f);
    // Must stop the test on a mismatch, since item() gives null for a row the list lacks and the
    // loop would read text through it.
    ASSERT_EQ(f.panel->bodyList->count(), static_cast<int>(Bodies.size()));
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        EXPECT_EQ(f.panel->bodyList->item(static_cast<int>(i))->text().toStdString(),
                  Bodies[i].Name);
    }

    SceneGeometry scene = Layout::DesignedScene();
    scene.OuterHeight = f.outerHeight(); // the frame is the platform's
    // A copy, so SimStep advances its own state beside the window's instead of stepping the same
    // one twice.
    TSimState toolState = state();
    EXPECT_EQ(toolState.dt, DtFromInterval(Layout::TimerIntervalMs));
    EXPECT_EQ(toolState.a, Bodies[2].Gravity);
    const auto text = [](Extended x) { return QString::fromStdString(FormatReadout(x, ",")); };
    bool bounced = false;
    // 400 ticks are 4 s of simulated time. A fall of about 27.2 m at 9.78 m/s² takes roughly 2.4
    // s, so the landing comes well before the loop ends.
    for (int tick = 1; tick <= 400; ++tick) {
        f.onTick();
        const StepReadings tool = SimStep(toolState, scene);
        // The step's new ball position goes back into the scene for the next step, as the window's
        // own ball moves between ticks. Without this the two runs would work from different
        // scenes.
        scene.BallTop = tool.top;
        ASSERT_EQ(f.ball->y(), tool.top) << "tick " << tick;
        ASSERT_EQ(f.panel->timeReadout->text(), text(tool.t)) << "tick " << tick;
        ASSERT_EQ(f.panel->velocityReadout->text(), text(tool.v)) << "tick " << tick;
        ASSERT_EQ(f.panel->energyReadout->text(), text(tool.E)) << "tick " << tick;
        ASSERT_EQ(f.panel->heightReadout->text(), text(tool.h)) << "tick " << tick;
        // Velocity is positive downwards, so a negative value means the ball has turned at the
        // ground. The flag keeps the test from passing on a fall with no bounce.
        bounced = bounced || toolState.v < 0.0L;
    }
    EXPECT_EQ(state().y, toolState.y);
    EXPECT_EQ(state().v, toolState.v);
    EXPECT_TRUE(bounced);
}

TEST_F(MainWindowTest, NoStepRunsBeforeTheLoopAndTheFirstTickPutsTheBallAtTheTop) {
    MainWindow& f = start(TMsgResult::No, /*show=*/false);
    // Before any tick the ball stands at its layout place, 72 px down, although the state's y is
    // already 0. The first tick places it from the state, which moves it to the top.
    EXPECT_EQ(f.ball->pos(), QPoint(240, 72));
    EXPECT_EQ(state().t, 0.0L);

    f.onTick();
    EXPECT_EQ(f.ball->pos(), QPoint(240, 0));
    EXPECT_EQ(state().t, 0.01L);
    EXPECT_EQ(f.panel->timeReadout->text(), QStringLiteral(",0"));
    // 9.78 * 0.01 = 0.0978, which rounds to 0.1 and is shown without the leading zero.
    EXPECT_EQ(f.panel->velocityReadout->text(), QStringLiteral(",1"));
    EXPECT_EQ(f.panel->energyReadout->text(), QStringLiteral(",0"));
    EXPECT_EQ(f.panel->heightReadout->text(), QStringLiteral("27,2"));
}

TEST_F(MainWindowTest, TheTimerDrivesTheBallOnceTheLoopRuns) {
    MainWindow& f = start();
    QTRY_VERIFY_WITH_TIMEOUT(state().t > 0.05L, 5000);
    EXPECT_GT(state().y, 0.0L);
    // No events are handled between the wait and this line, so ball and state come from the same
    // tick.
    EXPECT_EQ(f.ball->y(), static_cast<int>(Round(MTP(state(), state().y))));
}

TEST_F(MainWindowTest, TwoPauseClicksReturnToRunningWithoutTouchingTheState) {
    MainWindow& f = start();
    // Gives the 10 ms timer time to tick, so the pause can catch the ball in motion.
    QTest::qWait(50);

    QTest::mouseClick(f.panel->pauseButton, Qt::LeftButton);
    EXPECT_FALSE(f.tickTimer->isActive());
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Fortsätt"));
    // state() returns a reference; a copy is needed here, or the later checks would compare the
    // state with itself.
    const TSimState paused = state();
    const QString time = f.panel->timeReadout->text();
    const QPoint ball = f.ball->pos();

    // While paused nothing moves and nothing is rewritten.
    QTest::qWait(60);
    EXPECT_EQ(state().t, paused.t);
    EXPECT_EQ(state().y, paused.y);
    EXPECT_EQ(state().v, paused.v);
    EXPECT_EQ(f.panel->timeReadout->text(), time);
    EXPECT_EQ(f.ball->pos(), ball);

    QTest::mouseClick(f.panel->pauseButton, Qt::LeftButton);
    EXPECT_TRUE(f.tickTimer->isActive());
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Paus"));
    // Resuming goes on from the same time.
    QTRY_VERIFY_WITH_TIMEOUT(state().t > paused.t, 5000);
    // Allows for further ticks of 0.01 s before the wait returns, but not for a jump of a second
    // or more.
    EXPECT_LT(state().t, paused.t + 1.0L);
}

TEST_F(MainWindowTest, FullScreenAnswerGivesAFramelessWindowOverTheScreen) {
    MainWindow& f = start(TMsgResult::Yes);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(f.pos(), QPoint(0, 0));
    EXPECT_EQ(f.size(), screen);
    // Without a frame the outer height adds nothing to the window's own height.
    EXPECT_EQ(f.outerHeight(), f.height());
    // The layout follows the screen; the ground still ends at 695.
    EXPECT_EQ(f.ground->y(), screen.height() - 60);
    EXPECT_EQ(f.panel->x(), screen.width() - 270);
    EXPECT_EQ(f.ground->x() + f.ground->width(), 695);
    // Fixed numbers for one known screen size: 600 - 60 = 540 and 800 - 270 = 530. On other sizes
    // only the relative checks above apply.
    if (screen == QSize(800, 600)) {
        EXPECT_EQ(f.ground->y(), 540);
        EXPECT_EQ(f.panel->x(), 530);
    }
}

TEST_F(MainWindowTest, FallOffPastTheGroundPausesAndPutsTheBallBack) {
    MainWindow& f = start(TMsgResult::No, /*show=*/false);
    // The ground ends at x + width = 695, so its last column is 694 and a ball with its left side
    // at 695 has no ground under it.
    f.model().setBallLeft(695);
    int ticks = 0;
    // The fall itself stops the timer, which ends the loop. The limit of 1000 ticks, 10 s of
    // simulated time, keeps the test from hanging if that never happens.
    while (f.tickTimer->isActive() && ticks < 1000) {
        f.onTick();
        ++ticks;
    }
    EXPECT_FALSE(f.tickTimer->isActive());
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Fortsätt"));
    EXPECT_EQ(f.ball->pos(), QPoint(695, 72));
    EXPECT_EQ(state().v, 0.0L);
    // 72 px at 20 px/m is 3.6 m: the state is put back together with the picture, so a resumed
    // fall starts where the ball is seen.
    EXPECT_EQ(state().y, PTM(state(), 72));
    EXPECT_LT(ticks, 1000);
}

TEST_F(MainWindowTest, AnErrorInAHandlerIsReportedAndTheProgramGoesOn) {
    MainWindow& f = start();
    // The answer has to be queued before the key press, which is what uses it.
    dialogs.inputAnswers = {QStringLiteral("abc")};
    f.panel->bounceField->setFocus();
    QTest::keyClick(f.panel->bounceField, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);

    // Message 0 is the full-screen question from start(), so the error is message 1.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("'abc' is not a valid integer value."));
    EXPECT_EQ(dialogs.messages[1].icon, TMsgIcon::Error);
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(state().ppm, 20);
    // Still running and still answering input.
    EXPECT_TRUE(f.tickTimer->isActive());
    QTest::mouseClick(f.panel->pauseButton, Qt::LeftButton);
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Fortsätt"));
}

TEST_F(MainWindowTest, ClosingIsAlwaysAllowed) {
    MainWindow& f = start();
    // The window starts running, so this pauses it and the close is tried with the timer stopped.
    f.togglePause();
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(MainWindowTest, TheDecimalSeparatorFollowsTheLocale) {
    MainWindow& f = start();
    EXPECT_EQ(QString::fromStdString(f.model().decimalSeparator()),
              QLocale::system().decimalPoint());
    // 0.25 is exact in binary and so a true tie: the expected 3 shows that it is rounded up, not
    // to the even digit 2.
    EXPECT_EQ(f.readoutText(0.25L),
              QString::fromStdString(f.model().decimalSeparator()) + QStringLiteral("3"));
}
