#include "LessonTestSupport.h"
#include "MeasurementColumns.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

class ExportTest : public LessonTest {
protected:
    QString path(const QString& name) const { return backgrounds.filePath(name); }

    // Saves through the context menu's command with the scripted answer.
    void saveAs(MainWindow& f, const QString& file, int type) {
        dialogs.saveAnswers = {{file, type}};
        f.lessonTools->actions()->actSaveData->trigger();
    }
};

TEST_F(ExportTest, TheSaveQuestionOffersTheWorkbookFirstAndBothTexts) {
    MainWindow& f = startStill();
    key(f, Qt::Key_S, Qt::ControlModifier); // answered with Cancel
    ASSERT_EQ(dialogs.saves.size(), 1u);
    EXPECT_EQ(dialogs.saves[0].caption, QStringLiteral("Spara mätvärden"));
    EXPECT_EQ(dialogs.saves[0].filters,
              QStringList({QStringLiteral("Arbetsbok för kalkylprogram (*.xlsx)"),
                           QStringLiteral("CSV (*.csv)"),
                           QStringLiteral("Text för kalkylprogram (*.txt)")}));
    EXPECT_TRUE(dialogs.saves[0].suggestedPath.endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(dialogs.messages.empty());
}

// The default type: a name without an extension becomes a workbook (a zip container, as an
// .xlsx is); LibreOffice reads it back in tests/workbook.
TEST_F(ExportTest, TheDefaultTypeWritesAWorkbook) {
    MainWindow& f = startStill();
    ticks(f, 30);
    saveAs(f, path(QStringLiteral("lektion")), 0);
    EXPECT_TRUE(dialogs.messages.empty());
    QFile file(path(QStringLiteral("lektion.xlsx")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == QByteArray("PK\x03\x04", 4));
    EXPECT_GT(file.size(), 4000);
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
    saveAs(f, path(QStringLiteral("run.txt")), 2);
    QFile file(path(QStringLiteral("run.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<QString> saved = lines(file.readAll());
    ASSERT_EQ(saved.size(), 21u);
    EXPECT_TRUE(saved[0].startsWith(QStringLiteral("tick\tt\tv\tE\th\ttop\tstate\t")));
    // Tick 20: t = 0.2 s, shown as the panel shows it under the user's locale.
    const QStringList last = saved[20].split(QLatin1Char('\t'));
    EXPECT_EQ(last[0], QStringLiteral("20"));
    EXPECT_EQ(last[1], f.panel->timeReadout->text());
    EXPECT_EQ(last[2], f.panel->velocityReadout->text());
    EXPECT_EQ(last[3], f.panel->energyReadout->text());
    EXPECT_EQ(last[4], f.panel->heightReadout->text());
    EXPECT_EQ(last[lesson::ColumnIndex(lesson::Column::BounceFactor)],
              QStringLiteral("0") + QString::fromStdString(f.model().decimalSeparator()) +
                  QStringLiteral("81"));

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

// The extension of the typed name decides the format; the chosen type only adds its extension
// to a name without a known one.
TEST_F(ExportTest, TheTypedExtensionDecidesTheFormat) {
    MainWindow& f = startStill();
    ticks(f, 5);
    struct Case {
        const char* typed;
        int chosenType; // 0 workbook, 1 CSV, 2 text for a spreadsheet
        const char* written;
        bool csv;
        bool existed = false; // chosen in the question and confirmed to be replaced
    };
    const Case cases[] = {
        {"n47.csv", 2, "n47.csv", true},         {"fall-44.txt", 1, "fall-44.txt", false},
        {"STOR.CSV", 0, "STOR.CSV", true},       {"Stor.Txt", 0, "Stor.Txt", false},
        {"utan", 1, "utan.csv", true},           {"utan", 2, "utan.txt", false},
        {"fall.2024", 1, "fall.2024.csv", true}, {"punkt.", 2, "punkt.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString folder = QStringLiteral("fall %1").arg(&c - cases);
        ASSERT_TRUE(QDir(backgrounds.path()).mkdir(folder));
        if (c.existed) {
            writeFile(folder + QLatin1Char('/') + QLatin1String(c.typed), "gammal\n");
        }
        dialogs.saveAnswers = {
            {path(folder + QLatin1Char('/') + QLatin1String(c.typed)), c.chosenType}};
        key(f, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(QDir(path(folder)).entryList(QDir::Files),
                  QStringList{QString::fromUtf8(c.written)});
        QFile file(path(folder + QLatin1Char('/') + QString::fromUtf8(c.written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray header = file.readLine();
        EXPECT_EQ(header.startsWith("tick,t,v,E,h,top,state,"), c.csv) << header.toStdString();
        EXPECT_EQ(header.startsWith("tick\tt\tv\tE\th\ttop\tstate\t"), !c.csv)
            << header.toStdString();
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// The save question asked about replacing the name as typed; a file under the name with the
// added extension is replaced only after a question of its own.
TEST_F(ExportTest, AFileUnderTheAddedExtensionIsReplacedOnlyAfterAsking) {
    MainWindow& f = startStill();
    ticks(f, 5);
    writeFile(QStringLiteral("fall.csv"), "gammal\n");
    dialogs.saveAnswers = {{path(QStringLiteral("fall")), 1}};
    dialogs.messageAnswers = {TMsgResult::No};
    key(f, Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].buttons, TMsgButtons::YesNo);
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral("fall.csv finns redan.\nVill du ersätta den?"));
    QFile old(path(QStringLiteral("fall.csv")));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("gammal\n"));
    old.close();

    dialogs.saveAnswers = {{path(QStringLiteral("fall")), 1}};
    dialogs.messageAnswers = {TMsgResult::Yes};
    key(f, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_TRUE(old.readLine().startsWith("tick,t,"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("fall"))));
}

// The real save question (Qt's own dialog), answered as a user would: the type at `typeIndex`
// chosen with the arrow keys, then `typed` typed into the name field and Return.
class RealSaveQuestionTest : public ExportTest {
protected:
    // Returns whether the question was there to answer.
    bool saveThroughRealQuestion(MainWindow& f, const QString& typed, int typeIndex) {
        SetDialogs(nullptr); // the real dialogs; the fixture's scripted ones come back below
        bool answered = false;
        auto* timer = new QTimer(&f);
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || answered) {
                return;
            }
            answered = true;
            timer->stop();
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(types && name);
            types->setFocus();
            for (int i = 0; i < typeIndex; ++i) {
                QTest::keyClick(types, Qt::Key_Down);
            }
            EXPECT_EQ(types->currentIndex(), typeIndex);
            name->setFocus();
            name->selectAll();
            // Key by key, each with its text (keyClicks knows no keys for ä, å and ö).
            for (const QChar c : typed) {
                QTest::sendKeyEvent(QTest::Click, name, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
            }
            EXPECT_EQ(name->text(), typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        timer->start();
        QTimer::singleShot(10000, &f, [] {
            if (QWidget* open = QApplication::activeModalWidget()) {
                open->close(); // never left waiting for an answer
            }
        });
        f.activateWindow(); // back from the question of an earlier save
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        key(f, Qt::Key_S, Qt::ControlModifier);
        SetDialogs(&dialogs);
        delete timer;
        return answered;
    }

    QStringList written() const {
        return QDir(backgrounds.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
};

// The type "Text för kalkylprogram" chosen first, then the name "n47.csv" typed and Return.
TEST_F(RealSaveQuestionTest, WritesTheTypedExtensionsFormat) {
    MainWindow& f = startStill();
    ticks(f, 5);
    saveAs(f, path(QStringLiteral("först.csv")), 0); // the question opens in this folder next
    ASSERT_TRUE(saveThroughRealQuestion(f, QStringLiteral("n47.csv"), 2));
    QFile file(path(QStringLiteral("n47.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().startsWith("tick,t,v,E,h,top,state,"));
}

// Qt's dialog reads quotes in the name field as around several names; a save has one, and
// the name typed is the name written, in the folder the question shows.
TEST_F(RealSaveQuestionTest, ANameWithQuotesIsWrittenAsTyped) {
    struct Case {
        QString typed;
        int type;
        QString file;
    };
    const Case cases[] = {
        {QStringLiteral("mät \"y\" z.xlsx"), 0, QStringLiteral("mät \"y\" z.xlsx")},
        {QStringLiteral("\"fall\""), 1, QStringLiteral("\"fall\".csv")},
        {QStringLiteral("a\"b.txt"), 0, QStringLiteral("a\"b.txt")},
        {QStringLiteral("\"x\" \"y\".csv"), 0, QStringLiteral("\"x\" \"y\".csv")},
    };
    MainWindow& f = startStill();
    ticks(f, 5);
    saveAs(f, path(QStringLiteral("först.csv")), 0); // the question opens in this folder next
    QStringList expected{QStringLiteral("först.csv")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.messages.clear();
        ASSERT_TRUE(saveThroughRealQuestion(f, c.typed, c.type));
        EXPECT_TRUE(dialogs.messages.empty());
        expected << c.file;
        expected.sort();
        EXPECT_EQ(written().join(QStringLiteral(" | ")).toStdString(),
                  expected.join(QStringLiteral(" | ")).toStdString());
        QFile file(path(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray start = file.read(4);
        EXPECT_EQ(start == QByteArray("PK\x03\x04", 4), c.file.endsWith(QStringLiteral(".xlsx")))
            << start.toStdString();
    }
}

// A name longer than the file system takes is refused with its reason, before anything is
// made; a Swedish name's letters take two bytes each.
TEST_F(ExportTest, ANameTooLongIsRefusedWithItsReason) {
    MainWindow& f = startStill();
    ticks(f, 5);
    const QString cases[] = {
        QString(200, QChar(0xe4)) + QStringLiteral(".xlsx"), // 405 bytes, 205 characters
        QString(300, QLatin1Char('a')) + QStringLiteral(".csv"),
        QString(126, QChar(0xf6)) + QStringLiteral(".txt"), // 256 bytes
    };
    for (const QString& name : cases) {
        SCOPED_TRACE(name.toStdString());
        dialogs.messages.clear();
        saveAs(f, path(name), 0);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.messages[0].text.endsWith(
            QStringLiteral("Filnamnet är för långt för mappen: högst 255 byte, där å, ä och ö "
                           "tar två var. Välj ett kortare namn.")))
            << dialogs.messages[0].text.toStdString();
    }
    // At the limit, the name is written.
    dialogs.messages.clear();
    const QString longest = QString(125, QChar(0xf6)) + QStringLiteral(".txt"); // 254 bytes
    saveAs(f, path(longest), 0);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(QFileInfo::exists(path(longest)));
    EXPECT_EQ(QDir(backgrounds.path()).entryList(QDir::Files | QDir::Hidden), QStringList{longest});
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

// Saving an hour takes seconds: the file is made on another thread while the window goes on
// ticking, a progress window shows after a moment, and the file holds the hour as it was when
// the name was chosen.
TEST_F(ExportTest, AnHourIsSavedWhileTheWindowGoesOn) {
    MainWindow& f = startStill();
    for (std::size_t i = 0; i < lesson::HourOfTicks; ++i) {
        f.model().tick();
    }
    ASSERT_EQ(f.lessonTools->recording().size(), lesson::HourOfTicks);
    const std::int64_t before = f.lessonTools->recording().nextTick();
    f.tickTimer->start(10); // the window's own ticks, which the test holds back elsewhere
    bool progressShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QWidget* modal = QApplication::activeModalWidget();
        progressShown =
            progressShown || (modal && modal->objectName() == QStringLiteral("workProgress"));
    });
    watch.start(20);
    saveAs(f, path(QStringLiteral("timme.csv")), 0);
    watch.stop();
    f.tickTimer->stop();
    EXPECT_TRUE(dialogs.messages.empty());
    // The window ticked on while the file was written.
    EXPECT_GT(f.lessonTools->recording().nextTick() - before, 10);
    EXPECT_TRUE(progressShown);
    QFile file(path(QStringLiteral("timme.csv")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count('\n'), static_cast<qsizetype>(lesson::HourOfTicks) + 1);
    // Its last line is the last tick before the save began.
    const qsizetype lastLine = text.lastIndexOf('\n', text.size() - 3) + 1;
    EXPECT_TRUE(text.mid(lastLine).startsWith(QByteArray::number(before - 1) + ','))
        << text.mid(lastLine).toStdString();
}
