/*
 * Runs the form through its start-up, its timer ticks, pausing, full screen, error reports and
 * closing, and checks the widgets against the shared SimState and the message boxes recorded in
 * dialogs. Each test gets its form from start(), so a full-screen answer or a damaged picture has
 * to be set up before or in that call. Some tests call TimerTimer() by hand, which makes the
 * number of steps exact; others let the event loop fire the real timer and wait with a time limit.
 * One test also runs SimStep on a copy of the state with a second host and demands equal results.
 */
#include "FormTestSupport.h"

#include "Layout.h"

#include <QGuiApplication>
#include <QScreen>

TEST_F(FormTest, StartUpGivesTheStartingValuesAndRuns) {
    TForm1& f = start();

    EXPECT_EQ(SimState.ppm, 20);
    // The expected values need the L suffix: where long double is wider than double, a plain 9.78
    // is a different number and the exact comparison fails.
    EXPECT_EQ(SimState.a, 9.78L);
    EXPECT_EQ(SimState.k, 0.81L);
    EXPECT_EQ(SimState.m, 10.0L);
    EXPECT_EQ(SimState.t, 0.0L);
    EXPECT_EQ(SimState.y, 0.0L);
    EXPECT_EQ(SimState.v, 0.0L);
    EXPECT_EQ(SimState.dt, 0.01L);
    EXPECT_EQ(f.lbPlanetSelector->currentRow(), 2);
    EXPECT_EQ(f.lbPlanetSelector->currentItem()->text(), QStringLiteral("Tellus"));
    // The field holds whole percent, so 81 here goes with k = 0.81 above.
    EXPECT_EQ(f.eK->text(), QStringLiteral("81"));
    EXPECT_EQ(f.e_m->text(), QStringLiteral("10"));
    EXPECT_EQ(f.lbl_a->text(), QStringLiteral("9,8"));
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Paus"));
    EXPECT_TRUE(f.Timer->isActive());
    // 10 ms between ticks matches dt = 0.01 s, which makes simulated time keep pace with the
    // clock.
    EXPECT_EQ(f.Timer->interval(), 10);
    EXPECT_EQ(f.Timer->timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(f.dragging());
    EXPECT_FALSE(f.wasRunning());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Tyngdlek"));

    // The full-screen question is the only box at start.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Skall helskärmsläge inträdas?"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::YesNo);
    EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::None);
}

TEST_F(FormTest, WindowedStartKeepsTheLayoutPlace) {
    TForm1& f = start();
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(f.size(), QSize(862, 606));
    EXPECT_EQ(f.img_gr->x() + f.img_gr->width(), 695);
    // 862 - 592 = 270, the same distance from the right edge as in full screen.
    EXPECT_EQ(f.pnCtrls->x(), 592);
}

namespace {

// The table tool's side of the step, keeping what it would print.
class ToolLikeHost final : public StepHost {
public:
    void SetBallTop(std::int32_t top) override { this->top = top; }
    void SetReadout(Readout which, const std::string& text) override {
        // The Readout value is used directly as the index, so its values must stay within 0 to 3,
        // in the order time, velocity, energy, height that the tick loop compares.
        texts[static_cast<std::size_t>(which)] = QString::fromStdString(text);
    }
    bool TimerEnabled() const override { return running; }
    void TogglePause() override { running = !running; }
    // The window's labels take their separator from the locale, so equal texts need a locale with
    // a decimal comma.
    std::string_view DecimalSeparator() const override { return ","; }

    std::int32_t top = 0;
    bool running = true;
    QString texts[4];
};

} // namespace

