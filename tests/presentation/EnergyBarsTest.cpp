// The energy bars: kinetic + potential + what the bounces gave up + what the 10 ms step took
// in flight is the energy at the release, tick for tick, and each part is what the physics of
// the step says it is, worked out here on its own.
#include "EnergyBars.h"

#include "DiagramView.h"
#include "MeasurementTable.h"
#include "ProgramModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using model::ProgramModel;
using presentation::EnergyAccount;
using presentation::EnergyParts;

struct Program {
    TSimState state;
    ProgramModel program{state};
    Program(int body, int bounce, int massKg) {
        program.setDecimalSeparator(",");
        program.applyStartSettings();
        program.chooseBody(body);
        static_cast<void>(program.setBouncePercent(bounce));
        static_cast<void>(program.setMass(massKg));
        program.start();
    }
};

double d(Extended x) {
    return static_cast<double>(x);
}

TEST(EnergyBars, PartsAddUpToTheReleaseTickForTick) {
    struct Case {
        const char* name;
        int body;
        int bounce;
        int massKg;
        int ticks;
        // Something done to the program after tick `at` (a drag mid-flight).
        int at = -1;
        std::function<void(ProgramModel&)> midway = {};
    };
    const Case cases[] = {
        {"Tellus, bounce 70 %", 2, 70, 1, 1500},
        {"Tellus, no bounce: the ball stops on the ground", 2, 0, 10, 600},
        {"Tellus, bounce 100 %: nothing given up at the ground", 2, 100, 10, 1500},
        {"the Moon, bounce 70 %", 3, 70, 1, 3000},
        {"Jupiter, bounce 81 %, heavy", 5, 81, 1000000, 1500},
        {"a drag mid-flight on Tellus at 70 %", 2, 70, 1, 1500, 100,
         [](ProgramModel& p) {
             p.grabBall(10, 10);
             p.dragBall(10, 10 - 60); // 60 px up, let go at rest
             p.releaseBall();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program run(c.body, c.bounce, c.massKg);
        EnergyAccount account;
        const Extended a = run.state.a;
        const Extended k = run.state.k;
        const double m = c.massKg;
        const double dt = d(run.state.dt);
        const double freeFlightLoss = 0.5 * m * d(a) * d(a) * dt * dt; // ½m(a·dt)² per tick
        EnergyParts before = account.update(run.program);
        EXPECT_DOUBLE_EQ(
            d(before.release),
            m * d(a) * d(HeightAboveGround(run.state, Layout::ClientHeight, Layout::BallSize)));
        Extended vBefore = run.state.v;
        bool touching = false;
        int impacts = 0;
        int freeTicks = 0;
        for (int i = 1; i <= c.ticks; ++i) {
            ASSERT_TRUE(run.program.tick());
            const EnergyParts& now = account.update(run.program);
            const lesson::TickRecord tick =
                run.program.recording().tick(run.program.recording().size() - 1);
            // The bars show the panel's kinetic energy and m·a·h of its height.
            ASSERT_TRUE(now.kinetic == run.program.readouts().Energy) << "tick " << i;
            ASSERT_DOUBLE_EQ(d(now.potential), m * d(a) * d(tick.h)) << "tick " << i;
            // Adds up: release = sum + bounces + flight, to the 80-bit sums' last bits.
            const Extended total = now.sum + now.bounces + now.flight;
            ASSERT_LE(std::fabs(d(total - now.release)), 1e-15 * d(now.release)) << "tick " << i;
            EXPECT_TRUE(now.release == before.release) << "tick " << i;
            const double bounced = d(now.bounces - before.bounces);
            const double flew = d(now.flight - before.flight);
            if (tick.bounced && !touching) {
                // An impact gives up the share 1 - k of the kinetic energy it hit with.
                const double hit = 0.5 * m * d(vBefore) * d(vBefore);
                EXPECT_NEAR(bounced, (1.0 - d(k)) * hit, 1e-12 * hit) << "tick " << i;
                ++impacts;
            } else if (!tick.bounced && d(tick.h) > 0.05 && i > 1) {
                // In free flight the step takes ½m(a·dt)² a tick, and nothing is given up at
                // the ground.
                EXPECT_EQ(bounced, 0.0) << "tick " << i;
                EXPECT_NEAR(flew, freeFlightLoss, 1e-9 * freeFlightLoss) << "tick " << i;
                ++freeTicks;
            }
            touching = tick.bounced;
            vBefore = tick.vAfterStep();
            before = now;
            if (i == c.at) {
                c.midway(run.program);
                before = account.update(run.program);
                // A new release: the ball at rest where it was let go, nothing given up yet.
                EXPECT_EQ(d(before.kinetic), 0.0);
                EXPECT_DOUBLE_EQ(d(before.release), m * d(a) * d(run.program.readouts().Height));
                EXPECT_EQ(d(before.bounces), 0.0);
                EXPECT_EQ(d(before.flight), 0.0);
                vBefore = 0;
            }
        }
        EXPECT_GT(impacts, 0);
        EXPECT_GT(freeTicks, 100);
        if (c.bounce == 100) {
            EXPECT_EQ(d(before.bounces), 0.0);
        }
        if (c.bounce == 0) {
            // All of it went into the ground but the step's own share; the ball lies still.
            EXPECT_NEAR(d(before.sum), 0.0, 0.01 * d(before.release));
        }
        // The step in flight takes a little, never more than a few percent.
        EXPECT_GT(d(before.flight), 0.0);
        EXPECT_LT(d(before.flight), 0.05 * d(before.release));
    }
}

// A replayed tick shows the parts of that tick, worked out again from the release, the same
// as they were when the tick ran.
TEST(EnergyBars, AReplayedTickShowsTheBarsItHadThen) {
    Program run(3, 70, 1);
    EnergyAccount live;
    std::vector<EnergyParts> seen;
    for (int i = 0; i < 2500; ++i) {
        ASSERT_TRUE(run.program.tick());
        seen.push_back(live.update(run.program));
    }
    run.program.togglePause();
    for (const std::size_t index : {2499u, 2200u, 1500u, 17u, 1800u}) {
        SCOPED_TRACE(index);
        ASSERT_TRUE(run.program.showRecordedTick(index));
        const EnergyParts& replayed = live.update(run.program);
        EXPECT_TRUE(replayed.kinetic == seen[index].kinetic);
        EXPECT_TRUE(replayed.sum == seen[index].sum);
        EXPECT_TRUE(replayed.bounces == seen[index].bounces);
        EXPECT_TRUE(replayed.flight == seen[index].flight);
        EXPECT_TRUE(replayed.release == seen[index].release);
    }
}

TEST(EnergyBars, JoulesWithTwoDecimalsAndThePanelsSeparator) {
    struct Case {
        Extended joules;
        const char* separator;
        const char* text;
    };
    const Case cases[] = {
        {97.8_ext, ",", "97,80 J"},   {68.454_ext, ",", "68,45 J"},     {0, ",", "0,00 J"},
        {-0.054_ext, ",", "-0,05 J"}, {1234.567_ext, ".", "1234.57 J"}, {0.004_ext, ",", "0,00 J"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presentation::JoulesText(c.joules, c.separator), c.text);
    }
    const EnergyParts parts{30, 60, 90, 100, 8, 2};
    const auto looks = presentation::EnergyBarLooks(parts, ",");
    EXPECT_EQ(looks[0].label, "Rörelseenergi");
    EXPECT_EQ(looks[4].label, "I flykten (steget 10 ms)");
    EXPECT_EQ(looks[2].value, "90,00 J");
    EXPECT_DOUBLE_EQ(looks[1].fraction, 0.6); // of the widest, the release
}

} // namespace

// The lesson's figures: Tellus, dropped from 10 m, Studsfaktor 70 %, 1 kg. The release holds
// 97,80 J; the step takes about 0,5 % of a flight's energy in the first flight after a bounce
// and about 3,4 % in the fifth (as the lesson read them off the bounce log's heights). The fall
// before the first bounce loses next to nothing: the tick that lands gives back, by the floor
// stopping the ball short, what the fall's steps took.
TEST(EnergyBars, TheLessonsFiguresFromADropOfTenMetres) {
    Program run(2, 70, 1);
    run.program.togglePause();
    ASSERT_TRUE(run.program.dropFromHeight("10").dropped);
    run.program.togglePause();
    EnergyAccount account;
    EXPECT_EQ(presentation::JoulesText(account.update(run.program).release, ","), "97,80 J");
    // The step's share of each flight's energy, %: [0] the fall, [n] the flight after bounce n.
    std::vector<double> flightShare;
    double startSum = d(account.update(run.program).sum);
    double startFlight = 0;
    double startBounces = 0;
    while (flightShare.size() < 6 && run.program.tick()) {
        const EnergyParts& now = account.update(run.program);
        if (d(now.bounces) != startBounces) { // an impact ends the flight before it
            flightShare.push_back(100 * (d(now.flight) - startFlight) / startSum);
            // The flight after it starts with what the bounce left.
            startSum = d(now.sum);
            startFlight = d(now.flight);
            startBounces = d(now.bounces);
        }
    }
    ASSERT_EQ(flightShare.size(), 6u);
    EXPECT_LT(std::fabs(flightShare[0]), 0.05);
    EXPECT_NEAR(flightShare[1], 0.5, 0.05);
    EXPECT_NEAR(flightShare[5], 3.45, 0.1);
    for (std::size_t n = 2; n < flightShare.size(); ++n) {
        EXPECT_GT(flightShare[n], flightShare[n - 1])
            << "the step takes more as the flights shorten";
    }
}

// After "Fortsätt härifrån" the bars are those of a run that never went past the tick shown.
TEST(EnergyBars, AfterContinuingFromATickTheBarsAreThoseOfThePlainRun) {
    Program plain(2, 70, 1);
    EnergyAccount plainBars;
    for (int i = 0; i < 700; ++i) {
        ASSERT_TRUE(plain.program.tick());
    }
    const EnergyParts expected = plainBars.update(plain.program);
    Program run(2, 70, 1);
    EnergyAccount bars;
    for (int i = 0; i < 900; ++i) {
        ASSERT_TRUE(run.program.tick());
        static_cast<void>(bars.update(run.program));
    }
    run.program.togglePause();
    ASSERT_TRUE(run.program.showRecordedTick(399));
    static_cast<void>(bars.update(run.program));
    ASSERT_TRUE(run.program.continueFromShown());
    run.program.togglePause();
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(run.program.tick());
        static_cast<void>(bars.update(run.program));
    }
    const EnergyParts& now = bars.update(run.program);
    EXPECT_TRUE(now.kinetic == expected.kinetic);
    EXPECT_TRUE(now.sum == expected.sum);
    EXPECT_TRUE(now.bounces == expected.bounces);
    EXPECT_TRUE(now.flight == expected.flight);
    EXPECT_TRUE(now.release == expected.release);
}

