// A started window held still for the lesson tools' tests (MainWindowTest::startStill), active so
// that its shortcuts work, and the tool run for the same scenario.
#pragma once

#include "LessonActions.h"
#include "LessonTools.h"
#include "MainWindowTestSupport.h"

#include <QMenu>
#include <QProcess>

#include <vector>

class LessonTest : public MainWindowTest {
protected:
    MainWindow& startStill(bool running = true) {
        MainWindow& f = MainWindowTest::startStill(running);
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        dialogs.messages.clear();
        return f;
    }

    void ticks(MainWindow& f, int n) {
        for (int i = 0; i < n; ++i) {
            f.onTick();
        }
    }

    // A key pressed as the user would: delivered by the window to whatever has focus.
    void key(MainWindow& f, Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(f.windowHandle(), k, mods);
    }

    QMenu* menu(MainWindow& f) { return f.lessonTools->actions()->sceneMenu(); }

    // tyngdlek-sim's CSV for the window's scene, one line per element, CR LF removed.
    std::vector<QString> toolCsv(MainWindow& f, const QStringList& extra) {
        QProcess tool;
        QStringList args = {QStringLiteral("--format"),        QStringLiteral("csv"),
                            QStringLiteral("--separator"),     QStringLiteral("."),
                            QStringLiteral("--client-height"), QString::number(f.height()),
                            QStringLiteral("--outer-height"),  QString::number(f.outerHeight())};
        args += extra;
        tool.start(QStringLiteral(TYNGDLEK_SIM_PATH), args);
        EXPECT_TRUE(tool.waitForFinished(60000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return lines(tool.readAllStandardOutput());
    }

    static std::vector<QString> lines(const QByteArray& bytes) {
        std::vector<QString> out;
        for (QString line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r'))) {
                line.chop(1);
            }
            if (!line.isEmpty()) {
                out.push_back(line);
            }
        }
        return out;
    }

    // The first `n` comma-separated fields of a CSV line without quoted fields.
    static QString firstFields(const QString& line, int n) {
        return line.section(QLatin1Char(','), 0, n - 1);
    }
};