// The window lists the core's body table and runs the step on the scene the table tool
// takes from the core: tick for tick the same ball and the same readouts, through a landing
// and the first bounces.
TEST_F(FormTest, TheWindowRunsOnTheBodyTableAndSceneTheToolUses) {
    TForm1& f = start(TMsgResult::No, /*show=*/false);
    // With the timer stopped, the only ticks are the ones made by hand below, one for each
    // SimStep.
    f.Timer->stop();
    ASSERT_EQ(f.lbPlanetSelector->count(), static_cast<int>(Bodies.size()));
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        EXPECT_EQ(f.lbPlanetSelector->item(static_cast<int>(i))->text().toStdString(),
                  Bodies[i].Name);
    }

    SceneGeometry scene = Layout::DesignedScene();
    scene.OuterHeight = f.outerHeight(); // the frame is the platform's
    // A copy taken before the first tick: the window goes on changing SimState while the tool's
    // side advances this one from the same start.
    TSimState state = SimState;
    EXPECT_EQ(state.dt, DtFromInterval(Layout::TimerIntervalMs));
    EXPECT_EQ(state.a, Bodies[2].Gravity);
    ToolLikeHost tool;
    bool bounced = false;
    // 400 ticks of 0.01 s are 4 s. A free fall of about 27.2 m at 9.78 m/s² takes about 2.4 s,
    // which leaves some 1.6 s after the landing.
    for (int tick = 1; tick <= 400; ++tick) {
        f.TimerTimer();
        SimStep(state, scene, tool);
        // The host only stores the new top, so the scene must be given it before the next step.
        scene.BallTop = tool.top;
        // ASSERT ends the test at the first tick that differs, instead of repeating the failure
        // for the ticks after it.
        ASSERT_EQ(f.Ball->y(), tool.top) << "tick " << tick;
        ASSERT_EQ(f.lbl_t->text(), tool.texts[0]) << "tick " << tick;
        ASSERT_EQ(f.lbl_v->text(), tool.texts[1]) << "tick " << tick;
        ASSERT_EQ(f.lbl_E->text(), tool.texts[2]) << "tick " << tick;
        ASSERT_EQ(f.lbl_h->text(), tool.texts[3]) << "tick " << tick;
        // Velocity is positive downwards, so a negative value means the ball has turned up from
        // the ground.
        bounced = bounced || state.v < 0.0L;
    }
    EXPECT_EQ(SimState.y, state.y);
    EXPECT_EQ(SimState.v, state.v);
    EXPECT_TRUE(bounced);
}

TEST_F(FormTest, NoStepRunsBeforeTheLoopAndTheFirstTickPutsTheBallAtTheTop) {
    TForm1& f = start(TMsgResult::No, /*show=*/false);
    // 72 is the ball's place in the layout, while y in the state is 0; the two agree only after
    // the first tick.
    EXPECT_EQ(f.Ball->pos(), QPoint(240, 72));
    EXPECT_EQ(SimState.t, 0.0L);

    f.TimerTimer();
    EXPECT_EQ(f.Ball->pos(), QPoint(240, 0));
    EXPECT_EQ(SimState.t, 0.01L);
    EXPECT_EQ(f.lbl_t->text(), QStringLiteral(",0"));
    // v = 9.78 * 0.01 = 0.0978, shown as ",1" because readouts drop the leading zero. The ball has
    // moved less than 0.001 m, or 0.02 pixels at 20 per metre, so its top rounds to 0.
    EXPECT_EQ(f.lbl_v->text(), QStringLiteral(",1"));
    EXPECT_EQ(f.lbl_E->text(), QStringLiteral(",0"));
    EXPECT_EQ(f.lbl_h->text(), QStringLiteral("27,2"));
}

TEST_F(FormTest, TheTimerDrivesTheBallOnceTheLoopRuns) {
    TForm1& f = start();
    QTRY_VERIFY_WITH_TIMEOUT(SimState.t > 0.05L, 5000);
    EXPECT_GT(SimState.y, 0.0L);
    // No events are handled between the end of the wait and this line, so the ball and the state
    // belong to the same tick.
    EXPECT_EQ(f.Ball->y(), static_cast<int>(Round(MTP(SimState.y))));
}

TEST_F(FormTest, TwoPauseClicksReturnToRunningWithoutTouchingTheState) {
    TForm1& f = start();
    QTest::qWait(50);

    QTest::mouseClick(f.btnPause, Qt::LeftButton);
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Fortsätt"));
    const TSimState paused = SimState;
    const QString time = f.lbl_t->text();
    const QPoint ball = f.Ball->pos();

    // While paused nothing moves and nothing is rewritten.
    QTest::qWait(60);
    // The 60 ms wait spans about six timer intervals, enough for a timer still running to show.
    EXPECT_EQ(SimState.t, paused.t);
    EXPECT_EQ(SimState.y, paused.y);
    EXPECT_EQ(SimState.v, paused.v);
    EXPECT_EQ(f.lbl_t->text(), time);
    EXPECT_EQ(f.Ball->pos(), ball);

    QTest::mouseClick(f.btnPause, Qt::LeftButton);
    EXPECT_TRUE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Paus"));
    // Resuming goes on from the same time.
    QTRY_VERIFY_WITH_TIMEOUT(SimState.t > paused.t, 5000);
    // The wait ends soon after the first new tick, so a jump of a second or more means the pause
    // was counted as simulated time.
    EXPECT_LT(SimState.t, paused.t + 1.0L);
}

