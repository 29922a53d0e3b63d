// Replay while paused: a recorded tick shows exactly what the panel showed then, and
// "Fortsätt härifrån" goes on from that tick as if nothing had been run after it. The
// expectations are tyngdlek-sim's own output, run as a user would run it.
#include "MeasurementTable.h"
#include "ProgramModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using model::ProgramModel;

// The tool's CSV lines (header first, CR LF stripped) for the given arguments.
std::vector<std::string> toolLines(const std::string& args) {
    const std::string command =
        std::string("LC_ALL=C '") + TYNGDLEK_SIM_PATH + "' --format csv --separator . " + args;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return {};
    }
    std::string out;
    char buffer[65536];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.append(buffer, got);
    }
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF";
            break;
        }
        lines.push_back(out.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    for (std::size_t comma; (comma = line.find(',', at)) != std::string::npos; at = comma + 1) {
        fields.push_back(line.substr(at, comma - at));
    }
    fields.push_back(line.substr(at));
    return fields;
}

// The tool's t, v, E, h and top of a row, as "t|v|E|h|top".
std::string toolShown(const std::string& line) {
    const std::vector<std::string> f = fieldsOf(line);
    return f.size() < 6 ? line : f[1] + "|" + f[2] + "|" + f[3] + "|" + f[4] + "|" + f[5];
}

struct RunSetup {
    int body = model::Start.body;
    int bounce = model::Start.bouncePercent;
    std::int32_t left = Layout::BallLeft;
    int dropTop = -1; // -1: no drop
    std::string args() const {
        std::string text = "--body " + std::to_string(body) + " --bounce " +
                           std::to_string(bounce) + " --left " + std::to_string(left);
        if (dropTop >= 0) {
            text += " --drop-top " + std::to_string(dropTop);
        }
        return text;
    }
};

// The program set up as tyngdlek-sim sets itself up, with the recording on.
struct ReplayRun {
    TSimState state;
    ProgramModel program{state};

    explicit ReplayRun(const RunSetup& setup) {
        program.setDecimalSeparator(".");
        program.applyStartSettings();
        program.setBallLeft(setup.left);
        program.chooseBody(setup.body);
        program.setBouncePercent(setup.bounce);
        program.start();
        if (setup.dropTop >= 0) {
            program.grabBall(0, 0);
            program.dragBall(0, setup.dropTop - program.ballTop());
            program.releaseBall();
        }
    }
    // Up to n ticks, fewer when the ball falls off.
    void ticks(int n) {
        for (int i = 0; i < n && program.tick(); ++i) {
        }
    }
    std::string shown() const {
        const std::array<std::string, 4> r = program.readoutTexts();
        return r[0] + "|" + r[1] + "|" + r[2] + "|" + r[3] + "|" +
               std::to_string(program.ballTop());
    }
    // The export cut to the tool's seven columns.
    std::vector<std::string> exported() const {
        const std::string text =
            lesson::MeasurementsText(program.recording(), {lesson::TableFormat::Csv, "."});
        std::vector<std::string> lines;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            std::string line = text.substr(at, end - at);
            std::size_t cut = 0;
            for (int i = 0; i < 7 && cut != std::string::npos; ++i) {
                cut = line.find(',', i == 0 ? 0 : cut + 1);
            }
            lines.push_back(cut == std::string::npos ? line : line.substr(0, cut));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        return lines;
    }
};

bool sameState(const TSimState& a, const TSimState& b) {
    return a.y == b.y && a.v == b.v && a.t == b.t && a.a == b.a && a.k == b.k && a.m == b.m &&
           a.dt == b.dt && a.ppm == b.ppm;
}

void expectSameLog(const lesson::BounceSeries& a, const lesson::BounceSeries& b) {
    EXPECT_EQ(a.active, b.active);
    EXPECT_EQ(a.firstTick, b.firstTick);
    EXPECT_TRUE(a.h0 == b.h0);
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        EXPECT_TRUE(a.rows[i].tick == b.rows[i].tick && a.rows[i].t == b.rows[i].t &&
                    a.rows[i].hTop == b.rows[i].hTop && a.rows[i].hIdeal == b.rows[i].hIdeal &&
                    a.rows[i].reachedTop == b.rows[i].reachedTop)
            << "bounce row " << i;
    }
}

