#include "LessonTestSupport.h"
#include "MeasurementColumns.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>

#include <cmath>

namespace {

// Pointer positions in window coordinates.
void drag(MainWindow& f, QPoint from, QPoint to) {
    QTest::mousePress(&f, Qt::LeftButton, {}, from);
    QTest::mouseMove(&f, to);
    QTest::mouseRelease(&f, Qt::LeftButton, {}, to);
}

// The field `column` (0-based) of each exported line whose event column contains `text`.
std::vector<QString> linesWithEvent(const std::vector<QString>& lines, const QString& text) {
    std::vector<QString> found;
    for (const QString& line : lines) {
        if (line.section(QLatin1Char(','), 11).contains(text)) {
            found.push_back(line);
        }
    }
    return found;
}

} // namespace

class RecordingInWindowTest : public LessonTest {
protected:
    // The measurements written through Ctrl+S as CSV, one element per line.
    std::vector<QString> savedCsv(MainWindow& f) {
        const QString path = backgrounds.filePath(QStringLiteral("run.csv"));
        dialogs.saveAnswers = {{path, 0}};
        key(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialogs.saves.size(), 1u);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return lines(file.readAll());
    }
};

TEST_F(RecordingInWindowTest, ARunInTheWindowIsExportedAsTheToolWritesIt) {
    MainWindow& f = startStill();
    ticks(f, 400); // well past the first bounces on Tellus from the start position
    const std::size_t n = f.lessonTools->recording().size();
    ASSERT_EQ(n, 400u);
    const std::vector<QString> window = savedCsv(f);
    // The tool's columns and the exact ones its --precise adds.
    const std::vector<QString> tool =
        toolCsv(f, {QStringLiteral("--ticks"), QString::number(n), QStringLiteral("--precise")});
    ASSERT_EQ(window.size(), n + 1);
    ASSERT_EQ(tool.size(), n + 1);
    EXPECT_EQ(window[0], QStringLiteral("tick,t,v,E,h,top,state,t_exact,y_exact,v_exact,h_exact,"
                                        "a,Ek_exact,Ep_exact,Etot_exact,body,k,m,ppm,event"));
    for (std::size_t i = 0; i < tool.size(); ++i) {
        ASSERT_EQ(firstFields(window[i], 10), tool[i]) << "line " << i;
    }
    EXPECT_TRUE(window[1].endsWith(QStringLiteral(",Tellus,0.81,10,20,mätvärdena börjar vid "
                                                  "tick 1; start")))
        << window[1].toStdString();
    EXPECT_FALSE(linesWithEvent(window, QStringLiteral("studs")).empty());
}

TEST_F(RecordingInWindowTest, AfterADragTheTicksAgreeWithTheToolDroppedFromThere) {
    MainWindow& f = startStill();
    ticks(f, 150);
    const std::size_t before = f.lessonTools->recording().size();
    const QPoint grab = f.ball->geometry().center();
    drag(f, grab, QPoint(300, 120));
    ASSERT_TRUE(f.tickTimer->isActive()); // resumed after the drag, as it was running
    const int dropTop = f.ball->y();
    const QString released = QString::fromStdString(
        FormatReadout(HeightAboveGround(state(), f.height(), f.ball->height()), "."));
    constexpr int after = 300;
    ticks(f, after);

    const std::vector<QString> window = savedCsv(f);
    ASSERT_EQ(window.size(), 1 + before + after);
    const std::vector<QString> marked = linesWithEvent(window, QStringLiteral("dragning"));
    ASSERT_EQ(marked.size(), 1u);
    // The drag came just before the first tick after it, and the release height is the
    // panel's.
    EXPECT_TRUE(marked[0].startsWith(QStringLiteral("%1,").arg(before + 1)));
    EXPECT_TRUE(marked[0].endsWith(QStringLiteral("dragning; släppt vid h = %1 m").arg(released)))
        << marked[0].toStdString();
    EXPECT_TRUE(linesWithEvent(window, QStringLiteral("paus")).empty());

    const std::vector<QString> tool = toolCsv(
        f, {QStringLiteral("--ticks"), QString::number(after), QStringLiteral("--left"),
            QString::number(f.ball->x()), QStringLiteral("--drop-top"), QString::number(dropTop)});
    ASSERT_EQ(tool.size(), after + 1u);
    // Tick number and time go on in the window; velocity, energy, height, top and state agree.
    for (int i = 1; i <= after; ++i) {
        const QString ours = window[before + static_cast<std::size_t>(i)];
        ASSERT_EQ(ours.section(QLatin1Char(','), 2, 6),
                  tool[static_cast<std::size_t>(i)].section(QLatin1Char(','), 2, 6))
            << "tick " << i << " after the drop";
    }
}

