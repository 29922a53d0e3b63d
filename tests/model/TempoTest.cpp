// The tempo and the single step: watching the ball slowly changes no reading.
#include "MeasurementTable.h"
#include "ProgramModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using model::ProgramModel;
using model::Tempo;

struct Heard final : model::ModelListener {
    int ballMoves = 0;
    int readouts = 0;
    int runningChanges = 0;
    int tempoChanges = 0;
    void ballMoved() override { ++ballMoves; }
    void readoutsChanged(unsigned) override { ++readouts; }
    void runningChanged() override { ++runningChanges; }
    void tempoChanged() override { ++tempoChanges; }
};

struct Watched {
    TSimState state;
    ProgramModel program{state};
    Heard heard;

    Watched() {
        program.setDecimalSeparator(",");
        program.applyStartSettings();
        program.start();
        program.setListener(&heard);
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(program.tick());
        }
    }
    // What the run has shown and kept: the panel, the ball and the exported table.
    std::string shown() const {
        std::string text;
        for (const std::string& readout : program.readoutTexts()) {
            text += readout + "|";
        }
        text += std::to_string(program.ballLeft()) + "," + std::to_string(program.ballTop());
        return text;
    }
    std::string exported() const {
        return lesson::MeasurementsText(program.recording(), lesson::ExportOptions{});
    }
};

bool sameState(const TSimState& a, const TSimState& b) {
    // Compared value by value: the 80-bit values' padding bytes carry nothing.
    return a.y == b.y && a.v == b.v && a.t == b.t && a.a == b.a && a.k == b.k && a.m == b.m &&
           a.dt == b.dt && a.ppm == b.ppm;
}

// 400 ticks take the ball from the top through its first bounces on Tellus. The tempo is
// changed before and during the run; every tick, reading and exported byte stays as at
// Normal.
TEST(TempoModel, NoReadingOrExportChangesWithTheTempo) {
    Watched normal;
    normal.ticks(400);
    ASSERT_FALSE(normal.program.recording().series().rows.empty()) << "no bounce in the run";
    for (const model::TempoInfo& info : model::Tempos) {
        SCOPED_TRACE(std::string(info.name));
        Watched slow;
        slow.program.setTempo(info.tempo);
        slow.ticks(150);
        slow.program.setTempo(model::SlowerTempo(info.tempo));
        slow.ticks(100);
        slow.program.setTempo(info.tempo);
        slow.ticks(150);
        EXPECT_EQ(slow.shown(), normal.shown());
        EXPECT_TRUE(sameState(slow.state, normal.state));
        EXPECT_EQ(slow.exported(), normal.exported());
        EXPECT_TRUE(slow.program.running());
    }
}

TEST(TempoModel, ItsRatesAndTheTimerIntervals) {
    struct Case {
        Tempo tempo;
        const char* name;
        int ticksPerSecond;
        int intervalMs;
    };
    const Case cases[] = {
        {Tempo::Normal, "Normal", 100, 10},
        {Tempo::Quarter, "Sakta (¼)", 25, 40},
        {Tempo::Tenth, "Mycket sakta (1/10)", 10, 100},
    };
    Watched run;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.program.setTempo(c.tempo);
        EXPECT_EQ(run.program.tempo(), c.tempo);
        EXPECT_EQ(model::Info(c.tempo).name, c.name);
        EXPECT_EQ(run.program.ticksPerSecond(), c.ticksPerSecond);
        EXPECT_EQ(run.program.tickIntervalMs(), c.intervalMs);
    }
    // Heard once per real change; the same tempo again is no change.
    EXPECT_EQ(run.heard.tempoChanges, 2);
    run.program.setTempo(Tempo::Tenth);
    EXPECT_EQ(run.heard.tempoChanges, 2);
    EXPECT_EQ(run.heard.runningChanges, 0);
    EXPECT_EQ(model::SlowerTempo(Tempo::Tenth), Tempo::Tenth);
    EXPECT_EQ(model::FasterTempo(Tempo::Normal), Tempo::Normal);
    EXPECT_EQ(model::FasterTempo(Tempo::Tenth), Tempo::Quarter);
}

