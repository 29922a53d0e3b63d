/*
 * Runs the diagram window inside a real main window and compares its charts, legends, bounce
 * table, picture and saved measurements with the recording they are drawn from. A test gets a main
 * window from startStill, adds ticks by hand and opens the diagram with openDiagram. Most expected
 * numbers are then computed from f.lessonTools->recording(), so the recording and the window must
 * agree on what was recorded. The window draws on a timer, so a test that ticks after opening it
 * either waits or calls redraw() before reading the result. File and message questions are
 * answered from the fixture's scripted dialogs.
 */
#include "LessonTestSupport.h"

#include "DiagramWindow.h"
#include "MeasurementTable.h"

#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineSeries>
#include <QScatterSeries>
#include <QScreen>
#include <QTableWidget>
#include <QValueAxis>

namespace {

// The name must match exactly, so "Tellus" does not find "Tellus/Månen". The result is null when
// no series has the name and also when the one found is not a line, so callers assert on it first.
QLineSeries* curveNamed(QChart* chart, const QString& name) {
    for (QAbstractSeries* series : chart->series()) {
        if (series->name() == name) {
            return qobject_cast<QLineSeries*>(series);
        }
    }
    return nullptr;
}

// A chart without an axis in that direction gives an empty title, which fails the caller's
// comparison instead of reading the front of an empty list.
QString axisTitle(QChart* chart, Qt::Orientation orientation) {
    const QList<QAbstractAxis*> axes = chart->axes(orientation);
    return axes.isEmpty() ? QString() : axes.front()->titleText();
}

} // namespace

// Adds to the lesson fixture the opening of the diagram by its shortcut and its closing after each
// test.
class DiagramWindowTest : public LessonTest {
protected:
    // Goes through Ctrl+G on the main window, as a user would, and waits until the diagram is on
    // screen. Tests that need a finished run tick before calling this.
    TDiagramWindow& openDiagram(MainWindow& f) {
        key(f, Qt::Key_G, Qt::ControlModifier);
        TDiagramWindow* diagram = f.lessonTools->diagram();
        EXPECT_NE(diagram, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(diagram));
        return *diagram;
    }

    // The diagram is a top-level window of its own and is reached through the form, so it is
    // closed while the form still exists. A test that made no form or opened no diagram skips
    // this.
    void TearDown() override {
        if (form && form->lessonTools->diagram()) {
            form->lessonTools->diagram()->close();
        }
        LessonTest::TearDown();
    }
};

