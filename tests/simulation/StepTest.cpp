// The simulation step on the window's layout: landing, bouncing, settling, fall-off.
#include "ProgramModel.h"
#include "Simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The panel's four texts of a tick, in the order lbl_t, lbl_v, lbl_E, lbl_h.
std::vector<std::string> texts(const StepReadings& r) {
    return {FormatReadout(r.t, ","), FormatReadout(r.v, ","), FormatReadout(r.E, ","),
            FormatReadout(r.h, ",")};
}

// The window's layout: ground line 576, ground end 695, near floor 545.
SceneGeometry layout() {
    SceneGeometry scene;
    scene.ClientHeight = 606;
    scene.OuterHeight = 640;
    scene.BallTop = 72;
    scene.BallLeft = 240;
    scene.BallHeight = 31;
    scene.GroundLeft = -176;
    scene.GroundWidth = 871;
    return scene;
}

// The program's start: Tellus, 81 %, 10 kg, 20 px/m, 10 ms, at rest at the top.
TSimState startUp() {
    return model::StartState();
}

// Runs n ticks; what the last one showed.
StepReadings run(TSimState& state, const SceneGeometry& scene, int n) {
    StepReadings readings;
    for (int i = 0; i < n; ++i) {
        readings = SimStep(state, scene);
    }
    return readings;
}

using Texts = std::vector<std::string>;

TEST(Step, FirstTickStartsTheBallAtTheTop) {
    TSimState state = startUp();
    const StepReadings first = run(state, layout(), 1);

    EXPECT_EQ(state.t, 0.01_ext);
    EXPECT_EQ(state.v, 9.78_ext * 0.01_ext);
    EXPECT_EQ(state.y, (9.78_ext * 0.01_ext) * 0.01_ext);
    EXPECT_EQ(first.top, 0);
    EXPECT_FALSE(first.bounced);
    EXPECT_FALSE(first.fellOff);
    EXPECT_EQ(texts(first), (Texts{",0", ",1", ",0", "27,2"}));
}

TEST(Step, TimeReadoutRoundsTheEighteenDigitValue) {
    const struct {
        int ticks;
        Extended justAbove;
        const char* text;
    } cases[] = {{5, 0.05_ext, ",1"}, {95, 0.95_ext, ",9"}};
    for (const auto& c : cases) {
        TSimState state = startUp();
        const StepReadings last = run(state, layout(), c.ticks);
        EXPECT_LT(state.t, c.justAbove) << c.ticks;
        EXPECT_EQ(texts(last).at(0), c.text) << c.ticks;
    }
    // After 95 ticks t lies about 5.5e-19 below 0.95.
    TSimState state = startUp();
    run(state, layout(), 95);
    EXPECT_NEAR(static_cast<double>(0.95_ext - state.t), 5.5e-19, 0.5e-19);
}

TEST(Step, LandsInTick236AndBouncesInTick237) {
    TSimState state = startUp();
    StepReadings last;
    const SceneGeometry scene = layout();
    last = run(state, scene, 235);
    EXPECT_LT(last.top, 545);

    last = run(state, scene, 1); // tick 236
    EXPECT_EQ(state.y, 27.25_ext);
    EXPECT_EQ(last.top, 545);
    EXPECT_NEAR(static_cast<double>(state.v), 23.0808, 1e-9);
    EXPECT_EQ(texts(last).at(3), ",0");
    const Extended landing = state.v;

    const StepReadings bounce = run(state, scene, 1); // tick 237
    EXPECT_NEAR(static_cast<double>(state.v), -0.9 * 23.0808 + 0.0978, 1e-9);
    EXPECT_EQ(state.v, landing * -ext::sqrt(0.81_ext) + 9.78_ext * 0.01_ext);
    EXPECT_EQ(bounce.top, 541);
    EXPECT_EQ(texts(bounce), (Texts{"2,4", "-20,7", "2137,3", ",2"}));
    EXPECT_TRUE(bounce.bounced);
    EXPECT_FALSE(bounce.fellOff);
}

