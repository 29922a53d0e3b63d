// The recording keeps exactly what each step showed, drops the oldest ticks when full, notes
// the events between ticks and starts the series where the ball is let go.
#include "LessonRun.h"
#include "MeasurementTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using lesson::EventKind;
using lessontest::LessonRun;
using lessontest::Readout;

namespace {

// Same 80-bit value, bit for bit (a == b would also accept -0 for +0).
bool sameBits(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0;
}

struct ExactCase {
    const char* name;
    std::int32_t left;
    int body;
    int ticks;
    int resizeAt = -1; // ticks after which the window is made taller and the ball moved right
};

// Every recorded value gives back the very text the panel showed and the state the step
// left, through bounces, a ball lying on the floor, a fall past the ground's end and a resize
// of the window, which changes the heights without any call to the recording.
TEST(Recording, KeepsExactlyWhatEachStepShowed) {
    const ExactCase cases[] = {
        {"bounces on Tellus until it lies still", 240, 2, 6000},
        {"falls past the ground's end", 695, 2, 400},
        {"bounces on the Moon", 240, 3, 3000},
        {"window resized while it bounces", 240, 2, 1500, 700},
    };
    for (const ExactCase& c : cases) {
        SCOPED_TRACE(c.name);
        LessonRun run(lesson::HourOfTicks, c.left);
        run.chooseBody(c.body, std::string(Bodies[static_cast<std::size_t>(c.body)].Name));
        run.host.setSeparator(",");
        Extended previousV = 0;
        int fallOffs = 0;
        for (int i = 0; i < c.ticks && run.host.running(); ++i) {
            if (i == c.resizeAt) {
                run.scene.ClientHeight += 150;
                run.scene.OuterHeight += 150;
                run.scene.BallLeft -= 40;
            }
            const std::int32_t left = run.scene.BallLeft;
            run.step();
            const lesson::TickRecord r = run.recording.tick(run.recording.size() - 1);
            ASSERT_EQ(r.tick, i + 1);
            EXPECT_EQ(FormatReadout(r.t, ","), run.host.text(Readout::Time));
            EXPECT_EQ(FormatReadout(r.v, ","), run.host.text(Readout::Velocity));
            EXPECT_EQ(FormatReadout(r.E, ","), run.host.text(Readout::Energy));
            EXPECT_EQ(FormatReadout(r.h, ","), run.host.text(Readout::Height));
            EXPECT_TRUE(sameBits(r.t, run.state.t));
            EXPECT_TRUE(sameBits(r.y, run.state.y));
            EXPECT_TRUE(sameBits(r.vAfterStep(), run.state.v));
            EXPECT_EQ(r.top, run.host.top());
            EXPECT_EQ(r.left, left);
            EXPECT_EQ(r.fellOff, !run.host.running());
            if (r.fellOff) {
                ++fallOffs;
                // The panel shows the ball that fell: one more step of free fall.
                EXPECT_TRUE(sameBits(r.v, run.state.a * run.state.dt + previousV));
                EXPECT_EQ(r.top, RespawnTop);
            } else {
                EXPECT_TRUE(sameBits(r.E, KineticEnergy(run.state)));
                EXPECT_TRUE(sameBits(r.h, HeightAboveGround(run.state, run.scene.ClientHeight,
                                                            run.scene.BallHeight)));
            }
            previousV = r.vAfterStep();
        }
        EXPECT_EQ(fallOffs, c.left == 695 ? 1 : 0);
    }
}

struct RingCase {
    std::size_t capacity;
    int ticks;
};

// When full, the oldest ticks go; the kept ones stay in order and say where they begin.
TEST(Recording, RingDropsTheOldestTicks) {
    const RingCase cases[] = {
        {1, 5}, {3, 3}, {3, 10}, {4096, 4097}, {5000, 12001},
    };
    for (const RingCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "capacity " << c.capacity << ", " << c.ticks << " ticks");
        LessonRun run(c.capacity);
        std::vector<Extended> allY;
        for (int i = 0; i < c.ticks; ++i) {
            run.step();
            allY.push_back(run.state.y);
        }
        const std::size_t kept = std::min<std::size_t>(c.capacity, c.ticks);
        ASSERT_EQ(run.recording.size(), kept);
        const std::int64_t first = c.ticks - static_cast<std::int64_t>(kept) + 1;
        EXPECT_EQ(run.recording.firstTick(), first);
        EXPECT_EQ(run.recording.droppedTicks(), c.ticks - static_cast<std::int64_t>(kept));
        EXPECT_EQ(run.recording.nextTick(), c.ticks + 1);
        for (std::size_t i = 0; i < kept; ++i) {
            const lesson::TickRecord r = run.recording.tick(i);
            ASSERT_EQ(r.tick, first + static_cast<std::int64_t>(i));
            ASSERT_TRUE(sameBits(r.y, allY[static_cast<std::size_t>(r.tick - 1)]));
        }
    }
}

