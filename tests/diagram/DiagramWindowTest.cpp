#include "LessonTestSupport.h"

#include "BounceLogView.h"
#include "DiagramWindow.h"
#include "MeasurementTable.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include <qcustomplot.h>

#include <tuple>
#include <utility>
#include <vector>

namespace {

QCPGraph* curveNamed(const TDiagramWindow& d, int chart, const QString& name) {
    for (QCPGraph* graph : d.curves(chart)) {
        if (graph->name() == name) {
            return graph;
        }
    }
    return nullptr;
}

QCPAxis* timeAxis(const TDiagramWindow& d, int chart) {
    return d.chart(chart)->axis(QCPAxis::atBottom);
}

QCPAxis* valueAxis(const TDiagramWindow& d, int chart) {
    return d.chart(chart)->axis(QCPAxis::atLeft);
}

} // namespace

class DiagramWindowTest : public LessonTest {
protected:
    TDiagramWindow& openDiagram(MainWindow& f) {
        key(f, Qt::Key_G, Qt::ControlModifier);
        TDiagramWindow* diagram = f.lessonTools->diagram();
        EXPECT_NE(diagram, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(diagram));
        return *diagram;
    }

    void TearDown() override {
        if (mainWindow && mainWindow->lessonTools->diagram()) {
            mainWindow->lessonTools->diagram()->close();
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
    EXPECT_EQ(valueAxis(d, 0)->label(), QStringLiteral("Höjd h (m)"));
    // The velocity's sign as the panel shows it: downward is positive.
    EXPECT_EQ(valueAxis(d, 1)->label(), QStringLiteral("Hastighet v (m/s,\npositiv nedåt)"));
    EXPECT_EQ(valueAxis(d, 2)->label(), QStringLiteral("Energi (J)"));
    EXPECT_EQ(timeAxis(d, 2)->label(), QStringLiteral("Tid t (s)"));
    EXPECT_EQ(d.plot()->locale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(d.plot()->locale().toString(2500.0, 'g', 6), QStringLiteral("2500"));
    for (int i = 0; i < 3; ++i) {
        // The first 20 s are shown while the run is shorter.
        EXPECT_DOUBLE_EQ(timeAxis(d, i)->range().lower, 0.01);
        EXPECT_DOUBLE_EQ(timeAxis(d, i)->range().upper, 20.01);
        // The three time axes line up: the plot areas share their left and right edges.
        EXPECT_EQ(d.chart(i)->left(), d.chart(0)->left());
        EXPECT_EQ(d.chart(i)->right(), d.chart(0)->right());
    }
    EXPECT_EQ(d.legendNames(2), QStringList({QStringLiteral("Rörelseenergi – Tellus"),
                                             QStringLiteral("Lägesenergi – Tellus"),
                                             QStringLiteral("Summa – Tellus")}));

    // Every tick's energies: kinetic as the panel, potential m·a·h, and their sum.
    d.setShowAll(true);
    const lesson::Recording& r = f.lessonTools->recording();
    QCPGraph* kinetic = curveNamed(d, 2, QStringLiteral("Rörelseenergi – Tellus"));
    QCPGraph* potential = curveNamed(d, 2, QStringLiteral("Lägesenergi – Tellus"));
    QCPGraph* total = curveNamed(d, 2, QStringLiteral("Summa – Tellus"));
    ASSERT_TRUE(kinetic && potential && total);
    ASSERT_EQ(kinetic->dataCount(), 300);
    for (int i = 0; i < 300; i += 37) {
        const lesson::TickRecord tick = r.tick(static_cast<std::size_t>(i));
        EXPECT_DOUBLE_EQ(kinetic->data()->at(i)->value, static_cast<double>(tick.E));
        EXPECT_NEAR(potential->data()->at(i)->value, static_cast<double>(10 * 9.78L * tick.h),
                    1e-9);
        EXPECT_NEAR(total->data()->at(i)->value,
                    kinetic->data()->at(i)->value + potential->data()->at(i)->value, 1e-9);
    }
    // The bounces are marked on the height chart where they happened.
    QCPGraph* bounces = d.bounceMarks();
    ASSERT_EQ(static_cast<std::size_t>(bounces->dataCount()), r.bounceMarks().size());
    ASSERT_GT(bounces->dataCount(), 0);
    EXPECT_DOUBLE_EQ(bounces->data()->at(0)->key,
                     static_cast<double>(r.tick(r.bounceMarks()[0]).t));
    EXPECT_EQ(bounces->valueAxis(), valueAxis(d, 0));
}

// While the run goes on, the diagram changes at most 25 times a second, whatever the tick
// rate: the ticks come here faster than the window's 100 a second.
TEST_F(DiagramWindowTest, ItRedrawsFromATimerNotPerTick) {
    MainWindow& f = startStill();
    TDiagramWindow& d = openDiagram(f);
    const int before = d.redrawCount();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1500) {
        f.onTick();
        QTest::qWait(2);
    }
    const qint64 elapsed = clock.elapsed();
    const int redraws = d.redrawCount() - before;
    EXPECT_GE(redraws, 1);
    EXPECT_LE(redraws, 25 * elapsed / 1000 + 1) << "in " << elapsed << " ms";
    // The charts catch up once with the last tick; after that, nothing new, nothing redrawn.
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
    const QRect available = f.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(d.geometry()))
        << d.x() << "," << d.y() << " " << d.width() << "x" << d.height() << " in "
        << available.width() << "x" << available.height();
    EXPECT_LE(d.width(), available.width() - TDiagramWindow::FrameAllowance.width());
    EXPECT_LE(d.height(), available.height() - TDiagramWindow::FrameAllowance.height());
}

// Each body keeps one colour in every chart, and the legend names each body once, however
// often it came back.
TEST_F(DiagramWindowTest, EachBodyHasOneColourAndOneLegendEntry) {
    MainWindow& f = startStill();
    const auto choose = [&](int body) {
        const QRect row = f.panel->bodyList->visualItemRect(f.panel->bodyList->item(body));
        QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_EQ(state().a, BodyGravity[static_cast<std::size_t>(body)]);
    };
    ticks(f, 100);
    choose(4); // Mars
    ticks(f, 100);
    choose(2); // Tellus
    ticks(f, 100);
    choose(4); // Mars again
    ticks(f, 100);
    TDiagramWindow& d = openDiagram(f);
    d.setShowAll(true);
    const QString mars = f.panel->bodyList->item(4)->text();
    EXPECT_EQ(d.legendNames(0),
              QStringList({QStringLiteral("Tellus"), mars, QStringLiteral("Studs")}));
    EXPECT_EQ(d.legendNames(2),
              QStringList(
                  {QStringLiteral("Rörelseenergi – Tellus"), QStringLiteral("Lägesenergi – Tellus"),
                   QStringLiteral("Summa – Tellus"), QStringLiteral("Rörelseenergi – ") + mars,
                   QStringLiteral("Lägesenergi – ") + mars, QStringLiteral("Summa – ") + mars}));
    // Both of Mars' stretches, in every chart, in one colour; Tellus' in another.
    QColor marsColour;
    QColor tellusColour;
    for (int chart = 0; chart < 3; ++chart) {
        for (QCPGraph* graph : d.curves(chart)) {
            QColor& colour = graph->name().endsWith(mars) ? marsColour : tellusColour;
            if (!colour.isValid()) {
                colour = graph->pen().color();
            }
            EXPECT_EQ(graph->pen().color(), colour) << graph->name().toStdString();
        }
    }
    EXPECT_NE(marsColour.hue(), tellusColour.hue());

    // Following the last 20 s, only Mars is in view: the legend names only Mars.
    ticks(f, 2500);
    d.setShowAll(false);
    EXPECT_EQ(d.legendNames(0), QStringList({mars, QStringLiteral("Studs")}));

    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnClearData")), Qt::LeftButton);
    ticks(f, 5);
    d.redraw();
    EXPECT_EQ(d.legendNames(0), QStringList({mars}));
    EXPECT_EQ(d.curves(0).front()->dataCount(), 5);
}

// The window draws the diagram view: each body in its colour, the page's too (see
// web/test/diagramview.test.mjs), the energies solid, dashed (6 px, 4 px apart) and dotted
// (2 px, 3 px apart), every curve one pixel wide.
TEST_F(DiagramWindowTest, TheCurvesHaveTheirBodysColourAndTheirEnergysLine) {
    MainWindow& f = startStill();
    const auto choose = [&](int body) {
        const QRect row = f.panel->bodyList->visualItemRect(f.panel->bodyList->item(body));
        QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {}, row.center());
        ASSERT_EQ(state().a, BodyGravity[static_cast<std::size_t>(body)]);
    };
    // [body, its colour]: the bodies whose colours the window and the page once disagreed on.
    const std::vector<std::pair<int, QColor>> bodies = {
        {0, QColor(0x7a, 0x7a, 0x7a)}, // Merkurius
        {3, QColor(0x6a, 0x3d, 0x9a)}, // Tellus/Månen
        {5, QColor(0x8c, 0x56, 0x2b)}, // Jupiter
        {6, QColor(0x1b, 0x8a, 0x3a)}, // Saturnus
        {9, QColor(0xd0, 0x3a, 0x90)}, // Pluto
    };
    for (const auto& [body, colour] : bodies) {
        choose(body);
        ticks(f, 50);
    }
    TDiagramWindow& d = openDiagram(f);
    d.setShowAll(true);
    // [the curve's name before the body's, the chart, its dashes]
    const std::vector<std::tuple<QString, int, QList<qreal>>> lines = {
        {QString(), 0, {}},
        {QString(), 1, {}},
        {QStringLiteral("Rörelseenergi – "), 2, {}},
        {QStringLiteral("Lägesenergi – "), 2, {6, 4}},
        {QStringLiteral("Summa – "), 2, {2, 3}},
    };
    for (const auto& [body, colour] : bodies) {
        const QString name = f.panel->bodyList->item(body)->text();
        for (const auto& [before, chart, dashes] : lines) {
            QCPGraph* graph = curveNamed(d, chart, before + name);
            ASSERT_NE(graph, nullptr) << (before + name).toStdString();
            const QPen pen = graph->pen();
            EXPECT_EQ(pen.color(), colour) << graph->name().toStdString();
            EXPECT_EQ(pen.widthF(), 1.0);
            if (dashes.isEmpty()) {
                EXPECT_EQ(pen.style(), Qt::SolidLine) << graph->name().toStdString();
            } else {
                EXPECT_EQ(pen.style(), Qt::CustomDashLine) << graph->name().toStdString();
                EXPECT_EQ(pen.dashPattern(), dashes) << graph->name().toStdString();
                // Flat ends: a dash is as long as the pattern says, as on the page's canvas.
                EXPECT_EQ(pen.capStyle(), Qt::FlatCap);
            }
        }
    }
    // The bounces orange with a brown edge, 8 px across.
    const QCPScatterStyle marks = d.bounceMarks()->scatterStyle();
    EXPECT_EQ(marks.shape(), QCPScatterStyle::ssDisc);
    EXPECT_EQ(marks.brush().color(), QColor(0xe0, 0x90, 0x10));
    EXPECT_EQ(marks.pen().color(), QColor(0x80, 0x50, 0x00));
    EXPECT_EQ(marks.size(), 8);
    // The read-out's hint before the pointer came, the follow button's tip from the pace.
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("pointerReadout"))->text(),
              QStringLiteral("Peka i diagrammet för att läsa av värdena."));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("btnFollow"))->toolTip(),
              QStringLiteral("Visa de senaste 20 sekunderna medan bollen rör sig"));
}

