/*
 * Tests dropping the ball from a typed height, through the window's action and its shortcut. Apart
 * from a check of the action itself, a test starts a window, queues the typed text in
 * dialogs.inputAnswers, triggers the question and then reads the ball, the state, the readouts and
 * the recorded messages. The yardstick in the larger tests is a snapshot of all these: an accepted
 * height must leave what a mouse drag to the same place leaves, and a refusal or Cancel must leave
 * what was there before. Answers have to be queued before the trigger, and a test that starts one
 * window per case destroys it before the next.
 */
#include "MainWindowTestSupport.h"

#include "DropFromHeight.h"

#include <QAction>

#include <optional>
#include <vector>

namespace {

constexpr int BallH = 31;

// Everything a placed ball leaves behind, to compare a drop with a drag.
struct Placement {
    QPoint ballPos;
    Extended y, v, t, a, m, k;
    QString time, velocity, energy, height, acceleration;
    bool running;

    static Placement of(const MainWindow& f) {
        // The values fill the members by position. Six neighbours share the type Extended and five
        // share QString, so two swapped lines would still compile and only give misleading
        // snapshots; keep this order in step with the declarations.
        return {f.ball->pos(),
                f.model().state().y,
                f.model().state().v,
                f.model().state().t,
                f.model().state().a,
                f.model().state().m,
                f.model().state().k,
                f.panel->timeReadout->text(),
                f.panel->velocityReadout->text(),
                f.panel->energyReadout->text(),
                f.panel->heightReadout->text(),
                f.panel->accelerationReadout->text(),
                f.tickTimer->isActive()};
    }
    // Compares member by member with no tolerance, so a drop has to arrive at exactly the same
    // numbers as a drag, not merely at the same rounded readouts.
    bool operator==(const Placement&) const = default;
};

// GoogleTest finds this by argument lookup and uses it when two placements differ. It leaves out
// t, a, m, k and the time and acceleration texts, so a difference in those alone prints two
// identical lines.
void PrintTo(const Placement& p, std::ostream* os) {
    *os << "ball (" << p.ballPos.x() << "," << p.ballPos.y() << ") y=" << static_cast<double>(p.y)
        << " v=" << static_cast<double>(p.v) << " h=" << p.height.toStdString()
        << " E=" << p.energy.toStdString() << " running=" << p.running;
}

} // namespace

class DropTest : public MainWindowTest {
protected:
    // Drags the ball with the mouse so that its top lands on `top`, then lets go.
    void dragTo(MainWindow& f, int top) {
        // The pointer takes the ball 10 pixels in from its top-left corner, and the same 10 is
        // added to the target: for a top of 189 the pointer goes to 199. The x stays the same, so
        // the drag is purely vertical.
        const QPoint grab = f.ball->pos() + QPoint(10, 10);
        QTest::mousePress(&f, Qt::LeftButton, {}, grab);
        QTest::mouseMove(&f, QPoint(grab.x(), top + 10));
        QTest::mouseRelease(&f, Qt::LeftButton, {}, QPoint(grab.x(), top + 10));
    }

    // Moves the ball away and spoils the values a placement sets.
    void scramble(MainWindow& f) {
        // Leaves t, a, m, k and the time and acceleration readouts alone. A drop that changed one
        // of them would therefore differ from the drag's snapshot, while the values spoiled here
        // must be written anew to match it.
        f.model().placeBall(f.ball->x(), 100);
        state().y = PTM(state(), 100);
        state().v = 3;
        // No readout shows an x for a number, so a text the drop forgets to refresh cannot match
        // by chance.
        f.panel->velocityReadout->setText(QStringLiteral("x"));
        f.panel->energyReadout->setText(QStringLiteral("x"));
        f.panel->heightReadout->setText(QStringLiteral("x"));
    }

    void pressShortcut(MainWindow& f) {
        // The key goes to the widget that has the focus, as it would from a keyboard, so a field
        // gets its chance to swallow or type it. The window itself is the fallback when nothing
        // has the focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        QTest::keyClick(target, Qt::Key_H, Qt::ControlModifier);
    }

    // The ball's top when it rests on the ground: 606 - 31 - 30.
    static int groundTop(const MainWindow& f) { return f.height() - BallH - GroundMargin; }
};