// The bounce log's energy columns, each worked out here from the recorded ticks: the kinetic
// energy with which the ball hit the ground and kept (after/before is k), the change of
// kinetic + potential in the flight before the bounce (the difference of the sums recorded
// after the bounce and after the bounce before, plus what the bounce gave up), and the time
// since the release as ticks of 10 ms.
TEST(EnergyBars, TheBounceLogsEnergyColumnsFromTheRecording) {
    struct Case {
        const char* name;
        int body;
        int bounce;
        int massKg;
    };
    const Case cases[] = {
        {"Tellus, 70 %", 2, 70, 1},
        {"the Moon, 70 %", 3, 70, 2},
        {"Jupiter, 81 %", 5, 81, 1},
        {"Tellus, 100 %", 2, 100, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program run(c.body, c.bounce, c.massKg);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_TRUE(run.program.tick());
        }
        const lesson::Recording& recording = run.program.recording();
        const lesson::BounceSeries& series = recording.series();
        ASSERT_GE(series.rows.size(), 3U);
        const double m = c.massKg;
        const double a = d(run.state.a);
        const double k = c.bounce / 100.0;
        const auto sumAt = [&](std::int64_t number) {
            const lesson::TickRecord r =
                recording.tick(static_cast<std::size_t>(number - recording.firstTick()));
            return d(r.E) + m * a * d(r.h);
        };
        double flightTotal = 0;
        double previousSum = m * a * d(series.h0); // at the release
        for (std::size_t n = 0; n < series.rows.size(); ++n) {
            SCOPED_TRACE(n + 1);
            const lesson::BounceRow& row = series.rows[n];
            const presentation::BounceEnergy e = presentation::BounceEnergyOf(recording, n);
            const double v =
                d(recording.tick(static_cast<std::size_t>(row.tick - 1 - recording.firstTick())).v);
            EXPECT_NEAR(d(e.before), 0.5 * m * v * v, 1e-9 * d(e.before));
            EXPECT_NEAR(d(e.after / e.before), k, 1e-15);
            const double given = 0.5 * m * v * v * (1 - k);
            const double sum = sumAt(row.tick);
            EXPECT_NEAR(d(e.flight), sum - previousSum + given, 1e-9);
            // The step loses energy in flight: never gains.
            EXPECT_LT(d(e.flight), 0);
            previousSum = sum;
            flightTotal += d(e.flight);
            EXPECT_NEAR(d(e.sinceRelease), 0.01 * static_cast<double>(row.tick), 1e-9);
        }
        // Together they are the step's part of the energy bars at the last bounce.
        EnergyAccount account;
        const EnergyParts& parts = account.at(
            recording, static_cast<std::size_t>(series.rows.back().tick - recording.firstTick()));
        EXPECT_NEAR(flightTotal, -d(parts.flight), 1e-9);
    }
}