TEST_F(DiagramWindowTest, ShowAllShowsTheWholeRunWithItsHighestPoint) {
    MainWindow& f = startStill();
    ticks(f, 6000); // a minute
    TDiagramWindow& d = openDiagram(f);
    QCPGraph* height = curveNamed(d, 0, QStringLiteral("Tellus"));
    ASSERT_NE(height, nullptr);
    EXPECT_DOUBLE_EQ(timeAxis(d, 0)->range().size(), TDiagramWindow::FollowSeconds);
    EXPECT_NEAR(timeAxis(d, 0)->range().upper, 60.0, 1e-9);

    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnShowAll")), Qt::LeftButton);
    EXPECT_TRUE(d.showsAll());
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(timeAxis(d, i)->range().lower, 0.01, 1e-9);
        EXPECT_NEAR(timeAxis(d, i)->range().upper, 60.0, 1e-9);
    }
    EXPECT_EQ(height->dataCount(), 6000);
    // The highest point of the run lies inside the value axis.
    EXPECT_GE(valueAxis(d, 0)->range().upper,
              static_cast<double>(f.lessonTools->recording().tick(0).h));
    // The time axis has labels along it, not one for the whole run.
    QVector<double> ticksShown;
    QVector<QString> labels;
    timeAxis(d, 0)->ticker()->generate(timeAxis(d, 0)->range(), d.plot()->locale(), 'g', 6,
                                       ticksShown, nullptr, &labels);
    EXPECT_GE(labels.size(), 4);
}