TEST_F(FormTest, FullScreenAnswerGivesAFramelessWindowOverTheScreen) {
    TForm1& f = start(TMsgResult::Yes);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(f.pos(), QPoint(0, 0));
    EXPECT_EQ(f.size(), screen);
    // Without a frame the outer height adds nothing to the form's own.
    EXPECT_EQ(f.outerHeight(), f.height());
    // The layout follows the screen; the ground still ends at 695.
    EXPECT_EQ(f.img_gr->y(), screen.height() - 60);
    EXPECT_EQ(f.pnCtrls->x(), screen.width() - 270);
    EXPECT_EQ(f.img_gr->x() + f.img_gr->width(), 695);
    if (screen == QSize(800, 600)) {
        EXPECT_EQ(f.img_gr->y(), 540);
        EXPECT_EQ(f.pnCtrls->x(), 530);
    }
}

TEST_F(FormTest, FallOffPastTheGroundPausesAndPutsTheBallBack) {
    TForm1& f = start(TMsgResult::No, /*show=*/false);
    f.Timer->start();
    // 695 is where the ground ends, so the ball has nothing beneath it to land on.
    f.Ball->move(695, 72);
    int ticks = 0;
    // The cap turns a ball that never falls out into a failed check instead of an endless loop.
    while (f.Timer->isActive() && ticks < 1000) {
        f.TimerTimer();
        ++ticks;
    }
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Fortsätt"));
    EXPECT_EQ(f.Ball->pos(), QPoint(695, 72));
    EXPECT_EQ(SimState.v, 0.0L);
    // The state follows the ball back to its place: 72 pixels at 20 per metre is 3.6 m, not the 0
    // of a fresh start.
    EXPECT_EQ(SimState.y, PTM(72));
    EXPECT_LT(ticks, 1000);
}

TEST_F(FormTest, ABrokenStartBackgroundIsReportedAndTheRestOfStartUpIsSkipped) {
    // The file must be damaged before start(), which loads the picture.
    writeFile(QStringLiteral("Tellus.bmp"), QByteArray("not a picture at all"));
    TForm1& f = start();

    // The error box is the only one, so the full-screen question was never reached.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Bitmap image is not valid."));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Error);
    EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::Ok);
    EXPECT_TRUE(f.isVisible());
    // The acceleration and its label are set before the picture fails; the selection, fields, k,
    // m, dt and timer below still have their empty values.
    EXPECT_EQ(SimState.a, 9.78L);
    EXPECT_EQ(f.lbl_a->text(), QStringLiteral("9,8"));
    EXPECT_EQ(f.lbPlanetSelector->currentRow(), -1);
    EXPECT_EQ(f.eK->text(), QStringLiteral("0"));
    EXPECT_EQ(f.e_m->text(), QStringLiteral("0"));
    EXPECT_EQ(SimState.k, 0.0L);
    EXPECT_EQ(SimState.m, 0.0L);
    EXPECT_EQ(SimState.dt, 0.0L);
    EXPECT_FALSE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Paus"));

    // The button then starts the timer and keeps its caption; with dt zero nothing moves.
    QTest::mouseClick(f.btnPause, Qt::LeftButton);
    EXPECT_TRUE(f.Timer->isActive());
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Paus"));
}

TEST_F(FormTest, AnErrorInAHandlerIsReportedAndTheProgramGoesOn) {
    TForm1& f = start();
    // Queued before the key press, because the input box opened by the shortcut takes its answer
    // from here.
    dialogs.inputAnswers = {QStringLiteral("abc")};
    f.eK->setFocus();
    QTest::keyClick(f.eK, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);

    // The first box is the full-screen question from start-up, so the error is at index 1.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("'abc' is not a valid integer value."));
    EXPECT_EQ(dialogs.messages[1].icon, TMsgIcon::Error);
    EXPECT_EQ(dialogs.messages[1].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(SimState.ppm, 20);
    // Still running and still answering input.
    EXPECT_TRUE(f.Timer->isActive());
    QTest::mouseClick(f.btnPause, Qt::LeftButton);
    EXPECT_EQ(f.btnPause->text(), QStringLiteral("Fortsätt"));
}

TEST_F(FormTest, ClosingIsAlwaysAllowed) {
    TForm1& f = start();
    f.TogglePause();
    // close() returns false when the form refuses, so this covers closing while paused.
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.isVisible());
}

TEST_F(FormTest, TheDecimalSeparatorFollowsTheLocale) {
    TForm1& f = start();
    EXPECT_EQ(f.decimalSeparator(), QLocale::system().decimalPoint());
    // 0.25 is exact in binary and lies midway between 0.2 and 0.3; the expected 3 shows that this
    // tie rounds up, not to the even digit.
    EXPECT_EQ(f.readoutText(0.25L), f.decimalSeparator() + QStringLiteral("3"));
}
