// The program's model without a window: commands in, state and recorded events out.
#include "ProgramModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lesson::EventKind;
using model::ProgramModel;

// Counts what a front end hears.
struct Listener final : model::ModelListener {
    int ballMoves = 0;
    int readouts = 0;
    int runningChanges = 0;
    int settings = 0;
    void ballMoved() override { ++ballMoves; }
    void readoutsChanged(unsigned) override { ++readouts; }
    void runningChanged() override { ++runningChanges; }
    void settingsChanged() override { ++settings; }
};

// A started program on the window's designed scene.
struct Started {
    TSimState state;
    ProgramModel program{state};
    Listener heard;

    Started() {
        program.applyStartSettings();
        program.start();
        program.setListener(&heard);
    }

    std::vector<EventKind> events() const {
        std::vector<EventKind> kinds;
        for (const lesson::Event& event : program.recording().events()) {
            kinds.push_back(event.kind);
        }
        return kinds;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            program.tick();
        }
    }
};

TEST(ProgramModel, StartsOnTellusAtRestAndRunsFromStart) {
    TSimState state;
    ProgramModel program(state);
    program.applyStartSettings();
    EXPECT_FALSE(program.running());
    EXPECT_FALSE(program.tick()); // nothing happens before the start
    EXPECT_EQ(state.a, 9.78_ext);
    EXPECT_EQ(state.k, 81 * 0.01_ext);
    EXPECT_EQ(state.m, 10.0_ext);
    EXPECT_EQ(state.ppm, 20);
    EXPECT_EQ(state.dt, 0.01_ext);
    EXPECT_EQ(program.readoutTexts(), (std::array<std::string, 4>{"0", "0", "0", "0"}));
    EXPECT_EQ(program.accelerationText(), "9.8");

    program.start();
    EXPECT_TRUE(program.running());
    ASSERT_TRUE(program.tick());
    EXPECT_EQ(program.ballTop(), 0); // the first tick puts the ball where y = 0 says
    EXPECT_EQ(program.readoutTexts()[0], ".0");
    ASSERT_EQ(program.recording().size(), 1u);
    EXPECT_EQ(program.recording().events().front().kind, EventKind::Start);
}

// The ball falls past the end of the ground: its tick is recorded, then time stands still
// without a pause of the user's; "Fortsätt" lets it go from where it was put back.
TEST(ProgramModel, AFallOffPausesAfterItsTickWithoutAPauseEvent) {
    Started run;
    run.program.setBallLeft(695);
    int ticks = 0;
    while (run.program.tick()) {
        ++ticks;
    }
    EXPECT_EQ(ticks, 256);
    EXPECT_FALSE(run.program.running());
    EXPECT_EQ(run.heard.runningChanges, 1);
    EXPECT_EQ(run.program.ballTop(), RespawnTop);
    EXPECT_TRUE(run.program.recording().tick(run.program.recording().size() - 1).fellOff);
    EXPECT_EQ(run.events(), (std::vector<EventKind>{EventKind::Start, EventKind::FallOff}));

    run.program.togglePause();
    EXPECT_TRUE(run.program.running());
    EXPECT_EQ(run.events().back(), EventKind::Resume);
    EXPECT_TRUE(run.program.recording().series().active);
}

TEST(ProgramModel, ADragPausesPlacesTheBallAtRestAndResumes) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "paused");
        Started run;
        run.ticks(50);
        if (!running) {
            run.program.togglePause();
        }
        run.program.grabBall(10, 10);
        EXPECT_FALSE(run.program.running());
        const std::int32_t top = run.program.ballTop();
        run.program.dragBall(60, 110); // 50 right, 100 down
        EXPECT_EQ(run.program.ballLeft(), 290);
        EXPECT_EQ(run.program.ballTop(), top + 100);
        EXPECT_EQ(run.state.v, 0.0_ext);
        EXPECT_EQ(run.state.y, PTM(run.state, top + 100.0_ext));
        // A drag reaches no lower than the window's outer height allows.
        run.program.dragBall(10, 10000);
        EXPECT_EQ(run.program.ballTop(), 640 - 31 - GroundMargin);
        run.program.releaseBall();
        EXPECT_EQ(run.program.running(), running);
        const std::vector<EventKind> expected =
            running ? std::vector<EventKind>{EventKind::Start, EventKind::DragStart,
                                             EventKind::DragRelease}
                    : std::vector<EventKind>{EventKind::Start, EventKind::Pause,
                                             EventKind::DragStart, EventKind::DragRelease};
        EXPECT_EQ(run.events(), expected);
    }
}

