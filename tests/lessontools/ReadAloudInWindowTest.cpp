// "Läs upp" in the started window, with real keys and the scene's menu: what would be said
// aloud, heard through a speaker in place of Qt's text-to-speech; and Qt's own engines, as the
// machine has them.
#include "LessonTestSupport.h"

#include "ReadAloudCommand.h"
#include "Speaker.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Records what the program would say.
struct HeardSpeaker final : TSpeaker {
    HeardSpeaker() : before(SetSpeaker(this)) {}
    ~HeardSpeaker() override { SetSpeaker(before); }
    HeardSpeaker(const HeardSpeaker&) = delete;
    HeardSpeaker& operator=(const HeardSpeaker&) = delete;

    bool hasSwedishVoice() override { return voice; }
    void say(const QString& text) override { said << text; }
    void stop() override { ++stops; }

    TSpeaker* before;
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
    const QString separator = QString::fromStdString(f.model().decimalSeparator());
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

namespace {

// A speech-dispatcher of the test's own, on a socket of its own, with one output module and
// ALSA's null device (nothing is heard): what Qt's text-to-speech finds there is what the
// machine's module offers. Ended by its own process when the test ends.
class OwnSpeechServer {
public:
    OwnSpeechServer(const QString& module, const QString& binary) {
        QFile conf(m_dir.filePath(QStringLiteral("speechd.conf")));
        if (!conf.open(QIODevice::WriteOnly)) {
            return;
        }
        conf.write(QStringLiteral("LogLevel 5\nDisableAutoSpawn\nAudioOutputMethod \"alsa\"\n"
                                  "AudioALSADevice \"null\"\nAddModule \"%1\" \"%2\" \"\"\n"
                                  "DefaultModule %1\n")
                       .arg(module, binary)
                       .toUtf8());
        conf.close();
        const QString socket = m_dir.filePath(QStringLiteral("speechd.sock"));
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.start(QStringLiteral("speech-dispatcher"),
                       {QStringLiteral("--run-single"), QStringLiteral("--timeout"),
                        QStringLiteral("0"), QStringLiteral("--config-dir"), m_dir.path(),
                        QStringLiteral("--communication-method"), QStringLiteral("unix_socket"),
                        QStringLiteral("--socket-path"), socket, QStringLiteral("--pid-file"),
                        m_dir.filePath(QStringLiteral("speechd.pid")), QStringLiteral("--log-dir"),
                        m_dir.path()});
        for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i) {
            QTest::qWait(50);
        }
        m_up = QFileInfo::exists(socket);
        qputenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).toUtf8());
    }
    ~OwnSpeechServer() {
        qunsetenv("SPEECHD_ADDRESS");
        m_server.terminate();
        if (!m_server.waitForFinished(3000)) {
            m_server.kill();
            m_server.waitForFinished(3000);
        }
    }
    OwnSpeechServer(const OwnSpeechServer&) = delete;
    OwnSpeechServer& operator=(const OwnSpeechServer&) = delete;

    bool up() const { return m_up; }
    QString output() { return QString::fromLocal8Bit(m_server.readAll()); }
    QString log() const {
        QFile file(m_dir.filePath(QStringLiteral("speech-dispatcher.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    bool m_up = false;
};

} // namespace

// speech-dispatcher with espeak-ng offers its voices, a Swedish one among them but not as the
// default: the Swedish one is chosen by its language, and the readings go to it.
TEST(QtSpeakerTest, ChoosesASwedishVoiceOfSpeechDispatcher) {
    OwnSpeechServer server(QStringLiteral("espeak-ng"), QStringLiteral("sd_espeak-ng"));
    ASSERT_TRUE(server.up()) << server.output().toStdString();
    QtSpeaker speaker;
    ASSERT_TRUE(speaker.hasSwedishVoice()) << server.output().toStdString();
    const QString voice = speaker.voiceDescription();
    std::printf("chosen voice: %s\n", qPrintable(voice));
    EXPECT_TRUE(voice.startsWith(QStringLiteral("speechd: "))) << voice.toStdString();
    EXPECT_TRUE(voice.contains(QStringLiteral("(sv_"))) << voice.toStdString();

    // The sentence reaches speech-dispatcher, which notes what it is given at this log level.
    const QString sentence = QStringLiteral("Tid 1,5 sekunder, hastighet 14,7 meter per sekund");
    speaker.say(sentence);
    for (int i = 0; i < 100 && !server.log().contains(sentence); ++i) {
        QTest::qWait(50);
    }
    EXPECT_TRUE(server.log().contains(sentence)) << server.log().right(2000).toStdString();
}

// Its dummy module speaks nothing and offers no voice: "Läs upp" in the window says so.
class ReadAloudWithoutVoiceTest : public LessonTest {};

TEST_F(ReadAloudWithoutVoiceTest, TheRealEngineWithoutAVoiceGivesTheMessage) {
    OwnSpeechServer server(QStringLiteral("dummy"), QStringLiteral("sd_dummy"));
    ASSERT_TRUE(server.up()) << server.output().toStdString();
    QtSpeaker speaker;
    TSpeaker* before = SetSpeaker(&speaker);
    MainWindow& f = startStill();
    key(f, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    SetSpeaker(before);
    EXPECT_TRUE(speaker.voiceDescription().isEmpty()) << speaker.voiceDescription().toStdString();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, TReadAloudCommand::noVoiceMessage());
}
