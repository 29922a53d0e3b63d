// The measuring scripts' hook: started with TYNGDLEK_STATE_PROBE=FILE, the window keeps its
// simulation state in FILE, at the places bench/read-state.py reads.
#include "MainWindowTestSupport.h"

#include <QFile>

#include <cstring>

namespace {

class StateProbeTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(probeDir.isValid());
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        qunsetenv("TYNGDLEK_STATE_PROBE");
    }

    QString probePath() const { return probeDir.filePath(QStringLiteral("state")); }

    // The file as a script reads it, opened anew for each read.
    QByteArray fileBytes() const {
        QFile file(probePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The x87 number of 10 bytes at `offset`.
    Extended extendedAt(int offset) const {
        const QByteArray bytes = fileBytes();
        Extended value = -1;
        if (bytes.size() >= offset + 10) {
            std::memcpy(&value, bytes.constData() + offset, 10);
        }
        return value;
    }
    std::int32_t int32At(int offset) const {
        const QByteArray bytes = fileBytes();
        std::int32_t value = -1;
        if (bytes.size() >= offset + 4) {
            std::memcpy(&value, bytes.constData() + offset, 4);
        }
        return value;
    }

    QTemporaryDir probeDir;
};

TEST_F(StateProbeTest, TheFileFollowsTheTicksAndADragWhilePaused) {
    qputenv("TYNGDLEK_STATE_PROBE", probePath().toLocal8Bit());
    MainWindow& f = startStill(true);
    ASSERT_EQ(fileBytes().size(), 128);
    // The start: Tellus, 20 px/m, the ball at rest at the top, 10 kg, 81 %.
    EXPECT_EQ(extendedAt(32), 9.78L); // a
    EXPECT_EQ(int32At(112), 20);      // ppm
    EXPECT_EQ(extendedAt(64), 10.0L); // m
    EXPECT_EQ(extendedAt(80), 0.81L); // k

    for (int i = 0; i < 3; ++i) {
        f.onTick();
    }
    const Extended t = extendedAt(16);
    EXPECT_EQ(t, state().t);
    EXPECT_GT(t, 0.029L);
    EXPECT_LT(t, 0.031L);
    EXPECT_EQ(extendedAt(48), state().v); // v
    EXPECT_GT(extendedAt(48), 0.0L);

    // Paused, no tick comes: a drag to 190 px is in the file at once.
    f.togglePause();
    f.model().grabBall(15, 15);
    f.model().dragBall(15, 190 - f.ball->y() + 15);
    f.model().releaseBall();
    ASSERT_EQ(f.ball->y(), 190);
    EXPECT_EQ(extendedAt(0), 9.5L); // y: 190 px at 20 px/m
    EXPECT_EQ(extendedAt(16), t);   // no time has passed
}

TEST_F(StateProbeTest, AFileThatCannotBeMadeLeavesTheWindowRunningWithoutIt) {
    // A directory stands where the file should be.
    ASSERT_TRUE(QDir(probeDir.path()).mkdir(QStringLiteral("state")));
    qputenv("TYNGDLEK_STATE_PROBE", probePath().toLocal8Bit());
    MainWindow& f = startStill(true);
    f.onTick();
    EXPECT_GT(state().t, 0.0L);
    EXPECT_TRUE(f.tickTimer->isActive());
}

} // namespace