TEST_F(DiagramWindowTest, ThreeChartsOnOneTimeAxisWithSwedishTitles) {
    MainWindow& f = startStill();
    ticks(f, 300);
    TDiagramWindow& d = openDiagram(f);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Tyngdlek – diagram"));
    EXPECT_TRUE(d.isWindow());
    EXPECT_EQ(axisTitle(d.chart(0), Qt::Vertical), QStringLiteral("Höjd h (m)"));
    EXPECT_EQ(axisTitle(d.chart(1), Qt::Vertical), QStringLiteral("Hastighet v (m/s)"));
    EXPECT_EQ(axisTitle(d.chart(2), Qt::Vertical), QStringLiteral("Energi (J)"));
    EXPECT_EQ(axisTitle(d.chart(2), Qt::Horizontal), QStringLiteral("Tid t (s)"));
    for (int i = 0; i < 3; ++i) {
        auto* x = qobject_cast<QValueAxis*>(d.chart(i)->axes(Qt::Horizontal).front());
        // The first 20 s are shown while the run is shorter.
        EXPECT_DOUBLE_EQ(x->min(), 0.01);
        // The axis begins at the first tick's time, 0.01 s, and not at 0, so 20 s later is 20.01.
        EXPECT_DOUBLE_EQ(x->max(), 20.01);
        EXPECT_TRUE(d.chart(i)->localizeNumbers());
        EXPECT_EQ(d.chart(i)->locale().decimalPoint(), QStringLiteral(","));
    }
    EXPECT_EQ(d.legendNames(2), QStringList({QStringLiteral("Rörelseenergi – Tellus"),
                                             QStringLiteral("Lägesenergi – Tellus"),
                                             QStringLiteral("Summa – Tellus")}));

    // Every tick's energies: kinetic as the panel, potential m·a·h, and their sum (the whole
    // run of 3 s spans more pixel columns than it has ticks, so every tick is drawn).
    d.setShowAll(true);
    // Index 0 holds tick 1, so 300 ticks of 0.01 s lie at indexes 0 to 299 with times 0.01 to
    // 3.00.
    const lesson::Recording& r = f.lessonTools->recording();
    QLineSeries* kinetic = curveNamed(d.chart(2), QStringLiteral("Rörelseenergi – Tellus"));
    QLineSeries* potential = curveNamed(d.chart(2), QStringLiteral("Lägesenergi – Tellus"));
    QLineSeries* total = curveNamed(d.chart(2), QStringLiteral("Summa – Tellus"));
    ASSERT_TRUE(kinetic && potential && total);
    // One point for each tick is what lets the loop compare point i with tick i.
    ASSERT_EQ(kinetic->count(), 300);
    for (int i = 0; i < 300; i += 37) {
        const lesson::TickRecord tick = r.tick(static_cast<std::size_t>(i));
        EXPECT_DOUBLE_EQ(kinetic->at(i).y(), static_cast<double>(tick.E));
        // With m = 10 and a = 9.78, a height of 2 m would give 195.6 J. The product is worked out
        // anew here, hence a tolerance where the kinetic energy is compared as recorded.
        EXPECT_NEAR(potential->at(i).y(), static_cast<double>(10 * 9.78L * tick.h), 1e-9);
        EXPECT_NEAR(total->at(i).y(), kinetic->at(i).y() + potential->at(i).y(), 1e-9);
    }
    // The bounces are marked on the height chart where they happened.
    QScatterSeries* bounces = nullptr;
    // Found by its type and not by its name; the first scatter series is kept.
    for (QAbstractSeries* s : d.chart(0)->series()) {
        bounces = bounces ? bounces : qobject_cast<QScatterSeries*>(s);
    }
    ASSERT_NE(bounces, nullptr);
    // The marks are indexes into the recorded ticks, so the time of a bounce is read through
    // tick().
    ASSERT_EQ(static_cast<std::size_t>(bounces->count()), r.bounceMarks().size());
    ASSERT_GT(bounces->count(), 0);
    EXPECT_DOUBLE_EQ(bounces->at(0).x(), static_cast<double>(r.tick(r.bounceMarks()[0]).t));
}

// While the run goes on, the diagram changes at most 25 times a second, whatever the tick
// rate: the ticks come here faster than the window's 100 a second.
TEST_F(DiagramWindowTest, ItRedrawsFromATimerNotPerTick) {
    MainWindow& f = startStill();
    TDiagramWindow& d = openDiagram(f);
    // Read after the diagram has opened, so that drawing done while opening it is not counted.
    const int before = d.redrawCount();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500) {
        f.onTick();
        // The wait also runs the event loop, without which the refresh timer could not fire.
        QTest::qWait(2);
    }
    // The time really taken sets the limit, since the last wait can run past 1500 ms. At exactly
    // 1500 ms the limit is 37 + 1 = 38 redraws.
    const qint64 elapsed = clock.elapsed();
    const int redraws = d.redrawCount() - before;
    EXPECT_GE(redraws, 1);
    EXPECT_LE(redraws, 25 * elapsed / 1000 + 1) << "in " << elapsed << " ms";
    // Each chart catches up once with the last tick; after that, nothing new, nothing redrawn.
    QTest::qWait(4 * TDiagramWindow::RefreshIntervalMs);
    const int settled = d.redrawCount();
    QTest::qWait(4 * TDiagramWindow::RefreshIntervalMs);
    EXPECT_EQ(d.redrawCount(), settled);
}

// A school projector may show no more than 1024 × 768: the diagram opens inside the work area
// of the main window's screen, with room for the window manager's frame, so that no button
// lies off the screen.
TEST_F(DiagramWindowTest, ItOpensInsideTheWorkAreaOfTheScreen) {
    MainWindow& f = startStill();
    TDiagramWindow& d = openDiagram(f);
    // geometry() leaves out the window manager's frame, so lying inside the work area is not
    // enough; the size must also leave FrameAllowance free.
    const QRect available = f.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(d.geometry()))
        << d.x() << "," << d.y() << " " << d.width() << "x" << d.height() << " in "
        << available.width() << "x" << available.height();
    EXPECT_LE(d.width(), available.width() - TDiagramWindow::FrameAllowance.width());
    EXPECT_LE(d.height(), available.height() - TDiagramWindow::FrameAllowance.height());
}

