/*
 * Tests the action that asks for a height and places the ball there, using a mouse drag to the
 * same height as the yardstick. A test queues typed answers in the fixture's dialogs object,
 * triggers the action and then compares a Placement snapshot or the recorded messages. Heights and
 * pixel rows are tied by top = 545 - height * ppm, where 545 is the ball's top on the ground in a
 * window 606 high and ppm is normally 20. Answers must be queued before the trigger, and loops
 * that start several forms reset the form and, where they changed it for good, the global
 * SimState.
 */
#include "FormTestSupport.h"

#include "DropFromHeight.h"

#include <QAction>

#include <vector>

namespace {

constexpr int BallH = 31;

// Everything a placed ball leaves behind, to compare a drop with a drag.
struct Placement {
    // Members are filled by position in of(), so a new member needs its value at the same place
    // there.
    QPoint ballPos;
    Extended y, v, t, a, m, k;
    QString time, velocity, energy, height, acceleration;
    bool running;

    // Reads the simulation values from the global SimState and the rest from the form, so it
    // describes f only while f is the form in use.
    static Placement of(const TForm1& f) {
        return {f.Ball->pos(),      SimState.y,      SimState.v,      SimState.t,
                SimState.a,         SimState.m,      SimState.k,      f.lbl_t->text(),
                f.lbl_v->text(),    f.lbl_E->text(), f.lbl_h->text(), f.lbl_a->text(),
                f.Timer->isActive()};
    }
    // Compares each member exactly, floating-point values included: a drop must compute the same
    // numbers as a drag, not merely close ones.
    bool operator==(const Placement&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placement. It prints a selection; a difference in m or k, for example, is not visible in the
// output.
void PrintTo(const Placement& p, std::ostream* os) {
    *os << "ball (" << p.ballPos.x() << "," << p.ballPos.y() << ") y=" << static_cast<double>(p.y)
        << " v=" << static_cast<double>(p.v) << " h=" << p.height.toStdString()
        << " E=" << p.energy.toStdString() << " running=" << p.running;
}

} // namespace

class DropTest : public FormTest {
protected:
    // Drags the ball with the mouse so that its top lands on `top`, then lets go.
    void dragTo(TForm1& f, int top) {
        // The press lands 10 pixels inside the ball, and the same offset is added to the target.
        // For top 189 the pointer is released at 199, which leaves the ball's top at 189.
        const QPoint grab = f.Ball->pos() + QPoint(10, 10);
        QTest::mousePress(&f, Qt::LeftButton, {}, grab);
        QTest::mouseMove(&f, QPoint(grab.x(), top + 10));
        QTest::mouseRelease(&f, Qt::LeftButton, {}, QPoint(grab.x(), top + 10));
    }

    // Moves the ball away and spoils the values a placement sets.
    void scramble(TForm1& f) {
        // The horizontal position stays, because a drop does not set it and the snapshots compare
        // it. The text x can never be a readout, so a label that was not refreshed is noticed.
        f.Ball->move(f.Ball->x(), 100);
        SimState.y = PTM(100);
        SimState.v = 3;
        f.lbl_v->setText(QStringLiteral("x"));
        f.lbl_E->setText(QStringLiteral("x"));
        f.lbl_h->setText(QStringLiteral("x"));
    }

    void pressShortcut(TForm1& f) {
        // Keys go to the focused widget, as they would from a keyboard; the form receives them
        // only when nothing has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, Qt::Key_H, Qt::ControlModifier);
    }