// "Visa allt" over a long run moves on when a pixel column has filled, not with every tick:
// between, the redraws the timer asks for cost nothing.
TEST_F(DiagramWindowTest, AWholeRunViewRedrawsOnlyWhenAColumnHasFilled) {
    MainWindow& f = startStill();
    ticks(f, 30000); // five minutes
    TDiagramWindow& d = openDiagram(f);
    d.setShowAll(true);
    const double column = timeAxis(d, 0)->range().size() / d.chart(0)->width();
    const int ticksPerColumn = static_cast<int>(std::ceil(column / 0.01));
    ASSERT_GT(ticksPerColumn, 8);
    const int before = d.redrawCount();
    ticks(f, 4);
    d.refresh();
    EXPECT_EQ(d.redrawCount(), before);
    ticks(f, ticksPerColumn);
    d.refresh();
    EXPECT_EQ(d.redrawCount(), before + 1);
    EXPECT_NEAR(timeAxis(d, 0)->range().upper,
                static_cast<double>(
                    f.lessonTools->recording().tick(f.lessonTools->recording().size() - 1).t),
                1e-9);
}

// A view of more than a second per pixel column draws from each second's extremes: a long
// run draws from two points a second, its peaks kept; zoomed in again, from every tick.
TEST_F(DiagramWindowTest, ALongViewDrawsFromEachSecondsExtremes) {
    MainWindow& f = startStill();
    ticks(f, 100000); // 1000 s
    TDiagramWindow& d = openDiagram(f);
    d.setShowAll(true);
    ASSERT_GE(timeAxis(d, 0)->range().size() / d.chart(0)->width(), TDiagramWindow::ThinnedSeconds);
    const lesson::Recording& r = f.lessonTools->recording();
    QCPGraph* height = curveNamed(d, 0, QStringLiteral("Tellus"));
    QCPGraph* velocity = curveNamed(d, 1, QStringLiteral("Tellus"));
    ASSERT_TRUE(height && velocity);
    EXPECT_LE(height->dataCount(), 2 * 1000);
    EXPECT_GE(height->dataCount(), 1000);
    // Each second's lowest and highest velocity are points of the thinned curve.
    for (const int second : {3, 4, 250}) {
        double low = 1e300;
        double high = -1e300;
        // The chart's times are doubles: a second's ticks are those whose double time lies
        // in it.
        for (std::size_t i = r.firstIndexAtOrAfter(second - 1); i < r.size(); ++i) {
            const lesson::PlotValues v = r.plotValues(i);
            if (v.t >= second + 1) {
                break;
            }
            if (v.t >= second) {
                low = std::min(low, v.v);
                high = std::max(high, v.v);
            }
        }
        bool lowFound = false;
        bool highFound = false;
        for (auto p = velocity->data()->findBegin(second, false);
             p != velocity->data()->constEnd() && p->key < second + 1; ++p) {
            lowFound = lowFound || p->value == low;
            highFound = highFound || p->value == high;
        }
        EXPECT_TRUE(lowFound) << "second " << second << " lowest " << low;
        EXPECT_TRUE(highFound) << "second " << second << " highest " << high;
    }
    double highest = 0;
    for (auto p = height->data()->constBegin(); p != height->data()->constEnd(); ++p) {
        highest = std::max(highest, p->value);
    }
    EXPECT_DOUBLE_EQ(highest, static_cast<double>(r.tick(0).h));

    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnFollow")), Qt::LeftButton);
    EXPECT_EQ(height->dataCount(), 100000);
}

