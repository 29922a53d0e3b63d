// "Steg bakåt", the time line, "Fortsätt härifrån" and the energy bars in the started window,
// through its keys, its menu and the program's dialogs; the readings against tyngdlek-sim.
#include "LessonTestSupport.h"

#include "EnergyBarsView.h"
#include "ReadoutLabel.h"
#include "ReplayActions.h"
#include "SidePanel.h"

#include "DiagramWindow.h"

#include <QLabel>
#include <QSlider>

#include <qcustomplot.h>

namespace {

class ReplayInWindowTest : public LessonTest {
protected:
    // A text a pupil reads, with # for the window's decimal separator.
    static QString sv(MainWindow& f, const char* text) {
        return QString::fromUtf8(text).replace(
            QLatin1Char('#'), QString::fromStdString(f.model().decimalSeparator()));
    }
    // The tool's t, v, E, h and top of a CSV row, with the window's decimal separator.
    static QStringList toolShown(MainWindow& f, const QString& line) {
        QStringList fields = line.split(QLatin1Char(',')).mid(1, 5);
        for (QString& field : fields) {
            field.replace(QLatin1Char('.'), QString::fromStdString(f.model().decimalSeparator()));
        }
        return fields;
    }
    static QStringList windowShown(MainWindow& f) {
        return {f.panel->timeReadout->text(), f.panel->velocityReadout->text(),
                f.panel->energyReadout->text(), f.panel->heightReadout->text(),
                QString::number(f.ball->y())};
    }
};

// 300 ticks, paused; 60 presses of "," go back to tick 240 across the first bounce (about tick
// 235), each tick shown as the tool printed it; "H" asks, "Nej" keeps everything, "Ja" drops
// the 60 ticks after it; "Fortsätt" and 200 ticks more are the tool's 440 ticks.
TEST_F(ReplayInWindowTest, StepBackAndContinueHereAreTheToolsTicks) {
    MainWindow& f = startStill();
    TReplayActions* r = f.replayActions;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->actStepBack->shortcut(), QKeySequence(QStringLiteral(",")));
    EXPECT_EQ(r->actContinueHere->shortcut(), QKeySequence(QStringLiteral("H")));
    ticks(f, 300);
    EXPECT_FALSE(r->timeLine->isVisible()) << "running";
    f.togglePause();
    EXPECT_TRUE(r->timeLine->isVisible());
    EXPECT_EQ(r->timeCaption->text(), sv(f, "Nu: tick 300, t = 3#0 s"));
    const std::vector<QString> tool =
        toolCsv(f, {QStringLiteral("--ticks"), QStringLiteral("440")});
    ASSERT_EQ(tool.size(), 441u);
    f.panel->bodyList->setFocus();
    for (int tick = 299; tick >= 240; --tick) {
        key(f, Qt::Key_Comma);
        ASSERT_EQ(windowShown(f), toolShown(f, tool[static_cast<std::size_t>(tick)]))
            << "tick " << tick;
    }
    EXPECT_EQ(r->timeLine->value(), 239);
    EXPECT_EQ(r->timeCaption->text(), sv(f, "Visar tick 240 av 300, t = 2#4 s"));
    // The acceleration readout is the tick's, the recording as it was.
    EXPECT_EQ(f.panel->accelerationReadout->text(), sv(f, "9#8"));
    EXPECT_EQ(f.model().recording().size(), 300u);

    // In a number field the comma is the field's.
    f.panel->massField->setFocus();
    key(f, Qt::Key_Comma);
    EXPECT_EQ(r->timeLine->value(), 239);

    f.panel->bodyList->setFocus();
    dialogs.messageAnswers = {TMsgResult::No};
    key(f, Qt::Key_H);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Fortsätt härifrån"));
    EXPECT_EQ(dialogs.messages[0].text,
              sv(f, "Fortsätta från tick 240 (t = 2#4 s)? Det som spelats in efter "
                    "det, 60 tick, tas bort ur inspelningen och diagrammet."));
    EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::YesNo);
    EXPECT_EQ(f.model().recording().size(), 300u);
    EXPECT_TRUE(f.model().replaying());

    dialogs.messageAnswers = {TMsgResult::Yes};
    key(f, Qt::Key_H);
    EXPECT_FALSE(f.model().replaying());
    EXPECT_EQ(f.model().recording().size(), 240u);
    EXPECT_FALSE(f.model().running());
    EXPECT_EQ(r->timeCaption->text(), sv(f, "Nu: tick 240, t = 2#4 s"));
    f.togglePause();
    ticks(f, 200);
    const std::vector<QString> window = lines(f.lessonTools->measurements(true));
    ASSERT_EQ(window.size(), tool.size());
    for (std::size_t i = 1; i < tool.size(); ++i) {
        ASSERT_EQ(firstFields(window[i], 6), firstFields(tool[i], 6)) << "tick " << i;
    }
}