    // The ball's top when it rests on the ground: 606 - 31 - 30.
    static int groundTop(const TForm1& f) { return f.height() - BallH - GroundMargin; }
};

TEST_F(DropTest, TheActionBelongsToTheWindow) {
    TForm1& f = start();
    QAction* action = f.findChild<QAction*>(QStringLiteral("actDropFromHeight"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action, f.actDropFromHeight);
    EXPECT_EQ(action->text(), QStringLiteral("Släpp bollen från höjd…"));
    EXPECT_TRUE(f.actions().contains(action));
    EXPECT_FALSE(action->shortcut().isEmpty());
    // Taken by the lesson tools.
    EXPECT_NE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_NE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

TEST_F(DropTest, ADropLeavesWhatADragReleasedAtThatHeightLeaves) {
    // The rows follow from the scale: 17,8 m is 356 pixels, so 545 - 356 = 189, and 27,2 m is 544
    // pixels, which leaves row 1. The typed forms also show that surrounding spaces, a trailing
    // comma and a missing leading zero are accepted.
    struct Case {
        int top;       // where the drag puts the ball's top
        QString typed; // the same height, typed
        bool running;
    };
    // 20 pixels per metre; the ground top is at 545.
    const std::vector<Case> cases = {
        {545, "0", true},  {545, "0", false},   {189, "17,8", true}, {189, " 17,8 ", false},
        {345, "10", true}, {345, "10,", false}, {1, "27,2", true},   {540, ",25", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.running ? " running" : " paused"));
        TForm1& f = startStill(c.running);
        f.Ball->move(240, 300);
        dragTo(f, c.top);
        // Makes sure the drag reached its row before its result is used as the reference.
        ASSERT_EQ(f.Ball->y(), c.top);
        const Placement dragged = Placement::of(f);

        scramble(f);
        bool pausedWhileAsking = false;
        // Runs while the question is open, to see that the simulation stands still meanwhile. It
        // captures locals of this loop pass by reference, so it is cleared below before they go
        // out of scope.
        dialogs.whileOpen = [&] { pausedWhileAsking = !f.Timer->isActive(); };
        dialogs.inputAnswers = {c.typed};
        f.actDropFromHeight->trigger();
        dialogs.whileOpen = nullptr;

        EXPECT_TRUE(pausedWhileAsking);
        EXPECT_TRUE(dialogs.messages.size() == 1) << "no refusal expected"; // the start question
        EXPECT_EQ(Placement::of(f), dragged);
        EXPECT_EQ(f.btnPause->text(),
                  c.running ? QStringLiteral("Paus") : QStringLiteral("Fortsätt"));
        // The form is destroyed here, so f must not be used afterwards. SimState is global and
        // would otherwise carry this case's values into the next form.
        form.reset();
        dialogs.messages.clear();
        dialogs.inputs.clear();
        SimState = TSimState{};
    }
}

TEST_F(DropTest, TheQuestionAsksForMetresAboveTheGround) {
    TForm1& f = startStill(true);
    dialogs.inputAnswers = {QStringLiteral("3")};
    f.actDropFromHeight->trigger();
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(dialogs.inputs[0].prompt, QStringLiteral("Ange bollens höjd över marken i meter:"));
    EXPECT_EQ(f.lbl_h->text(), QStringLiteral("3,0"));
    // 3 m at 20 pixels per metre is 60 pixels above the ground row.
    EXPECT_EQ(f.Ball->y(), groundTop(f) - 60);
}

// The scene's top is 545 / 20 = 27.25 m up. 27,3 m would be 546 pixels and put the ball at row -1,
// so it is refused. The other texts cover negative values, a decimal point, exponents, a plus
// sign, units, hexadecimal, non-Latin digits and a number far too large.
TEST_F(DropTest, HeightsOutsideTheSceneAreRefusedAndTheBallStays) {
    const std::vector<QString> refused = {
        "27,3",  "28",   "1000000", "-1",
        "-0,1",  "abc",  "2.5",     "1e3",
        "1,2,3", ",",    "-",       "+3",
        "3 m",   "0x10", "١٢",      "99999999999999999999999999999999999999999999999999999"};
    for (const bool running : {true, false}) {
        for (const QString& typed : refused) {
            SCOPED_TRACE(typed.toStdString() + (running ? " running" : " paused"));
            TForm1& f = startStill(running);
            f.Ball->move(240, 200);
            SimState.y = PTM(200);
            SimState.v = 1.5L;
            // The snapshot must come after this tick: the values were set by hand, and the labels
            // follow them only on a tick.
            f.TimerTimer(); // readouts as the running program shows them
            const Placement before = Placement::of(f);
            // Drops the start-up question, so that the refusal is at index 0.
            dialogs.messages.clear();
            dialogs.inputAnswers = {typed};
            f.actDropFromHeight->trigger();
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text,
                      QStringLiteral("Orimligt värde. Höjden måste vara mellan 0 och 27,2 m."));
            EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek"));
            EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::Ok);
            EXPECT_EQ(Placement::of(f), before);
            form.reset();
            SimState = TSimState{};
        }
    }
}

TEST_F(DropTest, CancelChangesNothing) {
    for (const bool running : {true, false}) {
        TForm1& f = startStill(running);
        // Set without a tick, so the velocity label still shows the older value. A cancel that
        // refreshed the readouts would therefore be noticed too.
        SimState.v = 2;
        const Placement before = Placement::of(f);
        dialogs.messages.clear();
        f.actDropFromHeight->trigger(); // no answer queued: the box returns its empty default
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(Placement::of(f), before);
        EXPECT_EQ(SimState.v, 2.0L);
        form.reset();
    }
}

TEST_F(DropTest, TheLimitFollowsTheScaleAndTheWindow) {
    TForm1& f = startStill(false);
    SimState.ppm = 7; // 545 / 7 = 77.857 m; a typed height goes to the nearest pixel row
    // Each question takes the next answer. 78 m would be 546 pixels, one too many, and is refused;
    // 77,8 m is 544.6 pixels and fits.
    dialogs.inputAnswers = {QStringLiteral("78"), QStringLiteral("77,8")};
    f.actDropFromHeight->trigger();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    // The limit in the message is cut down, 77.857 to 77,8, while the height readout further on
    // rounds the same number to 77,9.
    EXPECT_EQ(dialogs.messages[1].text,
              QStringLiteral("Orimligt värde. Höjden måste vara mellan 0 och 77,8 m."));
    f.actDropFromHeight->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(f.Ball->y(), Round(545 - 77.8L * 7));
    // Higher than the limit the message names, yet accepted, because the check is made on the
    // rounded pixel row.
    dialogs.inputAnswers = {QStringLiteral("77,9")}; // 545.3 px: the top row, 77,857 m
    f.actDropFromHeight->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(f.Ball->y(), 0);
    EXPECT_EQ(f.lbl_h->text(), QStringLiteral("77,9"));

    // A window too low for any height above the ground refuses every height.
    SimState.ppm = 20;
    // 50 - 31 - 30 gives -11, so even the ground row lies above the window. The limit in the
    // message stops at 0 instead of turning negative.
    f.resize(f.width(), 50);
    dialogs.inputAnswers = {QStringLiteral("0")};
    f.actDropFromHeight->trigger();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text,
              QStringLiteral("Orimligt värde. Höjden måste vara mellan 0 och 0 m."));
}