// The table the window and the page show: the five columns of the copied log unchanged, then
// the four new ones, and the head with h_0 and k.
TEST(EnergyBars, TheBounceLogsTableAndHead) {
    EXPECT_EQ(presentation::BounceLogTableHeadings(),
              (std::vector<std::string>{"n", "Tid (s)", "hₙ (m)", "h₀·kⁿ (m)", "Kvot (%)",
                                        "Eₖ före studsen (J)", "Eₖ efter studsen (J)",
                                        "Ändring i flykten (J)", "Tid sedan släppet (s)"}));
    Program run(2, 70, 1);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(run.program.tick());
    }
    const lesson::Recording& recording = run.program.recording();
    const lesson::BounceSeries& series = recording.series();
    ASSERT_GE(series.rows.size(), 2U);
    for (const std::string separator : {",", "."}) {
        SCOPED_TRACE(separator);
        EXPECT_EQ(presentation::BounceLogHeadText(recording, separator),
                  "h₀ = " + lesson::FormatFixed(series.h0, 3, separator) + " m   k = 70 %");
        for (std::size_t n = 0; n < series.rows.size(); ++n) {
            const std::vector<std::string> cells =
                presentation::BounceLogTableCells(recording, n, separator);
            ASSERT_EQ(cells.size(), 9U);
            const auto five = presentation::BounceLogCells(series.rows[n], separator);
            EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 5),
                      std::vector<std::string>(five.begin(), five.end()));
            const presentation::BounceEnergy e = presentation::BounceEnergyOf(recording, n);
            const Extended values[] = {e.before, e.after, e.flight, e.sinceRelease};
            for (std::size_t c = 0; c < 4; ++c) {
                EXPECT_EQ(cells[5 + c], lesson::FormatFixed(values[c], 2, separator));
            }
        }
    }
    EXPECT_FALSE(presentation::BounceLogWhyText().empty());
}