// Events, settings and bounce marks older than the oldest kept tick go with it.
TEST(Recording, RingDropsWhatBelongsToDroppedTicks) {
    LessonRun run(1000);
    run.steps(100);
    run.recording.paused(run.state, run.scene);
    run.recording.resumed(run.state, run.scene);
    run.state.m = 20;
    run.recording.massChanged(run.state, run.scene);
    run.steps(400);
    ASSERT_EQ(run.recording.events().size(), 4u); // start, pause, resume, mass
    ASSERT_FALSE(run.recording.bounceMarks().empty());

    run.steps(3000); // ticks 2501..3500 are kept
    EXPECT_TRUE(run.recording.events().empty());
    EXPECT_EQ(run.recording.settingsAt(0).m, 20);
    const std::vector<lesson::BodySegment> segments = run.recording.bodySegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].first, 0u);
    EXPECT_EQ(segments[0].last, 1000u);
    for (const std::size_t mark : run.recording.bounceMarks()) {
        ASSERT_LT(mark, run.recording.size());
        EXPECT_TRUE(run.recording.tick(mark).rebound);
    }
}

// Each handler's event lands between the right ticks with the ball's height at that moment.
TEST(Recording, EventsLieBetweenTicks) {
    LessonRun run;
    run.steps(150);
    run.recording.paused(run.state, run.scene);
    run.drag(200);
    run.recording.resumed(run.state, run.scene);
    run.state.k = 50 * 0.01_ext;
    run.recording.bounceFactorChanged(run.state, run.scene);
    run.steps(10);
    run.chooseBody(3, lessontest::MoonName);
    run.state.ppm = 40;
    run.recording.scaleChanged(run.state, run.scene);

    struct Expected {
        EventKind kind;
        std::int64_t beforeTick;
    };
    const Expected expected[] = {
        {EventKind::Start, 1},         {EventKind::Pause, 151},  {EventKind::DragStart, 151},
        {EventKind::DragRelease, 151}, {EventKind::Resume, 151}, {EventKind::BounceFactor, 151},
        {EventKind::Body, 161},        {EventKind::Scale, 161},
    };
    const auto& events = run.recording.events();
    ASSERT_EQ(events.size(), std::size(expected));
    for (std::size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].kind, expected[i].kind);
        EXPECT_EQ(events[i].beforeTick, expected[i].beforeTick);
    }
    // Let go with the top at 200 px: (606 - 30 - 31 - 200) / 20 m above the ground.
    EXPECT_EQ(events[3].h, 345.0_ext / 20.0_ext);
    EXPECT_EQ(events[3].v, 0);
    EXPECT_EQ(events[5].settings.k, 50 * 0.01_ext);
    EXPECT_EQ(events[6].settings.bodyName, lessontest::MoonName);
    EXPECT_EQ(events[7].settings.ppm, 40);
    EXPECT_EQ(run.recording.settings().ppm, 40);
    EXPECT_EQ(run.recording.settingsAt(0).k, 81 * 0.01_ext);
    EXPECT_EQ(run.recording.settingsAt(155).k, 50 * 0.01_ext);
}