TEST_F(DropTest, TheShortcutWorksWhereverTheFocusIsAndTypesNothing) {
    TForm1& f = startStill(true);
    f.activateWindow();
    // Focus changes take effect only in an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const std::vector<QWidget*> focusables = {f.btnPause, f.lbPlanetSelector, f.eK, f.e_m};
    for (QWidget* w : focusables) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->setFocus();
        ASSERT_TRUE(w->hasFocus());
        const QString kText = f.eK->text();
        const QString mText = f.e_m->text();
        const int row = f.lbPlanetSelector->currentRow();
        // The count grows with each control, so the check is for one more question than before.
        const std::size_t asked = dialogs.inputs.size();
        dialogs.inputAnswers = {QStringLiteral("5")};
        pressShortcut(f);
        EXPECT_EQ(dialogs.inputs.size(), asked + 1);
        EXPECT_EQ(f.lbl_h->text(), QStringLiteral("5,0"));
        EXPECT_EQ(f.eK->text(), kText);
        EXPECT_EQ(f.e_m->text(), mText);
        EXPECT_EQ(f.lbPlanetSelector->currentRow(), row);
        EXPECT_TRUE(f.Timer->isActive());
        // Moves the ball away and spoils the label, so the next round cannot pass on what this one
        // left behind.
        f.Ball->move(240, 100);
        f.lbl_h->setText(QStringLiteral("x"));
    }

    // The fields still do with their own keys what they did: Up steps the bounce factor.
    f.eK->setFocus();
    QTest::keyClick(f.eK, Qt::Key_Up);
    EXPECT_EQ(f.eK->text(), QStringLiteral("82"));
}