TEST_F(RecordingInWindowTest, ADropFromHeightIsRecordedAsALettingGo) {
    MainWindow& f = startStill();
    ticks(f, 50);
    dialogs.inputAnswers = {QStringLiteral("10")};
    key(f, Qt::Key_H, Qt::ControlModifier);
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    ASSERT_TRUE(f.tickTimer->isActive());
    const int dropTop = f.ball->y();
    constexpr int after = 200;
    ticks(f, after);

    const std::vector<QString> window = savedCsv(f);
    ASSERT_EQ(window.size(), 1u + 50 + after);
    EXPECT_TRUE(window[51].startsWith(QStringLiteral("51,")));
    // What the user did: one letting go at the height typed, no pause, no drag.
    EXPECT_TRUE(window[51].endsWith(QStringLiteral(",släppt vid h = 10.0 m")))
        << window[51].toStdString();
    // A new series starts there: the bounce log counts from the drop.
    const lesson::BounceSeries& series = f.lessonTools->recording().series();
    EXPECT_EQ(series.firstTick, 51);
    EXPECT_EQ(series.h0, 10.0L);

    const std::vector<QString> tool = toolCsv(
        f, {QStringLiteral("--ticks"), QString::number(after), QStringLiteral("--left"),
            QString::number(f.ball->x()), QStringLiteral("--drop-top"), QString::number(dropTop)});
    ASSERT_EQ(tool.size(), after + 1u);
    for (int i = 1; i <= after; ++i) {
        ASSERT_EQ(window[static_cast<std::size_t>(50 + i)].section(QLatin1Char(','), 2, 6),
                  tool[static_cast<std::size_t>(i)].section(QLatin1Char(','), 2, 6))
            << "tick " << i << " after the drop";
    }
}

// The recording takes body, bounce factor, mass and scale from the window's change calls:
// each change made in the panel shows in the settings of the very next tick, and the energy
// written for it is the new mass's.
TEST_F(RecordingInWindowTest, ChangesInThePanelReachTheNextTick) {
    MainWindow& f = startStill();
    ticks(f, 100);
    f.panel->massField->setFocus();
    for (const Qt::Key k :
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_2, Qt::Key_5}) {
        key(f, k);
    }
    ticks(f, 10);
    f.panel->bounceField->setFocus();
    for (const Qt::Key k :
         {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace, Qt::Key_5, Qt::Key_0}) {
        key(f, k);
    }
    ticks(f, 10);
    dialogs.inputAnswers = {QStringLiteral("40")};
    key(f, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(dialogs.inputs.size(), 1u);
    ticks(f, 10);
    const QRect row = f.panel->bodyList->visualItemRect(f.panel->bodyList->item(3));
    QTest::mouseClick(f.panel->bodyList->viewport(), Qt::LeftButton, {}, row.center());
    ticks(f, 10);

    const std::vector<QString> window = savedCsv(f);
    ASSERT_EQ(window.size(), 1u + 140);
    const QString moon = f.panel->bodyList->item(3)->text();
    struct Case {
        int tick;
        QString settings; // body,k,m,ppm
    };
    const Case cases[] = {
        {100, QStringLiteral("Tellus,0.81,10,20")}, {101, QStringLiteral("Tellus,0.81,25,20")},
        {111, QStringLiteral("Tellus,0.5,25,20")},  {121, QStringLiteral("Tellus,0.5,25,40")},
        {131, moon + QStringLiteral(",0.5,25,40")},
    };
    for (const Case& c : cases) {
        const QString& line = window[static_cast<std::size_t>(c.tick)];
        const auto body = static_cast<int>(lesson::ColumnIndex(lesson::Column::Body));
        EXPECT_EQ(line.section(QLatin1Char(','), body, body + 3).toStdString(),
                  c.settings.toStdString())
            << line.toStdString();
    }
    // Kinetic energy m·v²/2 of a tick after the mass change, from its own velocity.
    const QString& after = window[105];
    const double v = after.section(QLatin1Char(','), 2, 2).toDouble();
    const double energy = after.section(QLatin1Char(','), 3, 3).toDouble();
    EXPECT_NEAR(energy, 25 * v * v / 2, 0.1 + 25 * std::abs(v) * 0.05) << after.toStdString();
}