// Run `ran` ticks, pause, go back tick by tick with "Steg bakåt" to tick `shownTick`
// (comparing every tick shown on the way with the tool's row), then "Fortsätt härifrån" and
// `more` ticks: the readouts, the whole recording and the bounce log are those of the tool's
// (and a plain run's) shownTick + more ticks.
TEST(Replay, StepsBackThroughTheToolsRowsAndContinuesAsTheTool) {
    struct Case {
        const char* name;
        RunSetup setup;
        int ran;
        int shownTick;
        int more;
    };
    const Case cases[] = {
        {"Tellus from the start, back across the second bounce", {}, 700, 240, 600},
        {"the Moon at 70 %, dropped, back over its third bounce",
         {3, 70, 240, 300},
         3400,
         2450,
         900},
        {"Jupiter at 100 %, back to the first tick", {5, 100, 240, -1}, 300, 1, 700},
        {"no bounce: the ball comes to lie still", {2, 0, 240, 200}, 500, 330, 40},
        {"past the ground's end: back before the fall-off, which comes again",
         {2, 81, 695, -1},
         1000,
         200,
         1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int total = c.shownTick + c.more;
        const std::vector<std::string> tool =
            toolLines(c.setup.args() + " --ticks " + std::to_string(std::max(c.ran, total)));
        ReplayRun run(c.setup);
        run.ticks(c.ran);
        if (run.program.running()) {
            run.program.togglePause();
        }
        const auto ranTicks = static_cast<int>(run.program.recording().size());
        ASSERT_GT(ranTicks, c.shownTick);
        const TSimState present = run.state;
        for (int tick = ranTicks - 1; tick >= c.shownTick; --tick) {
            ASSERT_TRUE(run.program.stepBack()) << "back to tick " << tick;
            ASSERT_TRUE(run.program.replaying());
            ASSERT_EQ(run.program.replayIndex(), static_cast<std::size_t>(tick - 1));
            ASSERT_LT(static_cast<std::size_t>(tick), tool.size());
            ASSERT_EQ(run.shown(), toolShown(tool[static_cast<std::size_t>(tick)]))
                << "tick " << tick;
        }
        // Looking back changed nothing that runs on.
        EXPECT_TRUE(sameState(run.state, present));
        EXPECT_EQ(static_cast<int>(run.program.recording().size()), ranTicks);
        EXPECT_EQ(run.program.ticksAfterShown(), static_cast<std::size_t>(ranTicks - c.shownTick));

        ASSERT_TRUE(run.program.continueFromShown());
        EXPECT_FALSE(run.program.replaying());
        EXPECT_FALSE(run.program.running());
        EXPECT_EQ(static_cast<int>(run.program.recording().size()), c.shownTick);
        EXPECT_EQ(run.shown(), toolShown(tool[static_cast<std::size_t>(c.shownTick)]));
        run.program.togglePause();
        run.ticks(c.more);

        // The tool's rows up to that tick (or its fall-off), header included.
        const std::vector<std::string> exported = run.exported();
        ASSERT_EQ(exported.size(), std::min<std::size_t>(tool.size(), total + 1));
        for (std::size_t i = 0; i < exported.size(); ++i) {
            ASSERT_EQ(exported[i], tool[i]) << "line " << i;
        }
        ReplayRun plain(c.setup);
        plain.ticks(c.shownTick + c.more);
        EXPECT_TRUE(sameState(run.state, plain.state));
        EXPECT_EQ(run.shown(), plain.shown());
        expectSameLog(run.program.recording().series(), plain.program.recording().series());
    }
}

// Settings changed after the tick shown belong to what is dropped: the run goes on with the
// body, bounce factor and mass that tick ran with, and the acceleration readout shows them.
TEST(Replay, ContinuesWithTheSettingsOfTheTickShown) {
    const RunSetup tellus;
    const std::vector<std::string> tool = toolLines(tellus.args() + " --ticks 650");
    ReplayRun run(tellus);
    run.ticks(200);
    run.program.chooseBody(5);
    ASSERT_EQ(run.program.setBouncePercent(40).refused, false);
    ASSERT_EQ(run.program.setMass(3).refused, false);
    run.ticks(200);
    run.program.togglePause();
    EXPECT_EQ(run.program.accelerationText(), "23.1");
    ASSERT_TRUE(run.program.showRecordedTick(149)); // tick 150, on Tellus
    EXPECT_EQ(run.program.accelerationText(), "9.8");
    EXPECT_EQ(run.shown(), toolShown(tool[150]));
    ASSERT_TRUE(run.program.showRecordedTick(299)); // tick 300, on Jupiter
    EXPECT_EQ(run.program.accelerationText(), "23.1");
    ASSERT_TRUE(run.program.showRecordedTick(149));
    ASSERT_TRUE(run.program.continueFromShown());
    EXPECT_EQ(run.program.body(), 2);
    EXPECT_EQ(run.program.bouncePercent(), 81);
    EXPECT_EQ(run.program.massKg(), 10);
    EXPECT_EQ(run.program.accelerationText(), "9.8");
    EXPECT_EQ(run.program.recording().settings().body, 2);
    run.program.togglePause();
    run.ticks(500);
    const std::vector<std::string> exported = run.exported();
    ASSERT_EQ(exported.size(), tool.size());
    for (std::size_t i = 0; i < tool.size(); ++i) {
        ASSERT_EQ(exported[i], tool[i]) << "line " << i;
    }
}

// While a recorded tick is shown the ball cannot be taken, and "Fortsätt", a setting or a
// clear of the recording bring the present back; "Steg framåt" walks the recording forward
// and then runs on.
TEST(Replay, WhatEndsItAndWhatWalksIt) {
    const RunSetup tellus;
    ReplayRun run(tellus);
    run.ticks(100);
    EXPECT_FALSE(run.program.stepBack()) << "running";
    run.program.togglePause();
    const std::string present = run.shown();

    ASSERT_TRUE(run.program.showRecordedTick(49));
    run.program.grabBall(5, 5);
    EXPECT_FALSE(run.program.dragging());
    run.program.releaseBall();
    EXPECT_FALSE(run.program.running());
    EXPECT_TRUE(run.program.replaying());

    // Forward through the recording to its last tick, which is the present; the step after
    // it runs tick 101.
    for (int i = 50; i < 100; ++i) {
        ASSERT_TRUE(run.program.step());
    }
    EXPECT_TRUE(run.program.replaying());
    EXPECT_EQ(run.shown(), present);
    EXPECT_EQ(run.program.recording().size(), 100u);
    ASSERT_TRUE(run.program.step());
    EXPECT_FALSE(run.program.replaying());
    EXPECT_EQ(run.program.recording().size(), 101u);
    ReplayRun plain(tellus);
    plain.ticks(101);
    EXPECT_EQ(run.shown(), plain.shown());
    // A ball moved since the last tick: the present is no recorded tick, so a step back shows
    // the last one and a step forward from it the present again, without a tick.
    ASSERT_FALSE(run.program.dropFromHeight("5").message.size());
    const std::string dropped = run.shown();
    ASSERT_TRUE(run.program.stepBack());
    EXPECT_EQ(run.program.replayIndex(), 100u);
    EXPECT_EQ(run.shown(), plain.shown());
    ASSERT_TRUE(run.program.step());
    EXPECT_FALSE(run.program.replaying());
    EXPECT_EQ(run.shown(), dropped);
    EXPECT_EQ(run.program.recording().size(), 101u);

    struct Ending {
        const char* name;
        std::function<void(ProgramModel&)> end;
    };
    const Ending endings[] = {
        {"Fortsätt", [](ProgramModel& p) { p.togglePause(); }},
        {"a body", [](ProgramModel& p) { p.chooseBody(3); }},
        {"a mass", [](ProgramModel& p) { static_cast<void>(p.setMass(20)); }},
        {"Rensa mätvärden", [](ProgramModel& p) { p.recording().clear(); }},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        ReplayRun r(tellus);
        r.ticks(100);
        r.program.togglePause();
        const TSimState before = r.state;
        ASSERT_TRUE(r.program.showRecordedTick(10));
        e.end(r.program);
        EXPECT_FALSE(r.program.replaying());
        EXPECT_EQ(r.program.ticksAfterShown(), 0u);
        EXPECT_FALSE(r.program.continueFromShown());
        if (r.program.running()) {
            // Time goes on from the present, not from the tick that was shown.
            r.ticks(1);
            ReplayRun plain(tellus);
            plain.ticks(101);
            EXPECT_TRUE(sameState(r.state, plain.state));
            EXPECT_EQ(before.t, plain.program.recording().tick(99).t);
        }
    }
}

} // namespace