TEST(Step, BallOnTheGroundSettlesAndBouncesEveryTick) {
    TSimState state = startUp();
    StepReadings last;
    const SceneGeometry scene = layout();
    last = run(state, scene, 6000);
    EXPECT_EQ(state.y, 27.25_ext);
    const Extended settled = (9.78_ext * 0.01_ext) / (1.0_ext + ext::sqrt(0.81_ext));
    EXPECT_NEAR(static_cast<double>(state.v), static_cast<double>(settled), 1e-15);
    EXPECT_NEAR(static_cast<double>(state.v), 0.0515, 1e-4);
    for (int i = 0; i < 3; ++i) {
        const Extended before = state.v;
        last = run(state, scene, 1);
        EXPECT_GT(before, 0.0_ext);
        EXPECT_EQ(state.v, before * -ext::sqrt(0.81_ext) + 9.78_ext * 0.01_ext); // bounced
        EXPECT_EQ(last.top, 545);
        EXPECT_EQ(texts(last).at(1), ",1");
        EXPECT_EQ(texts(last).at(2), ",0");
        EXPECT_EQ(texts(last).at(3), ",0");
    }
}

TEST(Step, NoBounceFactorLeavesExactlyOneTickOfAcceleration) {
    TSimState state = startUp();
    state.k = 0;
    run(state, layout(), 240);
    for (int i = 0; i < 5; ++i) {
        run(state, layout(), 1);
        EXPECT_EQ(state.v, 9.78_ext * 0.01_ext);
        EXPECT_EQ(state.y, 27.25_ext);
    }
}

TEST(Step, BallMovingUpOrStillNeverBounces) {
    // Lower edge at 591, far below the ground line 576, but not moving down.
    for (const Extended v : {0.0_ext, -0.0_ext, -1.0_ext, -0.0000001_ext}) {
        TSimState state = startUp();
        state.y = PTM(state, 560.0_ext);
        state.v = v;
        EXPECT_FALSE(HitsGround(state, layout()));
        run(state, layout(), 1);
        EXPECT_EQ(state.v, 9.78_ext * 0.01_ext + v) << static_cast<double>(v);
    }
}

TEST(Step, GroundContactTestsTheNearestPixelOfTheLowerEdge) {
    const struct {
        std::int32_t clientHeight; // ground line = client height - 30
        Extended top;              // ball top in pixels, scale 1 px/m
        bool hits;
    } cases[] = {
        {606, 544.5_ext, true},  // lower edge 575.5 rounds onto the even ground line 576
        {607, 545.5_ext, false}, // lower edge 576.5 rounds to 576, above the odd line 577
        {606, 544.4_ext, false}, {607, 545.6_ext, true}, {606, 545.0_ext, true},
    };
    for (const auto& c : cases) {
        SceneGeometry scene = layout();
        scene.ClientHeight = c.clientHeight;
        TSimState state = startUp();
        state.ppm = 1;
        state.y = c.top;
        state.v = 1;
        EXPECT_EQ(HitsGround(state, scene), c.hits)
            << c.clientHeight << " " << static_cast<double>(c.top);
    }
}

TEST(Step, OnlyTheRightEndOfTheGroundCounts) {
    const struct {
        std::int32_t left;
        bool hits;
    } cases[] = {{694, true}, {695, false}, {-5000, true}, {-176, true}};
    for (const auto& c : cases) {
        SceneGeometry scene = layout();
        scene.BallLeft = c.left;
        TSimState state = startUp();
        state.y = 27.25_ext; // resting on the near floor
        state.v = 10;
        EXPECT_EQ(HitsGround(state, scene), c.hits) << c.left;
        const StepReadings last = run(state, scene, 1);
        if (c.hits) {
            EXPECT_LT(state.v, 0.0_ext) << c.left;
            EXPECT_EQ(last.top, 543) << c.left; // bounced up
        } else {
            EXPECT_GT(state.v, 0.0_ext) << c.left;
            EXPECT_EQ(last.top, 547) << c.left; // falls through the ground line
        }
    }
}