TEST_F(DropTest, TheActionBelongsToTheWindow) {
    MainWindow& f = start();
    QAction* action = f.findChild<QAction*>(QStringLiteral("dropFromHeightAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action, f.dropFromHeightAction);
    EXPECT_EQ(action->text(), QStringLiteral("Släpp bollen från höjd…"));
    // A shortcut only fires for an action that has been added to a widget; being a child of the
    // window is not enough.
    EXPECT_TRUE(f.actions().contains(action));
    EXPECT_FALSE(action->shortcut().isEmpty());
    // Taken by the lesson tools.
    EXPECT_NE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    EXPECT_NE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

// Each case first drags the ball to a pixel row and takes a snapshot, then spoils the values and
// drops the ball from the typed height in the same window. For 17,8 that is 17.8 * 20 = 356 pixels
// above 545, which is row 189; for ,25 it is 5 pixels, row 540. Surrounding blanks and a bare
// decimal mark at either end are accepted.
TEST_F(DropTest, ADropLeavesWhatADragReleasedAtThatHeightLeaves) {
    struct Case {
        int top;       // where the drag puts the ball's top
        QString typed; // the same height, typed
        bool running;
    };
    // 20 pixels per metre; the ground top is at 545.
    const std::vector<Case> cases = {
        {545, "0", true},
        {545, "0", false},
        {189, "17,8", true},
        {189, " 17,8 ", false},
        {345, "10", true},
        {345, "10,", false},
        {1, "27,2", true},
        {540, ",25", false},
        // A height has no thousands separator: a point is a decimal point too.
        {189, "17.8", true},
        {540, ".25", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + (c.running ? " running" : " paused"));
        MainWindow& f = startStill(c.running);
        // Row 300 is none of the target rows, so each drag really moves the ball.
        f.model().placeBall(240, 300);
        dragTo(f, c.top);
        // Without this a drag that went astray would make the snapshot a false yardstick.
        ASSERT_EQ(f.ball->y(), c.top);
        const Placement dragged = Placement::of(f);

        scramble(f);
        bool pausedWhileAsking = false;
        // The hook runs while the question is open, the only moment at which the pause can be
        // seen: a running simulation is going again by the time trigger() returns.
        dialogs.whileOpen = [&] { pausedWhileAsking = !f.tickTimer->isActive(); };
        dialogs.inputAnswers = {c.typed};
        f.dropFromHeightAction->trigger();
        // The hook holds references to this round's locals and must not outlive them.
        dialogs.whileOpen = nullptr;

        EXPECT_TRUE(pausedWhileAsking);
        EXPECT_TRUE(dialogs.messages.size() == 1) << "no refusal expected"; // the start question
        EXPECT_EQ(Placement::of(f), dragged);
        EXPECT_EQ(f.panel->pauseButton->text(),
                  c.running ? QStringLiteral("Paus") : QStringLiteral("Fortsätt"));
        // Destroys the window that f refers to, so f must not be used below this line. The
        // recorded dialogs live in the fixture and are cleared separately, or the count of one
        // message would fail in the next round.
        mainWindow.reset();
        dialogs.messages.clear();
        dialogs.inputs.clear();
    }
}

TEST_F(DropTest, TheQuestionAsksForMetresAboveTheGround) {
    MainWindow& f = startStill(true);
    dialogs.inputAnswers = {QStringLiteral("3")};
    f.dropFromHeightAction->trigger();
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(dialogs.inputs[0].prompt, QStringLiteral("Ange bollens höjd över marken i meter:"));
    EXPECT_EQ(f.panel->heightReadout->text(), QStringLiteral("3,0"));
    // 3 m at 20 pixels per metre is 60 pixels, so the top lands on row 485.
    EXPECT_EQ(f.ball->y(), groundTop(f) - 60);
}

// The ground top allows 545 pixels: 27,3 m would need 546 and is just too high, while -0,1 lies 2
// pixels below the ground. The rest are not plain decimal numbers, such as an exponent, a plus
// sign, a unit, hexadecimal or non-Latin digits, or are far too large. All get the same message.
TEST_F(DropTest, HeightsOutsideTheSceneAreRefusedAndTheBallStays) {
    const std::vector<QString> refused = {
        "27,3",  "28",   "1000000", "-1",
        "-0,1",  "abc",  "2.5.1",   "1e3",
        "1,2,3", ",",    "-",       "+3",
        "3 m",   "0x10", "١٢",      "99999999999999999999999999999999999999999999999999999"};
    for (const bool running : {true, false}) {
        for (const QString& typed : refused) {
            SCOPED_TRACE(typed.toStdString() + (running ? " running" : " paused"));
            MainWindow& f = startStill(running);
            f.model().placeBall(240, 200);
            state().y = PTM(state(), 200);
            // A speed other than zero matters here: a placement sets it to zero, so a refusal that
            // had half placed the ball would show.
            state().v = 1.5L;
            f.onTick(); // readouts as the running program shows them
            const Placement before = Placement::of(f);
            // Drops the start question, so that the single message counted below is the refusal.
            dialogs.messages.clear();
            dialogs.inputAnswers = {typed};
            f.dropFromHeightAction->trigger();
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text,
                      QStringLiteral("Orimligt värde. Höjden måste vara mellan 0 och 27,2 m."));
            EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek"));
            EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::Ok);
            // The snapshot includes the timer, so this also checks that a running simulation runs
            // again and a paused one stays paused.
            EXPECT_EQ(Placement::of(f), before);
            mainWindow.reset();
        }
    }
}

// Text of nothing but blanks counts as empty and gets the message that explains what to type, not
// the one about an unreasonable value. Cancel gives no message at all.
TEST_F(DropTest, CancelChangesNothingAndAnEmptyAnswerSaysWhatIsExpected) {
    struct Case {
        std::optional<QString> answer; // std::nullopt: Cancel
        const char* message;           // nullptr: no message
    };
    const Case cases[] = {
        {std::nullopt, nullptr},
        {QString(), "Ingen höjd angiven. Skriv bollens höjd över marken i meter, mellan 0 och "
                    "27,2 m."},
        {QStringLiteral("   "), "Ingen höjd angiven. Skriv bollens höjd över marken i meter, "
                                "mellan 0 och 27,2 m."},
    };
    for (const Case& c : cases) {
        for (const bool running : {true, false}) {
            SCOPED_TRACE(c.answer ? "OK '" + c.answer->toStdString() + "'" : "Cancel");
            MainWindow& f = startStill(running);
            state().v = 2;
            const Placement before = Placement::of(f);
            dialogs.messages.clear();
            dialogs.inputAnswers = {c.answer};
            f.dropFromHeightAction->trigger();
            if (c.message) {
                ASSERT_EQ(dialogs.messages.size(), 1u);
                EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.message));
            } else {
                EXPECT_TRUE(dialogs.messages.empty());
            }
            EXPECT_EQ(Placement::of(f), before);
            EXPECT_EQ(state().v, 2.0L);
            // Compared with the case's own flag, not with the snapshot, which would also match if
            // the window had started in the wrong state.
            EXPECT_EQ(f.tickTimer->isActive(), running);
            mainWindow.reset();
        }
    }
}