// A series starts where the ball is let go at rest and where body, bounce factor or scale
// change; a mass change or an ordinary pause does not start one.
TEST(Recording, SeriesStartWhereTheBallIsLetGoOrTheModelChanges) {
    struct Case {
        const char* name;
        void (*act)(LessonRun&);
        bool starts;
    };
    const Case cases[] = {
        {"drag and release", [](LessonRun& r) { r.drag(300); }, true},
        {"another body", [](LessonRun& r) { r.chooseBody(3, lessontest::MoonName); }, true},
        {"bounce factor",
         [](LessonRun& r) {
             r.state.k = 0.5_ext;
             r.recording.bounceFactorChanged(r.state, r.scene);
         },
         true},
        {"scale",
         [](LessonRun& r) {
             r.state.ppm = 10;
             r.recording.scaleChanged(r.state, r.scene);
         },
         true},
        {"mass",
         [](LessonRun& r) {
             r.state.m = 99;
             r.recording.massChanged(r.state, r.scene);
         },
         false},
        {"pause and resume",
         [](LessonRun& r) {
             r.recording.paused(r.state, r.scene);
             r.recording.resumed(r.state, r.scene);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LessonRun run;
        run.steps(400); // past the first bounce, the ball in flight
        ASSERT_FALSE(run.recording.series().rows.empty());
        c.act(run);
        const lesson::BounceSeries& series = run.recording.series();
        ASSERT_TRUE(series.active);
        EXPECT_EQ(series.firstTick, c.starts ? 401 : 1);
        EXPECT_EQ(series.rows.empty(), c.starts);
        if (c.starts) {
            // Ideal start height: where the ball would rise to (or has fallen from) now.
            const Extended h = HeightAboveGround(run.state, 606, 31);
            const Extended v = run.state.v;
            EXPECT_EQ(series.h0, v == 0 ? h : h + v * v / (run.state.a * 2.0_ext));
            EXPECT_EQ(series.settings.k, run.state.k);
        }
    }
}

// A fall-off ends the series; the resume lets the ball go from where it was put back.
TEST(Recording, ResumeAfterAFallOffStartsASeries) {
    LessonRun run(lesson::HourOfTicks, 695);
    while (run.host.running()) {
        run.step();
    }
    EXPECT_FALSE(run.recording.series().active);
    EXPECT_TRUE(run.recording.tick(run.recording.size() - 1).fellOff);

    run.host.setRunning(true);
    run.recording.resumed(run.state, run.scene);
    const lesson::BounceSeries& series = run.recording.series();
    ASSERT_TRUE(series.active);
    EXPECT_EQ(series.firstTick, run.recording.nextTick());
    EXPECT_EQ(series.h0, (606.0_ext - 30 - 31 - RespawnTop) / 20);
}

// The tick's fall-off is the event, with the ball where it was put back; the pause that
// follows is not the user's and is no event.
TEST(Recording, AFallOffIsAnEventOfItsOwnAndNoPause) {
    LessonRun run(lesson::HourOfTicks, 695);
    while (run.host.running()) {
        run.step();
    }
    const std::int64_t fallTick = run.recording.nextTick() - 1;
    ASSERT_EQ(run.recording.events().size(), 2u);
    EXPECT_EQ(run.recording.events()[0].kind, EventKind::Start);
    // The fall-off itself is an event after its tick, with the ball where it was put back.
    const lesson::Event& fall = run.recording.events()[1];
    EXPECT_EQ(fall.kind, EventKind::FallOff);
    EXPECT_EQ(fall.beforeTick, fallTick + 1);
    EXPECT_EQ(fall.y, 72.0_ext / 20);
    EXPECT_EQ(fall.v, 0);

    // The user's pause and resume after it are kept.
    run.recording.resumed(run.state, run.scene);
    run.host.setRunning(true);
    run.step();
    run.recording.paused(run.state, run.scene);
    ASSERT_EQ(run.recording.events().size(), 4u);
    EXPECT_EQ(run.recording.events()[2].kind, EventKind::Resume);
    EXPECT_EQ(run.recording.events()[3].kind, EventKind::Pause);
    // In the export the fall-off stands once, in its own tick's line.
    const std::string csv = lesson::MeasurementsText(run.recording, {});
    const std::size_t lastLine = csv.rfind("\r\n", csv.size() - 3) + 2;
    EXPECT_EQ(csv.substr(csv.rfind(',') + 1), "fortsätt\r\n");
    const std::string fellOff = ",föll ut\r\n";
    EXPECT_EQ(csv.substr(lastLine - fellOff.size(), fellOff.size()), fellOff);
}

// "Rensa mätvärden" empties everything; tick numbers go on, and the running series starts
// again from the next tick.
TEST(Recording, ClearEmptiesButKeepsCounting) {
    LessonRun run;
    run.steps(500);
    const std::uint64_t revision = run.recording.revision();
    run.recording.clear();
    EXPECT_NE(run.recording.revision(), revision);
    EXPECT_TRUE(run.recording.empty());
    EXPECT_TRUE(run.recording.events().empty());
    EXPECT_TRUE(run.recording.bounceMarks().empty());
    EXPECT_TRUE(run.recording.series().rows.empty());
    EXPECT_EQ(run.recording.firstTick(), 501);
    EXPECT_EQ(lesson::MeasurementsText(run.recording, {}),
              "tick,t,v,E,h,top,state,t_exact,y_exact,v_exact,h_exact,a,Ek_exact,Ep_exact,"
              "Etot_exact,body,k,m,ppm,event\r\n");
    EXPECT_EQ(lesson::BounceLogText(run.recording, {}), "n,t (s),h_n (m),h_0·k^n (m),kvot (%)\r\n");

    const StepReadings& r = run.step();
    EXPECT_EQ(run.recording.tick(0).tick, 501);
    const lesson::BounceSeries& series = run.recording.series();
    ASSERT_TRUE(series.active);
    EXPECT_EQ(series.firstTick, 501);
    EXPECT_EQ(series.h0, r.h + r.v * r.v / (run.state.a * 2.0_ext));
    const std::vector<lesson::BodySegment> segments = run.recording.bodySegments();
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].bodyName, lessontest::TellusName);
}