// The wheel zooms the time of all three charts, a drag moves it, and "Följ" returns to the
// running ball.
TEST_F(DiagramWindowTest, WheelAndDragChooseTheTimeAndFollowReturns) {
    MainWindow& f = startStill();
    ticks(f, 3000);
    TDiagramWindow& d = openDiagram(f);
    const QPoint middle = d.chart(1)->rect().center();
    QWheelEvent wheel(middle, d.plot()->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(d.plot(), &wheel);
    EXPECT_EQ(d.view(), TDiagramWindow::View::Chosen);
    const QCPRange zoomed = timeAxis(d, 1)->range();
    EXPECT_LT(zoomed.size(), TDiagramWindow::FollowSeconds);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(timeAxis(d, i)->range(), zoomed);
    }
    QTest::mousePress(d.plot(), Qt::LeftButton, {}, middle);
    QTest::mouseMove(d.plot(), middle + QPoint(100, 0));
    QTest::mouseRelease(d.plot(), Qt::LeftButton, {}, middle + QPoint(100, 0));
    EXPECT_LT(timeAxis(d, 0)->range().upper, zoomed.upper);
    EXPECT_NEAR(timeAxis(d, 0)->range().size(), zoomed.size(), 1e-9);
    // New ticks leave a chosen stretch where it is.
    const QCPRange chosen = timeAxis(d, 0)->range();
    ticks(f, 100);
    d.refresh();
    EXPECT_EQ(timeAxis(d, 0)->range(), chosen);

    auto* follow = d.findChild<QPushButton*>(QStringLiteral("btnFollow"));
    ASSERT_TRUE(follow && follow->isVisible());
    QTest::mouseClick(follow, Qt::LeftButton);
    EXPECT_EQ(d.view(), TDiagramWindow::View::Follow);
    EXPECT_NEAR(timeAxis(d, 0)->range().upper, 31.0, 1e-9); // 3100 ticks
    EXPECT_DOUBLE_EQ(timeAxis(d, 0)->range().size(), TDiagramWindow::FollowSeconds);
}