// A question (or another window) that takes the pointer in the middle of a drag ends it as a
// release would: time goes on as after the drag, the recording says the ball was let go, and
// moving the pointer afterwards, with no button held, leaves the ball where it is.
TEST(ProgramModel, AQuestionDuringADragEndsTheDrag) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running ? "running" : "paused");
        Started run;
        run.ticks(20);
        if (!running) {
            run.program.togglePause();
        }
        run.program.grabBall(5, 5);
        run.program.dragBall(5, 105);
        run.program.beginQuestion();
        EXPECT_FALSE(run.program.dragging());
        EXPECT_FALSE(run.program.running());
        run.program.endQuestion();
        EXPECT_EQ(run.program.running(), running);
        EXPECT_EQ(run.events().back(), EventKind::DragRelease);

        const std::int32_t left = run.program.ballLeft();
        const std::int32_t top = run.program.ballTop();
        run.program.dragBall(200, 200);
        EXPECT_EQ(run.program.ballLeft(), left);
        EXPECT_EQ(run.program.ballTop(), top);
        if (running) {
            run.ticks(1);
            EXPECT_GT(run.state.v, 0.0_ext); // falling again, not reset by a stray move
        }
    }
}

// Only a real change of a setting is a change: the same value again (Cancel in the scale
// question hands back the scale in force) records nothing and keeps the bounce log.
TEST(ProgramModel, SettingsChangeOnlyWhenTheirValueDoes) {
    struct Case {
        const char* what;
        model::SettingAnswer (*set)(ProgramModel&, std::int64_t);
        std::int64_t same;
        std::int64_t other;
        EventKind kind;
        bool newSeries;
    };
    const Case cases[] = {
        {"scale", [](ProgramModel& p, std::int64_t v) { return p.setScale(v); }, 20, 40,
         EventKind::Scale, true},
        {"bounce factor", [](ProgramModel& p, std::int64_t v) { return p.setBouncePercent(v); }, 81,
         50, EventKind::BounceFactor, true},
        {"mass", [](ProgramModel& p, std::int64_t v) { return p.setMass(v); }, 10, 250,
         EventKind::Mass, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Started run;
        run.ticks(300); // past the first bounce: the log has a row
        ASSERT_FALSE(run.program.recording().series().rows.empty());
        const std::size_t events = run.program.recording().events().size();

        EXPECT_FALSE(c.set(run.program, c.same).refused);
        EXPECT_EQ(run.program.recording().events().size(), events);
        EXPECT_FALSE(run.program.recording().series().rows.empty());
        EXPECT_EQ(run.heard.settings, 0);

        EXPECT_FALSE(c.set(run.program, c.other).refused);
        EXPECT_EQ(run.events().back(), c.kind);
        EXPECT_EQ(run.program.recording().series().rows.empty(), c.newSeries);
        EXPECT_EQ(run.heard.settings, 1);
    }
}

TEST(ProgramModel, SettingsOutsideTheirBoundsAreRefusedOrKept) {
    Started run;
    run.program.setMass(500);

    const model::SettingAnswer mass = run.program.setMass(0);
    EXPECT_TRUE(mass.refused);
    EXPECT_EQ(mass.message, "Orimligt värde. Massan måste vara mer än 0 kg.");
    EXPECT_EQ(mass.fieldText, "10");
    EXPECT_EQ(run.state.m, 10.0_ext); // back to the start's mass

    for (const std::int64_t ppm : {0, -5, 100001}) {
        const model::SettingAnswer scale = run.program.setScale(ppm);
        EXPECT_TRUE(scale.refused) << ppm;
        EXPECT_EQ(scale.message,
                  "Orimligt värde. Skalan måste vara mellan 1 och 100000 bildpunkter per meter.");
        EXPECT_EQ(run.state.ppm, 20);
    }
    EXPECT_FALSE(run.program.setScale(100000).refused);
    EXPECT_EQ(run.state.ppm, 100000);

    EXPECT_FALSE(run.program.setBouncePercent(150).refused); // kept within the field's bound
    EXPECT_EQ(run.state.k, 100 * 0.01_ext);
}

TEST(ProgramModel, ChoosingABodyOutsideTheListOrTheSameOneChangesNothing) {
    Started run;
    for (const int index : {-1, 10, 2}) {
        run.program.chooseBody(index);
        EXPECT_EQ(run.state.a, 9.78_ext) << index;
    }
    EXPECT_EQ(run.events(), std::vector<EventKind>{EventKind::Start});
    run.program.chooseBody(3);
    EXPECT_EQ(run.state.a, 1.622_ext);
    EXPECT_EQ(run.program.accelerationText(), "1.6");
    EXPECT_EQ(run.events().back(), EventKind::Body);
}

// "Släpp bollen från höjd…": a height above the ground in metres, with the regional separator
// or a point; what a drag released there leaves, recorded as one letting go.
TEST(ProgramModel, ADropFromATypedHeight) {
    struct Case {
        const char* typed;
        const char* separator;
        std::int32_t top; // -1: refused
    };
    const Case cases[] = {
        {"10", ",", 345},   {"10,5", ",", 335}, {"10.5", ",", 335}, {" 0 ", ",", 545},
        {"27,2", ",", 1},   {",25", ",", 540},  {"10.5", ".", 335}, {"27,3", ",", -1},
        {"-1", ",", -1},    {"1e3", ",", -1},   {"10,5", ".", -1},  {"1,2,3", ",", -1},
        {"1.2,3", ",", -1}, {"abc", ",", -1},   {"+3", ",", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Started run;
        run.program.setDecimalSeparator(c.separator);
        run.ticks(30);
        const std::size_t events = run.program.recording().events().size();
        run.program.beginQuestion();
        const model::DropAnswer answer = run.program.dropFromHeight(c.typed);
        run.program.endQuestion();
        EXPECT_TRUE(run.program.running());
        if (c.top < 0) {
            EXPECT_FALSE(answer.dropped);
            EXPECT_EQ(answer.message,
                      std::string("Orimligt värde. Höjden måste vara mellan 0 och 27") +
                          c.separator + "2 m.");
            EXPECT_EQ(run.program.recording().events().size(), events);
            continue;
        }
        EXPECT_TRUE(answer.dropped);
        EXPECT_TRUE(answer.message.empty());
        EXPECT_EQ(run.program.ballTop(), c.top);
        EXPECT_EQ(run.state.v, 0.0_ext);
        // One event: the letting go, and nothing of pausing or dragging.
        ASSERT_EQ(run.program.recording().events().size(), events + 1);
        EXPECT_EQ(run.events().back(), EventKind::DragRelease);
    }
}

TEST(ProgramModel, AnEmptyDropSaysWhatIsExpectedAndRecordsNothing) {
    Started run;
    run.program.setDecimalSeparator(",");
    run.ticks(10);
    const std::int32_t top = run.program.ballTop();
    run.program.beginQuestion();
    EXPECT_FALSE(run.program.running());
    const model::DropAnswer answer = run.program.dropFromHeight("  ");
    run.program.endQuestion();
    EXPECT_FALSE(answer.dropped);
    EXPECT_EQ(answer.message, "Ingen höjd angiven. Skriv bollens höjd över marken i meter, "
                              "mellan 0 och 27,2 m.");
    EXPECT_EQ(run.program.ballTop(), top);
    EXPECT_TRUE(run.program.running());
    EXPECT_EQ(run.events(), std::vector<EventKind>{EventKind::Start});
}

TEST(ProgramModel, AQuestionKeepsAPausedProgramPaused) {
    Started run;
    run.program.togglePause();
    run.program.beginQuestion();
    run.program.endQuestion();
    EXPECT_FALSE(run.program.running());
    EXPECT_EQ(run.events(), (std::vector<EventKind>{EventKind::Start, EventKind::Pause}));
}

// The table tool runs the model without a recording: the same ticks, nothing kept.
TEST(ProgramModel, WithoutARecordingTheTicksAreTheSame) {
    Started recorded;
    TSimState state;
    ProgramModel bare(state, /*record=*/false);
    bare.applyStartSettings();
    bare.start();
    for (int i = 0; i < 600; ++i) {
        recorded.program.tick();
        bare.tick();
        ASSERT_EQ(bare.readoutTexts(), recorded.program.readoutTexts()) << i;
        ASSERT_EQ(bare.ballTop(), recorded.program.ballTop()) << i;
    }
    EXPECT_TRUE(bare.recording().empty());
    EXPECT_EQ(recorded.program.recording().size(), 600u);
}

} // namespace