// Body changes split the curves; the earlier body keeps its name for the legend.
TEST(Recording, BodySegmentsFollowTheBodyChanges) {
    LessonRun run;
    run.steps(300);
    run.chooseBody(3, lessontest::MoonName);
    run.steps(200);
    run.state.m = 20; // not a new curve
    run.recording.massChanged(run.state, run.scene);
    run.steps(100);
    run.chooseBody(2, lessontest::TellusName);
    run.chooseBody(9, std::string(Bodies[9].Name)); // before any tick ran on Tellus again

    const std::vector<lesson::BodySegment> segments = run.recording.bodySegments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].bodyName, lessontest::TellusName);
    EXPECT_EQ(segments[0].first, 0u);
    EXPECT_EQ(segments[0].last, 300u);
    EXPECT_EQ(segments[1].bodyName, lessontest::MoonName);
    EXPECT_EQ(segments[1].body, 3);
    EXPECT_EQ(segments[1].first, 300u);
    EXPECT_EQ(segments[1].last, 600u);
    EXPECT_EQ(segments[2].bodyName, "Pluto");
    EXPECT_EQ(segments[2].first, 600u);
    EXPECT_EQ(segments[2].last, 600u);
}

// The energy curves: potential m·a·h with the settings of that tick, and the sum.
TEST(Recording, PlotValuesUseTheSettingsOfTheirTick) {
    LessonRun run;
    run.steps(100);
    run.chooseBody(3, lessontest::MoonName);
    run.state.m = 20;
    run.recording.massChanged(run.state, run.scene);
    run.steps(100);
    struct Case {
        std::size_t index;
        Extended m;
        Extended a;
    };
    for (const Case c : {Case{50, 10, BodyGravity[2]}, Case{150, 20, BodyGravity[3]}}) {
        const lesson::TickRecord r = run.recording.tick(c.index);
        const lesson::PlotValues p = run.recording.plotValues(c.index);
        EXPECT_EQ(p.t, static_cast<double>(r.t));
        EXPECT_EQ(p.h, static_cast<double>(r.h));
        EXPECT_EQ(p.v, static_cast<double>(r.v));
        EXPECT_EQ(p.eKin, static_cast<double>(r.E));
        EXPECT_EQ(p.ePot, static_cast<double>(c.m * c.a * r.h));
        EXPECT_DOUBLE_EQ(p.eTotal, p.eKin + p.ePot);
    }
}