// The pointer over a chart reads the values of the nearest tick off the curves.
TEST_F(DiagramWindowTest, ThePointerReadsTheValuesOffTheCurves) {
    MainWindow& f = startStill();
    ticks(f, 1000);
    TDiagramWindow& d = openDiagram(f);
    EXPECT_EQ(d.pointerReadout(), QString());
    const double t = 4.0;
    const int x = static_cast<int>(std::lround(timeAxis(d, 0)->coordToPixel(t)));
    QTest::mouseMove(d.plot(), QPoint(x, d.chart(0)->rect().center().y()));
    const lesson::Recording& r = f.lessonTools->recording();
    const double shownT = d.pointerReadout()
                              .section(QStringLiteral(" s"), 0, 0)
                              .mid(4)
                              .replace(QLatin1Char(','), QLatin1Char('.'))
                              .toDouble();
    EXPECT_NEAR(shownT, t, 0.011);
    const std::size_t index = r.firstIndexAtOrAfter(static_cast<Extended>(shownT - 0.001));
    const lesson::PlotValues v = r.plotValues(index);
    QLocale sv(QLocale::Swedish, QLocale::Sweden);
    sv.setNumberOptions(QLocale::OmitGroupSeparator);
    EXPECT_TRUE(
        d.pointerReadout().contains(QStringLiteral("h = %1 m").arg(sv.toString(v.h, 'f', 3))))
        << d.pointerReadout().toStdString();
    EXPECT_TRUE(
        d.pointerReadout().contains(QStringLiteral("E = %1 J").arg(sv.toString(v.eTotal, 'f', 2))));
}