// The time line from the keyboard: Home shows the first tick, End the last, an arrow one tick;
// the menu has the commands beside "Steg framåt".
TEST_F(ReplayInWindowTest, TheTimeLineFromTheKeyboardAndTheMenu) {
    MainWindow& f = startStill();
    ticks(f, 120);
    f.togglePause();
    const std::vector<QString> tool =
        toolCsv(f, {QStringLiteral("--ticks"), QStringLiteral("120")});
    TReplayActions* r = f.replayActions;
    r->timeLine->setFocus();
    struct Case {
        Qt::Key key;
        int tick;
    };
    const Case cases[] = {{Qt::Key_Home, 1},
                          {Qt::Key_Right, 2},
                          {Qt::Key_End, 120},
                          {Qt::Key_Left, 119},
                          {Qt::Key_PageDown, 19}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tick);
        key(f, c.key);
        EXPECT_TRUE(f.model().replaying());
        EXPECT_EQ(windowShown(f), toolShown(f, tool[static_cast<std::size_t>(c.tick)]));
    }
    const QList<QAction*> entries = menu(f)->actions();
    const auto at = [&entries](QAction* a) { return entries.indexOf(a); };
    EXPECT_GE(at(r->actStepBack), 0);
    EXPECT_EQ(at(r->actContinueHere), at(r->actStepBack) + 1);
    EXPECT_TRUE(r->actContinueHere->isEnabled());
    // "Fortsätt" goes on from the present, not from the tick shown.
    f.togglePause();
    EXPECT_FALSE(f.model().replaying());
    EXPECT_FALSE(r->timeLine->isVisible());
    EXPECT_FALSE(r->actContinueHere->isEnabled());
    EXPECT_EQ(f.model().recording().size(), 120u);
}

// "Energistaplar" (the key E, or the menu) shows the bars beside the ball, left of its column
// and clear of the panel; their kinetic energy is the panel's, in joules with two decimals and
// the panel's separator, and at a replayed tick they show that tick's.
TEST_F(ReplayInWindowTest, TheEnergyBarsBesideTheBall) {
    MainWindow& f = startStill();
    TEnergyBars* bars = f.energyBars;
    ASSERT_NE(bars, nullptr);
    EXPECT_FALSE(bars->view->isVisible());
    EXPECT_GE(menu(f)->actions().indexOf(bars->actEnergyBars), 0);
    f.panel->bodyList->setFocus();
    key(f, Qt::Key_E);
    ASSERT_TRUE(bars->view->isVisible());
    EXPECT_TRUE(bars->actEnergyBars->isChecked());
    const QRect shown = bars->view->geometry();
    EXPECT_LT(shown.right(), f.ball->x());
    EXPECT_FALSE(shown.intersects(f.panel->geometry()));
    const auto joules = [&f](Extended value) {
        return QString::number(static_cast<double>(value), 'f', 2)
                   .replace(QLatin1Char('.'),
                            QString::fromStdString(f.model().decimalSeparator())) +
               QStringLiteral(" J");
    };
    // Running, the bars are drawn 25 times a second, the last tick always.
    for (int chunk = 0; chunk < 8; ++chunk) {
        ticks(f, 50);
        QTest::qWait(60);
        const auto& looks = bars->view->looks();
        ASSERT_EQ(QString::fromStdString(looks[0].label), QStringLiteral("Rörelseenergi"));
        ASSERT_EQ(QString::fromStdString(looks[0].value), joules(f.model().readouts().Energy))
            << "after " << (chunk + 1) * 50 << " ticks";
    }
    // Paused, every step at once; 400 ticks are past the first bounce (about tick 235), so the
    // ground has had its share.
    f.togglePause();
    f.panel->bodyList->setFocus();
    for (int i = 0; i < 10; ++i) {
        key(f, Qt::Key_Period);
        ASSERT_EQ(QString::fromStdString(bars->view->looks()[0].value),
                  joules(f.model().readouts().Energy))
            << "step " << i + 1;
    }
    EXPECT_NE(QString::fromStdString(bars->view->looks()[3].value), sv(f, "0#00 J"));
    const QString present = QString::fromStdString(bars->view->looks()[3].value);
    f.replayActions->timeLine->setFocus();
    key(f, Qt::Key_Home);
    EXPECT_EQ(QString::fromStdString(bars->view->looks()[0].value),
              joules(f.model().readouts().Energy));
    EXPECT_EQ(QString::fromStdString(bars->view->looks()[3].value), sv(f, "0#00 J"))
        << "nothing given up at the ground before the first bounce (the present: " +
               present.toStdString() + ")";
    f.panel->bodyList->setFocus();
    key(f, Qt::Key_E);
    EXPECT_FALSE(bars->view->isVisible());
}