// The live chart's window: the ticks of the last seconds, found by time, also after the ring
// has wrapped and across a pause (time stands still while paused).
TEST(Recording, FindsTicksByTime) {
    LessonRun run(1000);
    run.steps(1500); // ticks 501..1500 kept, t from 5.01 to 15.00 s
    run.recording.paused(run.state, run.scene);
    run.recording.resumed(run.state, run.scene);
    run.steps(10);
    const lesson::Recording& r = run.recording;
    const std::size_t last = r.size() - 1;
    struct Case {
        Extended t;
        std::size_t index;
    };
    const Case cases[] = {
        {-1.0_ext, 0},        {r.tick(0).t, 0},       {r.tick(0).t + 0.001_ext, 1},
        {r.tick(500).t, 500}, {r.tick(last).t, last}, {r.tick(last).t + 1, r.size()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.firstIndexAtOrAfter(c.t), c.index) << static_cast<double>(c.t);
    }
    EXPECT_EQ(lesson::Recording().firstIndexAtOrAfter(0), 0u);
}

} // namespace

namespace {

// A snapshot holds what the recording held, a wrapped ring and the bounce log included, and
// keeps it while the recording goes on.
TEST(Recording, ASnapshotKeepsWhatWasRecorded) {
    for (const std::size_t capacity : {std::size_t{5000}, lesson::HourOfTicks}) {
        SCOPED_TRACE(capacity);
        LessonRun run(capacity);
        run.steps(3000);
        run.drag(300);
        run.steps(4100); // past the end of a 5000-tick ring
        const std::string text = lesson::MeasurementsText(run.recording, {});
        const std::string log = lesson::BounceLogText(run.recording, {});
        const std::unique_ptr<lesson::Recording> snapshot = run.recording.snapshot();
        run.steps(500);
        run.drag(100);
        run.steps(10);
        EXPECT_NE(lesson::MeasurementsText(run.recording, {}), text);
        EXPECT_EQ(lesson::MeasurementsText(*snapshot, {}), text);
        EXPECT_EQ(lesson::BounceLogText(*snapshot, {}), log);
        EXPECT_EQ(snapshot->nextTick(), 7101);
    }
}

} // namespace

// "Fortsätt härifrån" in a ring that has dropped its oldest ticks and wrapped around its end:
// the ticks kept up to the one chosen stay as they were, and the run recorded on from the
// state after it, across chunk boundaries, is the plain run's, tick number for tick number.
TEST(Recording, DropAfterKeepsTheRingGoingInAWrappedRing) {
    constexpr std::size_t Capacity = 5000; // more than one chunk, not a whole number of them
    struct Case {
        const char* name;
        std::size_t index; // kept up to and including this index
    };
    const Case cases[] = {
        {"within the first chunk", 1000},
        {"at the end of a chunk", 4095},
        {"the last kept tick", Capacity - 1},
    };
    lessontest::LessonRun plain;
    plain.steps(12000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lessontest::LessonRun run(Capacity);
        run.steps(9000);
        ASSERT_EQ(run.recording.size(), Capacity);
        const std::int64_t first = run.recording.firstTick();
        const lesson::TickRecord kept = run.recording.tick(c.index);
        run.recording.dropAfter(c.index);
        ASSERT_EQ(run.recording.size(), c.index + 1);
        EXPECT_EQ(run.recording.firstTick(), first);
        EXPECT_EQ(run.recording.nextTick(), kept.tick + 1);
        // The state after that tick, as the program puts it back.
        run.state.y = kept.y;
        run.state.t = kept.t;
        run.state.v = kept.vAfterStep();
        run.scene.BallTop = kept.top;
        run.steps(3000);
        const lesson::Recording& r = run.recording;
        for (std::size_t i = 0; i < r.size(); ++i) {
            const lesson::TickRecord x = r.tick(i);
            const lesson::TickRecord y = plain.recording.tick(static_cast<std::size_t>(x.tick - 1));
            ASSERT_TRUE(x.t == y.t && x.y == y.y && x.v == y.v && x.h == y.h && x.top == y.top &&
                        x.bounced == y.bounced && x.rebound == y.rebound)
                << "tick " << x.tick;
        }
        EXPECT_EQ(r.tick(r.size() - 1).tick, kept.tick + 3000);
    }
}