TEST_F(DiagramWindowTest, TheBounceLogShowsTheCurrentSeriesAndCopiesIt) {
    MainWindow& f = startStill();
    ticks(f, 800);
    TDiagramWindow& d = openDiagram(f);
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
        ticks(f, 1);
    }
    ticks(f, 5);
    d.redraw();
    ASSERT_EQ(table->rowCount(), static_cast<int>(rows.size()));
    const int rising = table->rowCount() - 1;
    ASSERT_FALSE(rows.back().reachedTop);
    EXPECT_EQ(table->item(rising, 2)->text(), QString());
    EXPECT_EQ(table->item(rising, 4)->text(), QString());
    EXPECT_EQ(table->item(rising, 3)->text(),
              QString::fromStdString(lesson::FormatFixed(rows.back().hIdeal, 3, ",")));
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnCopyBounceLog")),
                      Qt::LeftButton);
    const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(copied[0], QStringLiteral("n\tt (s)\th_n (m)\th_0·k^n (m)\tkvot (%)"));
    EXPECT_EQ(copied[1].split(QLatin1Char('\t'))[1], table->item(0, 1)->text());
    const QStringList risingLine = copied[rising + 1].split(QLatin1Char('\t'));
    ASSERT_EQ(risingLine.size(), 5);
    EXPECT_EQ(risingLine[2], QString());
    EXPECT_EQ(risingLine[4], QString());
}

// After the five columns of the copied log the table shows, per bounce, the kinetic energy
// just before and just after (after/before is k), the change in the flight before it and the
// time since the release, each read back and held against the recorded ticks; over the table
// h_0 and k, under it why h_n falls below h_0·k^n.
TEST_F(DiagramWindowTest, TheBounceLogExplainsItself) {
    MainWindow& f = startStill();
    ticks(f, 800);
    TDiagramWindow& d = openDiagram(f);
    const lesson::Recording& recording = f.lessonTools->recording();
    const lesson::BounceSeries& series = recording.series();
    ASSERT_GE(series.rows.size(), 2u);
    QTableWidget* table = d.bounceTable();
    ASSERT_EQ(table->columnCount(), 9);
    const QStringList headings = {
        QStringLiteral("Eₖ före studsen (J)"), QStringLiteral("Eₖ efter studsen (J)"),
        QStringLiteral("Ändring i flykten (J)"), QStringLiteral("Tid sedan släppet (s)")};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(table->horizontalHeaderItem(5 + c)->text(), headings[c]);
    }
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const double m = static_cast<double>(series.settings.m);
    const double a = static_cast<double>(series.settings.a);
    const double k = static_cast<double>(series.settings.k);
    const auto record = [&](std::int64_t number) {
        return recording.tick(static_cast<std::size_t>(number - recording.firstTick()));
    };
    const auto sum = [&](std::int64_t number) {
        const lesson::TickRecord r = record(number);
        return static_cast<double>(r.E) + m * a * static_cast<double>(r.h);
    };
    double previous = m * a * static_cast<double>(series.h0);
    for (int r = 0; r < table->rowCount(); ++r) {
        SCOPED_TRACE(r);
        const lesson::BounceRow& row = series.rows[static_cast<std::size_t>(r)];
        const auto cell = [&](int c) {
            bool ok = false;
            const double value = swedish.toDouble(table->item(r, c)->text(), &ok);
            EXPECT_TRUE(ok) << table->item(r, c)->text().toStdString();
            return value;
        };
        const double v = static_cast<double>(record(row.tick - 1).v);
        const double before = 0.5 * m * v * v;
        EXPECT_NEAR(cell(5), before, 0.005);
        EXPECT_NEAR(cell(6), k * before, 0.005);
        EXPECT_NEAR(cell(7), sum(row.tick) - previous + (1 - k) * before, 0.005);
        EXPECT_LT(cell(7), 0);
        EXPECT_NEAR(cell(8), 0.01 * static_cast<double>(row.tick), 0.005);
        previous = sum(row.tick);
    }
    const auto* head = d.findChild<QLabel*>(QStringLiteral("bounceLogHead"));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->text(), QStringLiteral("h₀ = %1 m   k = %2 %")
                                .arg(QString::fromStdString(lesson::FormatFixed(series.h0, 3, ",")))
                                .arg(qRound(k * 100)));
    const auto* why = d.findChild<QLabel*>(QStringLiteral("bounceLogWhy"));
    ASSERT_NE(why, nullptr);
    EXPECT_TRUE(why->text().contains(QStringLiteral("10 ms")));
    EXPECT_TRUE(why->isVisible());
}

