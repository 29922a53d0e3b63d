#include "LessonTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>

class ExportTest : public LessonTest {
protected:
    QString path(const QString& name) const { return backgrounds.filePath(name); }

    // Saves through the context menu's command with the scripted answer.
    void saveAs(MainWindow& f, const QString& file, int type) {
        dialogs.saveAnswers = {{file, type}};
        f.lessonTools->actions()->actSaveData->trigger();
    }
};

TEST_F(ExportTest, TheSaveQuestionOffersBothTypes) {
    MainWindow& f = startStill();
    key(f, Qt::Key_S, Qt::ControlModifier); // answered with Cancel
    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.saves[0].caption, QStringLiteral("Spara mätvärden"));
    EXPECT_EQ(dialogs.saves[0].filters,
              QStringList({QStringLiteral("CSV (*.csv)"),
                           QStringLiteral("Text för kalkylprogram (*.txt)")}));
    EXPECT_TRUE(dialogs.saves[0].suggestedPath.endsWith(QStringLiteral(".csv")));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ExportTest, TheNextSaveStartsInTheFolderOfTheLast) {
    MainWindow& f = startStill();
    ticks(f, 5);
    ASSERT_TRUE(QDir(backgrounds.path()).mkdir(QStringLiteral("klass 7b")));
    saveAs(f, path(QStringLiteral("klass 7b/fall.csv")), 0);
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("klass 7b/fall.csv"))));
    key(f, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.saves.size(), 2u);
    EXPECT_EQ(QFileInfo(dialogs.saves[1].suggestedPath).absolutePath(),
              QFileInfo(path(QStringLiteral("klass 7b"))).absoluteFilePath());
}

TEST_F(ExportTest, TheSpreadsheetTextUsesTabsAndTheUsersSeparatorAsDoesTheClipboard) {
    MainWindow& f = startStill();
    ticks(f, 20);
    saveAs(f, path(QStringLiteral("run.txt")), 1);
    QFile file(path(QStringLiteral("run.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<QString> saved = lines(file.readAll());
    ASSERT_EQ(saved.size(), 21u);
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("tick\tt\tv\tE\th\ttop\tstate\t")));
    // Tick 20: t = 0.2 s, shown as the panel shows it under the Swedish locale.
    const QStringList last = saved[20].split(QLatin1Char('\t'));
    EXPECT_EQ(last[0], QStringLiteral("20"));
    EXPECT_EQ(last[1], f.panel->timeReadout->text());
    EXPECT_EQ(last[2], f.panel->velocityReadout->text());
    EXPECT_EQ(last[3], f.panel->energyReadout->text());
    EXPECT_EQ(last[4], f.panel->heightReadout->text());
    EXPECT_EQ(last[8], QStringLiteral("0,81"));

    QApplication::clipboard()->clear();
    f.lessonTools->actions()->actCopyData->trigger();
    EXPECT_EQ(lines(QApplication::clipboard()->text().toUtf8()), saved);
}

TEST_F(ExportTest, AFailedSaveIsReportedAndLeavesNothingHalfWritten) {
    MainWindow& f = startStill();
    ticks(f, 50);
    ASSERT_TRUE(QDir(backgrounds.path()).mkdir(QStringLiteral("mapp.csv")));
    struct Case {
        const char* what;
        QString file;
    };
    const Case cases[] = {
        {"a folder of that name", path(QStringLiteral("mapp.csv"))},
        {"a folder that does not exist", path(QStringLiteral("saknas/run.csv"))},
#ifdef __linux__
        {"a full disk", QStringLiteral("/dev/full")},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        saveAs(f, c.file, 0);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek"));
        EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::Ok);
        EXPECT_TRUE(dialogs.messages[0].text.startsWith(
            QStringLiteral("Mätvärdena kunde inte sparas i\n%1\n\n").arg(c.file)))
            << dialogs.messages[0].text.toStdString();
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("mapp.csv"))).isDir());
    EXPECT_EQ(
        QDir(backgrounds.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{QStringLiteral("mapp.csv")});
    // The window goes on as before.
    ticks(f, 1);
    EXPECT_EQ(f.lessonTools->recording().size(), 51u);
}

TEST_F(ExportTest, AFallOffIsAnEventOfItsTickAndNotAPause) {
    MainWindow& f = startStill();
    f.model().setBallLeft(760); // past the end of the ground
    int n = 0;
    while (f.tickTimer->isActive() && n < 2000) {
        f.onTick();
        ++n;
    }
    ASSERT_FALSE(f.tickTimer->isActive());
    f.panel->pauseButton->click(); // resume, then pause by hand
    ticks(f, 3);
    f.panel->pauseButton->click();

    const std::vector<QString> saved = lines(f.lessonTools->measurements(true));
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(n + 4));
    EXPECT_TRUE(saved[static_cast<std::size_t>(n)].contains(QStringLiteral(",paused,")));
    EXPECT_TRUE(saved[static_cast<std::size_t>(n)].endsWith(QStringLiteral("föll ut")))
        << saved[static_cast<std::size_t>(n)].toStdString();
    EXPECT_TRUE(saved[static_cast<std::size_t>(n + 1)].endsWith(QStringLiteral(",fortsätt")));
    int pauses = 0;
    for (const QString& line : saved) {
        pauses += line.endsWith(QStringLiteral(",paus")) ? 1 : 0;
    }
    EXPECT_EQ(pauses, 0); // the hand pause came after the last tick
    const std::deque<lesson::Event>& events = f.lessonTools->recording().events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, lesson::EventKind::Pause);
}

TEST_F(ExportTest, ClearingEmptiesTheRecordingAndTicksGoOnCounting) {
    MainWindow& f = startStill();
    ticks(f, 30);
    f.lessonTools->actions()->actClearData->trigger();
    EXPECT_TRUE(f.lessonTools->recording().empty());
    ticks(f, 2);
    const std::vector<QString> saved = lines(f.lessonTools->measurements(true));
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_TRUE(saved[1].startsWith(QStringLiteral("31,")));
    EXPECT_TRUE(saved[1].endsWith(QStringLiteral("mätvärdena börjar vid tick 31")));
}