// The diagram marks the tick shown, and after "Fortsätt härifrån" its curves are those of the
// recording as it goes on: a mass changed after the tick shown belongs to what was dropped, so
// the energies after it are those of the first mass again.
TEST_F(ReplayInWindowTest, TheDiagramFollowsTheTickShownAndWhatIsKept) {
    MainWindow& f = startStill();
    key(f, Qt::Key_G, Qt::ControlModifier);
    TDiagramWindow* d = f.lessonTools->diagram();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ticks(f, 240);
    static_cast<void>(f.model().setMass(20));
    ticks(f, 60);
    f.togglePause();
    QTest::qWait(300); // the diagram has drawn the 300 ticks
    ASSERT_EQ(d->curves(0).front()->dataCount(), 300);
    // The comma works from the diagram window too, and its cursor follows.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    QTest::keyClick(d->windowHandle(), Qt::Key_Comma);
    EXPECT_EQ(f.model().replayIndex(), 298u);
    EXPECT_TRUE(d->pointerReadout().startsWith(sv(f, "t = 2#99 s")))
        << d->pointerReadout().toStdString();
    ASSERT_TRUE(f.model().showRecordedTick(119));
    EXPECT_TRUE(d->pointerReadout().startsWith(sv(f, "t = 1#20 s")))
        << d->pointerReadout().toStdString();
    ASSERT_TRUE(f.model().showRecordedTick(239));
    dialogs.messageAnswers = {TMsgResult::Yes};
    f.replayActions->continueHere();
    EXPECT_EQ(f.model().massKg(), 10);
    f.togglePause();
    ticks(f, 200);
    QTest::qWait(300); // the diagram looks at the recording 25 times a second
    const lesson::Recording& r = f.model().recording();
    ASSERT_EQ(r.size(), 440u);
    int points = 0;
    for (int chart = 0; chart < 3; ++chart) {
        for (QCPGraph* graph : d->curves(chart)) {
            for (auto p = graph->data()->constBegin(); p != graph->data()->constEnd(); ++p) {
                // The tick whose time, as a double, is the point's.
                std::size_t index = r.firstIndexAtOrAfter(static_cast<Extended>(p->key));
                if (index > 0 && r.plotValues(index - 1).t == p->key) {
                    --index;
                }
                ASSERT_LT(index, r.size());
                const lesson::PlotValues v = r.plotValues(index);
                ASSERT_EQ(v.t, p->key);
                ASSERT_TRUE(p->value == v.h || p->value == v.v || p->value == v.eKin ||
                            p->value == v.ePot || p->value == v.eTotal)
                    << "chart " << chart << " at t = " << p->key;
                ++points;
            }
        }
    }
    EXPECT_GE(points, 440 * 3);
    d->close();
}

// "Fortsätt härifrån" from a tick on another body, bounce factor and mass: the panel's list,
// fields and acceleration show what the run goes on with.
TEST_F(ReplayInWindowTest, ThePanelShowsTheSettingsGoneOnWith) {
    MainWindow& f = startStill();
    ticks(f, 150);
    f.panel->bodyList->setCurrentRow(5); // as a click on the list selects it
    f.chooseBody(5);
    f.panel->bounceField->setText(QStringLiteral("40"));
    static_cast<void>(f.model().setBouncePercent(40));
    f.panel->massField->setText(QStringLiteral("3"));
    static_cast<void>(f.model().setMass(3));
    ticks(f, 100);
    f.togglePause();
    ASSERT_EQ(f.panel->bodyList->currentRow(), 5);
    ASSERT_TRUE(f.model().showRecordedTick(99));
    EXPECT_EQ(f.panel->accelerationReadout->text(), sv(f, "9#8"));
    dialogs.messageAnswers = {TMsgResult::Yes};
    f.replayActions->continueHere();
    EXPECT_EQ(f.panel->bodyList->currentRow(), 2);
    EXPECT_EQ(f.panel->bounceField->text(), QStringLiteral("81"));
    EXPECT_EQ(f.panel->massField->text(), QStringLiteral("10"));
    EXPECT_EQ(f.panel->accelerationReadout->text(), sv(f, "9#8"));
}

// "Om Tyngdlek" names the keys, as the README's key table does.
TEST_F(ReplayInWindowTest, TheAboutTextNamesTheKeys) {
    const QString about = TLessonActions::aboutText();
    EXPECT_TRUE(
        about.contains(QStringLiteral("Komma tar ett steg bakåt i inspelningen när rörelsen är\n"
                                      "pausad, och H fortsätter därifrån. E visar och döljer\n"
                                      "energistaplarna.")))
        << about.toStdString();
}

} // namespace