// The bounce log is a widget of its own, usable without the charts.
TEST_F(DiagramWindowTest, TheBounceLogStandsOnItsOwn) {
    MainWindow& f = startStill();
    ticks(f, 800);
    TBounceLogView log(f.lessonTools->recording(), nullptr);
    log.setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    log.refresh();
    const std::vector<lesson::BounceRow>& rows = f.lessonTools->recording().series().rows;
    ASSERT_EQ(log.table()->rowCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(log.table()->item(0, 1)->text(),
              QString::fromStdString(lesson::FormatFixed(rows[0].t, 2, ".")));
}

// Each column holds its widest text, header included, as rows come and their texts widen
// (t past 100 s, the ball put back up every 20 s as in a long lesson); a column the user
// widened stays so.
TEST_F(DiagramWindowTest, TheBounceLogsColumnsHoldTheirTexts) {
    MainWindow& f = startStill();
    TBounceLogView log(f.lessonTools->recording(), nullptr);
    log.show();
    QTableWidget* table = log.table();
    const auto expectAllFit = [table](const char* when) {
        for (int c = 0; c < table->columnCount(); ++c) {
            const int needed =
                std::max(static_cast<QAbstractItemView*>(table)->sizeHintForColumn(c),
                         table->horizontalHeader()->sectionSizeHint(c));
            EXPECT_GE(table->columnWidth(c), needed) << when << ", column " << c;
        }
    };
    ticks(f, 400);
    log.refresh();
    ASSERT_GE(table->rowCount(), 1);
    expectAllFit("the first bounces");
    const int narrowTime = table->columnWidth(1);
    table->setColumnWidth(3, table->columnWidth(3) + 80);
    const int widened = table->columnWidth(3);
    const std::vector<lesson::BounceRow>& rows = f.lessonTools->recording().series().rows;
    while (rows.back().t < 100) {
        f.model().placeBall(f.model().ballLeft(), 100);
        for (int i = 0; i < 20; ++i) {
            ticks(f, 100);
            log.refresh();
        }
    }
    expectAllFit("past 100 s");
    EXPECT_GT(table->columnWidth(1), narrowTime);
    EXPECT_EQ(table->columnWidth(3), widened);
}

TEST_F(DiagramWindowTest, ThePictureIsSavedAsAPngOrTheFailureReported) {
    MainWindow& f = startStill();
    ticks(f, 800); // with a bounce in the log
    TDiagramWindow& d = openDiagram(f);
    const QString file = backgrounds.filePath(QStringLiteral("diagram.png"));
    dialogs.saveAnswers = {{file, 0}};
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnSaveImage")), Qt::LeftButton);
    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.saves[0].filters, QStringList{QStringLiteral("PNG-bild (*.png)")});
    QImage saved;
    ASSERT_TRUE(saved.load(file, "PNG"));
    EXPECT_EQ(saved.size(), d.pictureImage().size());
    // A heading above the charts, and the bounce log beside them.
    EXPECT_GT(saved.height(), d.chartsImage().height());
    EXPECT_GT(saved.width(), d.chartsImage().width());
    EXPECT_TRUE(dialogs.messages.empty());

    dialogs.saveAnswers = {{backgrounds.path(), 0}}; // a folder
    QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("btnSaveImage")), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek – diagram"));
    EXPECT_EQ(dialogs.messages[0].icon, TMsgIcon::Error);
}