TEST(Step, FallOffInTick256PutsTheBallBackAndSaysSo) {
    TSimState state = startUp();
    SceneGeometry scene = layout();
    scene.BallLeft = 695;
    const StepReadings before = run(state, scene, 255);
    EXPECT_FALSE(before.fellOff);
    EXPECT_LE(before.top, 640);

    const StepReadings readings = run(state, scene, 1); // tick 256
    EXPECT_TRUE(readings.fellOff);
    // The readouts are those of the ball that fell; the picture is back at the top.
    EXPECT_EQ(readings.top, 72);
    EXPECT_EQ(texts(readings), (Texts{"2,6", "25,0", "3134,2", "-4,9"}));
    EXPECT_EQ(state.v, 0.0_ext);
    EXPECT_EQ(state.y, 3.6_ext);
    EXPECT_NEAR(static_cast<double>(state.t), 2.56, 1e-12);
}

TEST(Step, BallDraggedBelowTheFloorIsLiftedWithoutBounce) {
    TSimState state = startUp();
    StepReadings last;
    state.y = PTM(state, 570.0_ext); // dragged: v stays 0
    last = run(state, layout(), 1);
    EXPECT_EQ(state.y, 27.25_ext);
    EXPECT_EQ(state.v, 9.78_ext * 0.01_ext);
    EXPECT_EQ(last.top, 545);
}

TEST(Step, LowClientAreaPutsTheBallBackOnTheNearFloor) {
    SceneGeometry scene = layout();
    scene.ClientHeight = 120; // below 72 + 30 + 31: near floor 59
    scene.OuterHeight = 154;
    scene.BallLeft = 695;
    TSimState state = startUp();
    StepReadings readings;
    for (int i = 0; i < 1000 && !readings.fellOff; ++i) {
        readings = SimStep(state, scene);
    }
    ASSERT_TRUE(readings.fellOff);
    EXPECT_EQ(readings.top, 59);
    EXPECT_EQ(state.y, PTM(state, 72.0_ext));
}

TEST(Step, ScaleChangeKeepsMetres) {
    TSimState state = startUp();
    StepReadings last;
    last = run(state, layout(), 100);
    const TSimState before = state;
    state.ppm = 10;
    EXPECT_EQ(state.y, before.y);
    EXPECT_EQ(state.v, before.v);
    EXPECT_EQ(state.t, before.t);
    last = run(state, layout(), 1);
    EXPECT_EQ(last.top, Round(state.y * 10.0_ext));
    EXPECT_EQ(last.top, Round(MTP(state, state.y)));
}

TEST(Step, BallTopsOutsideTheWindowRangeSaturate) {
    const std::int32_t maxTop = 2147483647;
    const struct {
        Extended y;               // m, at 10^6 px/m
        std::int32_t outerHeight; // far floor = outer height + 31
        std::int32_t top;         // the ball's top the step leaves
        bool fellOff;
    } cases[] = {
        // Far above the window: no fall-off, the top sticks at the lowest int32.
        {-1e6_ext, 640, -maxTop - 1, false},
        // The far floor lies past the int32 range: the fall-off still sees the true 64-bit
        // top, not the saturated one, and puts the ball back.
        {1e6_ext, maxTop, 72, true},
    };
    for (const auto& c : cases) {
        TSimState state = startUp();
        state.ppm = 1000000;
        state.y = c.y;
        SceneGeometry scene = layout();
        scene.BallLeft = 695;
        scene.OuterHeight = c.outerHeight;
        const StepReadings readings = run(state, scene, 1);
        EXPECT_EQ(readings.fellOff, c.fellOff) << static_cast<double>(c.y);
        EXPECT_EQ(readings.top, c.top) << static_cast<double>(c.y);
    }
}

TEST(Step, ReadoutsOfTheScene) {
    TSimState state = startUp();
    state.v = 2;
    EXPECT_EQ(KineticEnergy(state), 20.0_ext);
    state.y = 27.25_ext;
    EXPECT_EQ(HeightAboveGround(state, 606, 31), 0.0_ext);
    state.y = 0;
    // (606 - 15.5) - (15.5 + 30) = 545 px = 27.25 m
    EXPECT_EQ(HeightAboveGround(state, 606, 31), 27.25_ext);
}

} // namespace
