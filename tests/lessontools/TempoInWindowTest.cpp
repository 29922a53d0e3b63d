// The tempo and "Steg framåt" in the started window, through its menu, its keys and its timer.
#include "LessonTestSupport.h"

#include "TempoActions.h"

#include <QLabel>
#include <QListWidget>

namespace {

class TempoInWindowTest : public LessonTest {
protected:
    void TearDown() override {
        if (mainWindow) {
            menu(*mainWindow)->hide();
        }
        LessonTest::TearDown();
    }

    // Chooses an entry of the scene's menu with the mouse, as a user does.
    void choose(MainWindow& f, QAction* entry) {
        QTest::mousePress(&f, Qt::RightButton, {}, QPoint(100, 300));
        QTest::mouseRelease(&f, Qt::RightButton, {}, QPoint(100, 300));
        ASSERT_TRUE(menu(f)->isVisible());
        QTest::mouseClick(menu(f), Qt::LeftButton, {}, menu(f)->actionGeometry(entry).center());
        EXPECT_FALSE(menu(f)->isVisible());
    }
};

TEST_F(TempoInWindowTest, TheTimerAndTheCaptionFollowTheTempo) {
    MainWindow& f = startStill();
    TTempoActions* t = f.tempoActions;
    ASSERT_NE(t, nullptr);
    const QRect panelBefore = f.panel->geometry();
    EXPECT_TRUE(t->caption->isHidden());
    EXPECT_TRUE(t->actTempo[0]->isChecked());
    struct Case {
        const char* how;
        QAction* entry;  // chosen in the menu, or
        Qt::Key key;     // pressed with the focus on the pause button
        int intervalMs;  // the timer's interval afterwards
        QString caption; // empty: hidden
    };
    const Case cases[] = {
        {"menu: Sakta", t->actTempo[1], Qt::Key_unknown, 40, QStringLiteral("Sakta (¼)")},
        {"menu: Mycket sakta", t->actTempo[2], Qt::Key_unknown, 100,
         QStringLiteral("Mycket sakta (1/10)")},
        {"menu: Normal", t->actTempo[0], Qt::Key_unknown, 10, QString()},
        {"<", nullptr, Qt::Key_Less, 40, QStringLiteral("Sakta (¼)")},
        {"< again", nullptr, Qt::Key_Less, 100, QStringLiteral("Mycket sakta (1/10)")},
        {"< at the slowest", nullptr, Qt::Key_Less, 100, QStringLiteral("Mycket sakta (1/10)")},
        {">", nullptr, Qt::Key_Greater, 40, QStringLiteral("Sakta (¼)")},
        {"> again", nullptr, Qt::Key_Greater, 10, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        f.panel->pauseButton->setFocus();
        if (c.entry) {
            choose(f, c.entry);
        } else {
            key(f, c.key);
        }
        EXPECT_EQ(f.tickTimer->interval(), c.intervalMs);
        EXPECT_EQ(f.model().tickIntervalMs(), c.intervalMs);
        EXPECT_TRUE(f.tickTimer->isActive());
        EXPECT_TRUE(f.model().running());
        EXPECT_EQ(t->caption->isVisible(), !c.caption.isEmpty());
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(t->caption->text(), c.caption);
            // Whole, left of the ball's column, clear of the panel, under the ball.
            const QRect shown = t->caption->geometry();
            EXPECT_GE(shown.width(), QFontMetrics(t->caption->font()).horizontalAdvance(c.caption));
            EXPECT_LT(shown.right(), f.ball->x());
            EXPECT_FALSE(shown.intersects(f.panel->geometry()));
            EXPECT_EQ(f.childAt(shown.center()), f.background);
        }
        EXPECT_TRUE(t->actTempo[static_cast<std::size_t>(f.model().tempo())]->isChecked());
        EXPECT_EQ(f.panel->geometry(), panelBefore);
    }
}

TEST_F(TempoInWindowTest, TheMenuOffersAStepOnlyWhilePaused) {
    MainWindow& f = startStill();
    QAction* step = f.tempoActions->actStep;
    EXPECT_EQ(step->shortcut(), QKeySequence(Qt::Key_Period));
    EXPECT_FALSE(step->isEnabled());
    const std::size_t before = f.model().recording().size();
    key(f, Qt::Key_Period);
    EXPECT_EQ(f.model().recording().size(), before);
    EXPECT_TRUE(f.model().running());
    f.togglePause();
    EXPECT_TRUE(step->isEnabled());
    f.togglePause();
    EXPECT_FALSE(step->isEnabled());
}

// Paused from the start, one step from the menu and 29 with the key "." record and show what
// tyngdlek-sim works out for the first 30 ticks; time stays paused, at any tempo.
TEST_F(TempoInWindowTest, StepsFromTheMenuAndTheKeyAreTheTicksOfTheTool) {
    MainWindow& f = startStill(false);
    key(f, Qt::Key_Less); // Sakta (¼): the steps are the same
    ASSERT_TRUE(f.tempoActions->actStep->isEnabled());
    choose(f, f.tempoActions->actStep);
    EXPECT_EQ(f.model().recording().size(), 1u);
    f.panel->bodyList->setFocus();
    for (int i = 0; i < 29; ++i) {
        key(f, Qt::Key_Period);
    }
    EXPECT_FALSE(f.model().running());
    EXPECT_FALSE(f.tickTimer->isActive());
    const std::vector<QString> window = lines(f.lessonTools->measurements(true));
    const std::vector<QString> tool = toolCsv(f, {QStringLiteral("--ticks"), QStringLiteral("30")});
    ASSERT_EQ(window.size(), 31u);
    ASSERT_EQ(tool.size(), 31u);
    for (std::size_t i = 1; i < tool.size(); ++i) {
        ASSERT_EQ(firstFields(window[i], 6), firstFields(tool[i], 6)) << "tick " << i;
    }
    // The panel shows the last tick's readouts: t, v, E and h of the tool's last line.
    const QStringList last = tool.back().split(QLatin1Char(','));
    const auto shown = [&f](const QString& tenth) {
        QString text = tenth;
        return text.replace(QLatin1Char('.'), QString::fromStdString(f.model().decimalSeparator()));
    };
    EXPECT_EQ(f.panel->timeReadout->text(), shown(last[1]));
    EXPECT_EQ(f.panel->velocityReadout->text(), shown(last[2]));
    EXPECT_EQ(f.panel->energyReadout->text(), shown(last[3]));
    EXPECT_EQ(f.panel->heightReadout->text(), shown(last[4]));
    EXPECT_EQ(QString::number(f.ball->y()), last[5]);

    // In a number field the point is the field's, not a step.
    f.panel->massField->setFocus();
    key(f, Qt::Key_Period);
    EXPECT_EQ(f.model().recording().size(), 30u);
}

} // namespace