// The picture and the printed page name the set-up: body, bounce factor, mass and date.
TEST_F(DiagramWindowTest, PictureAndPageNameTheSetUp) {
    MainWindow& f = startStill();
    ticks(f, 10);
    TDiagramWindow& d = openDiagram(f);
    const QString heading = d.setupHeading();
    EXPECT_TRUE(heading.contains(QStringLiteral("Tellus"))) << heading.toStdString();
    EXPECT_TRUE(heading.contains(QStringLiteral("studsfaktor 81 %"))) << heading.toStdString();
    EXPECT_TRUE(heading.contains(QStringLiteral("massa 10 kg"))) << heading.toStdString();
    EXPECT_TRUE(heading.contains(QDate::currentDate().toString(Qt::ISODate)))
        << heading.toStdString();
}

// Ctrl+P asks for the printer; the page is A4 in landscape with the charts and the log.
TEST_F(DiagramWindowTest, CtrlPPrintsOnOneA4PageInLandscape) {
    MainWindow& f = startStill();
    ticks(f, 800);
    TDiagramWindow& d = openDiagram(f);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QString asked;
    QTimer::singleShot(300, &d, [&asked] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            asked = dialog->windowTitle();
            dialog->close();
        }
    });
    QTest::keyClick(d.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(asked, QStringLiteral("Skriv ut diagrammet"));

    const QString file = backgrounds.filePath(QStringLiteral("diagram.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    ASSERT_TRUE(d.printTo(printer));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 1) << bytes.size();
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DiagramWindowTest, CtrlSSavesTheMeasurementsFromTheDiagramToo) {
    MainWindow& f = startStill();
    ticks(f, 10);
    TDiagramWindow& d = openDiagram(f);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    const QString file = backgrounds.filePath(QStringLiteral("från diagrammet.csv"));
    dialogs.saveAnswers = {{file, 0}};
    QTest::keyClick(d.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.saves.size(), 1u);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(lines(saved.readAll()).size(), 11u);
}

// The program's commands work from the diagram as from the main window; Esc closes it.
TEST_F(DiagramWindowTest, TheProgramsCommandsWorkFromTheDiagramAndEscClosesIt) {
    MainWindow& f = startStill();
    TDiagramWindow& d = openDiagram(f);
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));

    // Ctrl+H asks for the height to drop the ball from.
    QTest::keyClick(d.windowHandle(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(dialogs.inputs.size(), 1u);

    // The Pause key, and the diagram's own pause button, pause and resume the simulation.
    ASSERT_TRUE(f.tickTimer->isActive());
    QTest::keyClick(d.windowHandle(), Qt::Key_Pause);
    EXPECT_FALSE(f.tickTimer->isActive());
    auto* pause = d.findChild<QPushButton*>(QStringLiteral("btnPause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->text(), QStringLiteral("Fortsätt"));
    QTest::mouseClick(pause, Qt::LeftButton);
    EXPECT_TRUE(f.tickTimer->isActive());
    EXPECT_EQ(pause->text(), QStringLiteral("Paus"));
    EXPECT_EQ(f.panel->pauseButton->text(), QStringLiteral("Paus"));

    // Shift+F10 opens the scene's menu.
    QTest::keyClick(d.windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu(f)->isVisible(); }, 2000));
    menu(f)->close();

    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.tickTimer->isActive());
}