TEST_F(DiagramWindowTest, AnEarlierBodyStaysPalerUntilCleared) {
    MainWindow& f = startStill();
    ticks(f, 100);
    // Tellus/Månen chosen with the mouse.
    const QRect row = f.panel->bodyList->visualItemRect(f.panel->bodyList->item(3));
    QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {}, row.center());
    // The rest of the test depends on the click having really changed the body.
    ASSERT_EQ(SimState.a, BodyGravity[3]);
    ticks(f, 100);
    TDiagramWindow& d = openDiagram(f);
    EXPECT_EQ(d.legendNames(0),
              QStringList({QStringLiteral("Tellus"), QStringLiteral("Tellus/Månen"),
                           QStringLiteral("Studs")}));
    QLineSeries* earlier = curveNamed(d.chart(0), QStringLiteral("Tellus"));
    QLineSeries* current = curveNamed(d.chart(0), QStringLiteral("Tellus/Månen"));
    ASSERT_TRUE(earlier && current);
    // Each body has a curve of its own with only its own 100 ticks.
    EXPECT_EQ(earlier->count(), 100);
    EXPECT_EQ(current->count(), 100);
    EXPECT_GT(earlier->pen().color().lightness(), current->pen().color().lightness());
    // In the energy chart the earlier body keeps only its sum, while the current one has all three
    // curves.
    EXPECT_EQ(d.legendNames(2), QStringList({QStringLiteral("Summa – Tellus"),
                                             QStringLiteral("Rörelseenergi – Tellus/Månen"),
                                             QStringLiteral("Lägesenergi – Tellus/Månen"),
                                             QStringLiteral("Summa – Tellus/Månen")}));

    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnClearData")), Qt::LeftButton);
    ticks(f, 5);
    // Drawn at once, so that the legend does not depend on the timer having fired since the ticks.
    d.redraw();
    EXPECT_EQ(d.legendNames(0),
              QStringList({QStringLiteral("Tellus/Månen"), QStringLiteral("Studs")}));
}

TEST_F(DiagramWindowTest, ShowAllThinsALongRunToTheColumnsOfTheChart) {
    MainWindow& f = startStill();
    ticks(f, 6000); // a minute
    TDiagramWindow& d = openDiagram(f);
    QLineSeries* height = curveNamed(d.chart(0), QStringLiteral("Tellus"));
    ASSERT_NE(height, nullptr);
    // The axis and the curve are fetched once and read again after the click, so the window must
    // keep the same objects when it switches to the whole run.
    auto* x = qobject_cast<QValueAxis*>(d.chart(0)->axes(Qt::Horizontal).front());
    EXPECT_DOUBLE_EQ(x->max() - x->min(), TDiagramWindow::FollowSeconds);
    // Until everything is shown, the axis follows the run and ends at the last tick, 6000 × 0.01 =
    // 60 s.
    EXPECT_NEAR(x->max(), 60.0, 1e-9);

    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnShowAll")), Qt::LeftButton);
    EXPECT_TRUE(d.showsAll());
    EXPECT_NEAR(x->min(), 0.01, 1e-9);
    EXPECT_NEAR(x->max(), 60.0, 1e-9);
    const int columns = static_cast<int>(d.chart(0)->plotArea().width());
    // Allows two points for each pixel column and two more: a plot 800 pixels wide may hold at
    // most 1602 of the 6000 ticks.
    EXPECT_LE(height->count(), 2 * std::max(columns, 100) + 2);
    EXPECT_GT(height->count(), 100);
    // The highest point of the run is kept by the thinning.
    double highest = 0;
    for (const QPointF& p : height->points()) {
        highest = std::max(highest, p.y());
    }
    // The ball starts at its highest, so the first tick has the greatest height of the run.
    EXPECT_DOUBLE_EQ(highest, static_cast<double>(f.lessonTools->recording().tick(0).h));
}