// Paused after 240 ticks, 60 steps show and record what 60 more timer ticks would have,
// through the first bounce (at about tick 250); time stays paused.
TEST(SingleStep, AStepIsExactlyOneTick) {
    Watched ticked;
    ticked.ticks(300);
    Watched stepped;
    stepped.ticks(240);
    stepped.program.togglePause();
    stepped.heard = {};
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(stepped.program.step());
    }
    EXPECT_FALSE(stepped.program.running());
    EXPECT_EQ(stepped.heard.runningChanges, 0);
    EXPECT_EQ(stepped.heard.ballMoves, 60);
    EXPECT_EQ(stepped.heard.readouts, 60);
    EXPECT_EQ(stepped.shown(), ticked.shown());
    EXPECT_TRUE(sameState(stepped.state, ticked.state));
    const lesson::Recording& a = stepped.program.recording();
    const lesson::Recording& b = ticked.program.recording();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const lesson::TickRecord x = a.tick(i);
        const lesson::TickRecord y = b.tick(i);
        ASSERT_TRUE(x.tick == y.tick && x.t == y.t && x.y == y.y && x.v == y.v && x.E == y.E &&
                    x.h == y.h && x.top == y.top && x.bounced == y.bounced &&
                    x.rebound == y.rebound)
            << "tick " << x.tick;
    }
    // The bounce log saw the same bounce.
    ASSERT_EQ(a.series().rows.size(), b.series().rows.size());
    ASSERT_FALSE(a.series().rows.empty());
    EXPECT_EQ(a.series().rows[0].t, b.series().rows[0].t);
    // Stepping and ticking on from there stay one.
    stepped.program.togglePause();
    stepped.ticks(50);
    ticked.ticks(50);
    EXPECT_EQ(stepped.shown(), ticked.shown());
}

// While the timer runs, while the ball is held, behind a question and before start-up is
// over, a step changes nothing.
TEST(SingleStep, WhenItDoesNothing) {
    struct Case {
        const char* when;
        void (*set)(ProgramModel&);
        void (*undo)(ProgramModel&);
    };
    const Case cases[] = {
        {"running", [](ProgramModel&) {}, [](ProgramModel&) {}},
        {"holding the ball", [](ProgramModel& p) { p.grabBall(5, 5); },
         [](ProgramModel& p) { p.releaseBall(); }},
        {"a question open, paused before",
         [](ProgramModel& p) {
             p.togglePause();
             p.beginQuestion();
         },
         [](ProgramModel& p) { p.endQuestion(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Watched run;
        run.ticks(30);
        c.set(run.program);
        const std::string before = run.shown();
        const TSimState state = run.state;
        const std::size_t recorded = run.program.recording().size();
        run.heard = {};
        EXPECT_FALSE(run.program.step());
        EXPECT_EQ(run.shown(), before);
        EXPECT_TRUE(sameState(run.state, state));
        EXPECT_EQ(run.program.recording().size(), recorded);
        EXPECT_EQ(run.heard.ballMoves + run.heard.readouts + run.heard.runningChanges, 0);
        c.undo(run.program);
    }
    TSimState state;
    ProgramModel program(state);
    program.applyStartSettings();
    EXPECT_FALSE(program.step()); // before the start
    EXPECT_EQ(program.readoutTexts()[0], "0");
}

// After a fall-off the ball waits near the top; stepping it down from there starts the bounce
// log's series as "Fortsätt" does, so the steps through the next bounce are logged.
TEST(SingleStep, StepsAfterAFallOffLogTheBounceAsTicksDo) {
    Watched stepped;
    Watched resumed;
    for (Watched* run : {&stepped, &resumed}) {
        run->program.setBallLeft(695);
        while (run->program.tick()) {
        }
        ASSERT_TRUE(run->program.lastStep().fellOff);
        ASSERT_FALSE(run->program.recording().series().active);
        run->program.setBallLeft(Layout::BallLeft);
    }
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(stepped.program.step());
    }
    resumed.program.togglePause();
    resumed.ticks(300);
    const lesson::BounceSeries& a = stepped.program.recording().series();
    const lesson::BounceSeries& b = resumed.program.recording().series();
    EXPECT_TRUE(a.active);
    EXPECT_EQ(a.firstTick, b.firstTick);
    EXPECT_EQ(a.h0, b.h0);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    ASSERT_FALSE(a.rows.empty());
    EXPECT_EQ(a.rows[0].t, b.rows[0].t);
    EXPECT_EQ(stepped.shown(), resumed.shown());
}

} // namespace
