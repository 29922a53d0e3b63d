// "Läs upp" in the started window, with real keys and the scene's menu: what would be said
// aloud, heard through a speaker in place of Qt's text-to-speech; and Qt's own engines, as the
// machine has them.
#include "LessonTestSupport.h"

#include "ReadAloudCommand.h"
#include "Speaker.h"

#include <QListWidget>

namespace {

// Records what the program would say.
struct HeardSpeaker final : TSpeaker {
    HeardSpeaker() { SetSpeaker(this); }
    ~HeardSpeaker() override { SetSpeaker(nullptr); }
    HeardSpeaker(const HeardSpeaker&) = delete;
    HeardSpeaker& operator=(const HeardSpeaker&) = delete;

    bool hasSwedishVoice() override { return voice; }
    void say(const QString& text) override { said << text; }
    void stop() override { ++stops; }

    bool voice = true;
    QStringList said;
    int stops = 0;
};

} // namespace

class ReadAloudInWindowTest : public LessonTest {
protected:
    void TearDown() override {
        if (mainWindow) {
            menu(*mainWindow)->hide();
        }
        LessonTest::TearDown();
    }

    void choose(MainWindow& f, QAction* entry) {
        key(f, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(menu(f)->isVisible());
        QTest::mouseClick(menu(f), Qt::LeftButton, {}, menu(f)->actionGeometry(entry).center());
        ASSERT_FALSE(menu(f)->isVisible());
    }

    HeardSpeaker speaker;
};

TEST_F(ReadAloudInWindowTest, TheKeyReadsThePanelThenChangesAreSaidOnceUntilAskedOff) {
    MainWindow& f = startStill();
    const TLessonActions* a = f.lessonTools->actions();
    EXPECT_EQ(a->actReadAloud->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    EXPECT_FALSE(a->actStopReading->isEnabled());
    ticks(f, 150);
    f.panel->massField->setFocus(); // the key works in a field too
    key(f, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    // The panel shows 1,5 s, 14,7 m/s, 1076,0 J, 9,8 m/s² and 16,2 m under Swedish settings.
    const QString separator = f.decimalSeparator();
    QString readings = QStringLiteral("Tid 1,5 sekunder, hastighet 14,7 meter per sekund, "
                                      "rörelseenergi 1076,0 joule, acceleration 9,8 meter per "
                                      "sekund i kvadrat, höjd 16,2 meter");
    EXPECT_EQ(speaker.said, QStringList({readings})) << separator.toStdString();
    EXPECT_TRUE(a->actStopReading->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());

    // The pause key, the ticks of time running and the body list, as a pupil uses them.
    key(f, Qt::Key_Pause);
    key(f, Qt::Key_Pause);
    ticks(f, 20);
    f.panel->bodyList->setFocus();
    key(f, Qt::Key_Down);
    key(f, Qt::Key_Down);
    key(f, Qt::Key_Return);
    ASSERT_EQ(f.model().body(), 4);
    ticks(f, 20);
    EXPECT_EQ(speaker.said,
              QStringList({readings, QStringLiteral("Pausad"), QStringLiteral("Tiden går"),
                           QStringLiteral("Himlakropp Mars")}));

    // A drag holds time without a pause of the pupil's: nothing is said.
    const QPoint onBall = f.ball->mapTo(&f, QPoint(15, 15));
    QTest::mousePress(&f, Qt::LeftButton, {}, onBall);
    QTest::mouseMove(&f, onBall + QPoint(0, 30));
    QTest::mouseRelease(&f, Qt::LeftButton, {}, onBall + QPoint(0, 30));
    EXPECT_EQ(speaker.said.size(), 4) << speaker.said.join(QLatin1Char('|')).toStdString();

    choose(f, a->actStopReading);
    EXPECT_GE(speaker.stops, 1);
    EXPECT_FALSE(a->actStopReading->isEnabled());
    key(f, Qt::Key_Pause);
    EXPECT_EQ(speaker.said.size(), 4);

    // From the menu, reading aloud comes on again with the panel as it is now.
    choose(f, a->actReadAloud);
    ASSERT_EQ(speaker.said.size(), 5);
    EXPECT_TRUE(speaker.said.last().startsWith(QStringLiteral("Tid 1,9 sekunder, hastighet ")))
        << speaker.said.last().toStdString();
    EXPECT_TRUE(speaker.said.last().contains(QStringLiteral("acceleration 3,7 meter per sekund")));
}

TEST_F(ReadAloudInWindowTest, WithoutASwedishVoiceTheCommandSaysSo) {
    speaker.voice = false;
    MainWindow& f = startStill();
    key(f, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Läs upp"));
    EXPECT_EQ(dialogs.messages[0].text, TReadAloudCommand::noVoiceMessage());
    EXPECT_EQ(dialogs.messages[0].text,
              QStringLiteral(
                  "Mätvärdena kan inte läsas upp: datorn har ingen svensk röst för talsyntes."));
    EXPECT_TRUE(speaker.said.isEmpty());
    EXPECT_FALSE(f.lessonTools->actions()->actStopReading->isEnabled());
    key(f, Qt::Key_Pause);
    EXPECT_TRUE(speaker.said.isEmpty());
}