TEST_F(DropTest, TheLimitFollowsTheScaleAndTheWindow) {
    MainWindow& f = startStill(false);
    state().ppm = 7; // 545 / 7 = 77.857 m; a typed height goes to the nearest pixel row
    // One answer for each of the next two triggers; a refusal does not ask again by itself. 78 m
    // needs 546 pixels and is refused.
    dialogs.inputAnswers = {QStringLiteral("78"), QStringLiteral("77,8")};
    f.dropFromHeightAction->trigger();
    // The start question is still in the list, so the refusal is the second message.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    // The limit is cut off, not rounded: 77.857 is written 77,8, whereas the height readout below
    // rounds the same height to 77,9.
    EXPECT_EQ(dialogs.messages[1].text,
              QStringLiteral("Orimligt värde. Höjden måste vara mellan 0 och 77,8 m."));
    f.dropFromHeightAction->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    // 77.8 * 7 = 544.6, which leaves 0.4 pixels and rounds to row 0.
    EXPECT_EQ(f.ball->y(), Round(545 - 77.8L * 7));
    dialogs.inputAnswers = {QStringLiteral("77,9")}; // 545.3 px: the top row, 77,857 m
    f.dropFromHeightAction->trigger();
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(f.ball->y(), 0);
    EXPECT_EQ(f.panel->heightReadout->text(), QStringLiteral("77,9"));

    // A window too low for any height above the ground refuses every height.
    state().ppm = 20;
    // The ground top becomes 50 - 31 - 30 = -11, above the window, so even a height of 0 has no
    // row to go to.
    f.resize(f.width(), 50);
    dialogs.inputAnswers = {QStringLiteral("0")};
    f.dropFromHeightAction->trigger();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text,
              QStringLiteral("Orimligt värde. Höjden måste vara mellan 0 och 0 m."));
}

TEST_F(DropTest, TheShortcutWorksWhereverTheFocusIsAndTypesNothing) {
    MainWindow& f = startStill(true);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Widgets that take keys of their own: a button, a list and two number fields. In each the
    // shortcut must open the question once and leave the texts and the selected row as they were.
    const std::vector<QWidget*> focusables = {f.panel->pauseButton, f.panel->bodyList,
                                              f.panel->bounceField, f.panel->massField};
    for (QWidget* w : focusables) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->setFocus();
        ASSERT_TRUE(w->hasFocus());
        const QString kText = f.panel->bounceField->text();
        const QString mText = f.panel->massField->text();
        const int row = f.panel->bodyList->currentRow();
        const std::size_t asked = dialogs.inputs.size();
        dialogs.inputAnswers = {QStringLiteral("5")};
        pressShortcut(f);
        EXPECT_EQ(dialogs.inputs.size(), asked + 1);
        EXPECT_EQ(f.panel->heightReadout->text(), QStringLiteral("5,0"));
        EXPECT_EQ(f.panel->bounceField->text(), kText);
        EXPECT_EQ(f.panel->massField->text(), mText);
        EXPECT_EQ(f.panel->bodyList->currentRow(), row);
        EXPECT_TRUE(f.tickTimer->isActive());
        // Undoes the drop, so that the next widget cannot pass on the ball and readout left by
        // this one.
        f.model().placeBall(240, 100);
        f.panel->heightReadout->setText(QStringLiteral("x"));
    }

    // The fields still do with their own keys what they did: Up steps the bounce factor.
    f.panel->bounceField->setFocus();
    QTest::keyClick(f.panel->bounceField, Qt::Key_Up);
    EXPECT_EQ(f.panel->bounceField->text(), QStringLiteral("82"));
}