TEST_F(DiagramWindowTest, TheBounceLogShowsTheCurrentSeriesAndCopiesIt) {
    MainWindow& f = startStill();
    ticks(f, 800);
    TDiagramWindow& d = openDiagram(f);
    // A reference, not a copy: the rows grow as ticks are added, and the loop below sees the next
    // bounce that way.
    const std::vector<lesson::BounceRow>& rows = f.lessonTools->recording().series().rows;
    ASSERT_GE(rows.size(), 2u);
    QTableWidget* table = d.bounceTable();
    ASSERT_EQ(table->rowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("Kvot (%)"));
    for (int r = 0; r < table->rowCount(); ++r) {
        const lesson::BounceRow& row = rows[static_cast<std::size_t>(r)];
        EXPECT_EQ(table->item(r, 0)->text(), QString::number(row.n));
        EXPECT_EQ(table->item(r, 1)->text(),
                  QString::fromStdString(lesson::FormatFixed(row.t, 2, ",")));
        // A row whose top has not been reached is expected to show empty cells for the measured
        // values.
        const auto shown = [&row](Extended value, int decimals) {
            return row.reachedTop
                       ? QString::fromStdString(lesson::FormatFixed(value, decimals, ","))
                       : QString();
        };
        EXPECT_EQ(table->item(r, 2)->text(), shown(row.hTop, 3));
        EXPECT_EQ(table->item(r, 4)->text(), shown(row.ratio, 1));
    }
    // Just after the next bounce the ball is rising: the highest point so far is no h_n yet,
    // so that row shows no height and no ratio, only the ideal value.
    for (int i = 0; i < 1000 && rows.size() == static_cast<std::size_t>(table->rowCount()); ++i) {
        // The table keeps its old row count until it is redrawn, so the loop stops at the first
        // new bounce, or after 1000 ticks if none comes.
        ticks(f, 1);
    }
    ticks(f, 5);
    d.redraw();
    ASSERT_EQ(table->rowCount(), static_cast<int>(rows.size()));
    const int rising = table->rowCount() - 1;
    ASSERT_FALSE(rows.back().reachedTop);
    EXPECT_EQ(table->item(rising, 2)->text(), QString());
    EXPECT_EQ(table->item(rising, 4)->text(), QString());
    // The ideal height h_0·k^n needs only the number of bounces, so it is known before the ball
    // has reached its top.
    EXPECT_EQ(table->item(rising, 3)->text(),
              QString::fromStdString(lesson::FormatFixed(rows.back().hIdeal, 3, ",")));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnCopyBounceLog")),
                      Qt::LeftButton);
    const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(copied[0], QStringLiteral("n\tt (s)\th_n (m)\th_0·k^n (m)\tkvot (%)"));
    EXPECT_EQ(copied[1].split(QLatin1Char('\t'))[1], table->item(0, 1)->text());
    const QStringList risingLine = copied[rising + 1].split(QLatin1Char('\t'));
    // Empty cells keep their tabs; otherwise the ideal value would slide into the column of the
    // measured height.
    ASSERT_EQ(risingLine.size(), 5);
    EXPECT_EQ(risingLine[2], QString());
    EXPECT_EQ(risingLine[4], QString());
}

TEST_F(DiagramWindowTest, ThePictureIsSavedAsAPngOrTheFailureReported) {
    MainWindow& f = startStill();
    ticks(f, 200);
    TDiagramWindow& d = openDiagram(f);
    const QString file = backgrounds.filePath(QStringLiteral("diagram.png"));
    dialogs.saveAnswers = {{file, 0}};
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnSaveImage")), Qt::LeftButton);
    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.saves[0].filters, QStringList{QStringLiteral("PNG-bild (*.png)")});
    QImage saved;
    ASSERT_TRUE(saved.load(file, "PNG"));
    EXPECT_EQ(saved.size(), d.chartsImage().size());
    EXPECT_TRUE(dialogs.messages.empty());

    // A folder cannot be written as a file, so this save has to fail and give the one message.
    dialogs.saveAnswers = {{backgrounds.path(), 0}}; // a folder
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnSaveImage")), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek – diagram"));
    EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Error);
}

TEST_F(DiagramWindowTest, CtrlSSavesTheMeasurementsFromTheDiagramToo) {
    MainWindow& f = startStill();
    ticks(f, 10);
    TDiagramWindow& d = openDiagram(f);
    d.activateWindow();
    // The shortcut belongs to the active window, so the diagram must have become active before the
    // key is sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const QString file = backgrounds.filePath(QStringLiteral("från diagrammet.csv"));
    dialogs.saveAnswers = {{file, 0}};
    QTest::keyClick(d.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.saves.size(), 1u);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The header and ten ticks.
    EXPECT_EQ(lines(saved.readAll()).size(), 11u);
}
