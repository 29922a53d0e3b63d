// The simulation step on the window's layout: landing, bouncing, settling, fall-off.
#include "ProgramModel.h"
#include "Simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Records every call of the step, in order.
class RecordingHost final : public StepHost {
public:
    enum class Kind { Top, Text };
    struct Call {
        Kind kind;
        std::int32_t top = 0;
        Readout which = Readout::Time;
        std::string text;
    };

    std::vector<Call> calls;
    std::string separator = ",";

    void SetBallTop(std::int32_t top) override { calls.push_back({Kind::Top, top, {}, {}}); }
    void SetReadout(Readout which, const std::string& text) override {
        calls.push_back({Kind::Text, 0, which, text});
    }
    std::string_view DecimalSeparator() const override { return separator; }

    // The readout texts of the last tick, in the order lbl_t, lbl_v, lbl_E, lbl_h.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (c.kind == Kind::Text) {
                out.push_back(c.text);
            }
        }
        return out;
    }
    std::vector<std::int32_t> tops() const {
        std::vector<std::int32_t> out;
        for (const Call& c : calls) {
            if (c.kind == Kind::Top) {
                out.push_back(c.top);
            }
        }
        return out;
    }
};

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

// Runs n ticks; the host holds the calls of the last one only.
// Runs n ticks; what the last one showed.
StepReadings run(TSimState& state, const SceneGeometry& scene, RecordingHost& host, int n) {
    StepReadings readings;
    for (int i = 0; i < n; ++i) {
        host.calls.clear();
        SimStep(state, scene, host, readings);
    }
    return readings;
}

using Texts = std::vector<std::string>;

TEST(Step, FirstTickStartsTheBallAtTheTop) {
    TSimState state = startUp();
    RecordingHost host;
    run(state, layout(), host, 1);

    EXPECT_EQ(state.t, 0.01L);
    EXPECT_EQ(state.v, 9.78L * 0.01L);
    EXPECT_EQ(state.y, (9.78L * 0.01L) * 0.01L);
    ASSERT_EQ(host.calls.size(), 5U); // no timer query and no toggle without a fall-off
    EXPECT_EQ(host.calls[0].kind, RecordingHost::Kind::Top);
    EXPECT_EQ(host.calls[0].top, 0);
    const Readout order[] = {Readout::Time, Readout::Velocity, Readout::Energy, Readout::Height};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(host.calls[i + 1].kind, RecordingHost::Kind::Text);
        EXPECT_EQ(host.calls[i + 1].which, order[i]);
    }
    EXPECT_EQ(host.texts(), (Texts{",0", ",1", ",0", "27,2"}));
}

TEST(Step, TimeReadoutRoundsTheEighteenDigitValue) {
    const struct {
        int ticks;
        Extended justAbove;
        const char* text;
    } cases[] = {{5, 0.05L, ",1"}, {95, 0.95L, ",9"}};
    for (const auto& c : cases) {
        TSimState state = startUp();
        RecordingHost host;
        run(state, layout(), host, c.ticks);
        EXPECT_LT(state.t, c.justAbove) << c.ticks;
        EXPECT_EQ(host.texts().at(0), c.text) << c.ticks;
    }
    // After 95 ticks t lies about 5.5e-19 below 0.95.
    TSimState state = startUp();
    RecordingHost host;
    run(state, layout(), host, 95);
    EXPECT_NEAR(static_cast<double>(0.95L - state.t), 5.5e-19, 0.5e-19);
}

TEST(Step, LandsInTick236AndBouncesInTick237) {
    TSimState state = startUp();
    RecordingHost host;
    const SceneGeometry scene = layout();
    run(state, scene, host, 235);
    EXPECT_LT(host.tops().back(), 545);

    run(state, scene, host, 1); // tick 236
    EXPECT_EQ(state.y, 27.25L);
    EXPECT_EQ(host.tops(), (std::vector<std::int32_t>{545}));
    EXPECT_NEAR(static_cast<double>(state.v), 23.0808, 1e-9);
    EXPECT_EQ(host.texts().at(3), ",0");
    const Extended landing = state.v;

    const StepReadings bounce = run(state, scene, host, 1); // tick 237
    EXPECT_NEAR(static_cast<double>(state.v), -0.9 * 23.0808 + 0.0978, 1e-9);
    EXPECT_EQ(state.v, landing * -std::sqrt(0.81L) + 9.78L * 0.01L);
    EXPECT_EQ(host.tops(), (std::vector<std::int32_t>{541}));
    EXPECT_EQ(host.texts(), (Texts{"2,4", "-20,7", "2137,3", ",2"}));
    EXPECT_TRUE(bounce.bounced);
    EXPECT_FALSE(bounce.fellOff);
}

TEST(Step, BallOnTheGroundSettlesAndBouncesEveryTick) {
    TSimState state = startUp();
    RecordingHost host;
    const SceneGeometry scene = layout();
    run(state, scene, host, 6000);
    EXPECT_EQ(state.y, 27.25L);
    const Extended settled = (9.78L * 0.01L) / (1.0L + std::sqrt(0.81L));
    EXPECT_NEAR(static_cast<double>(state.v), static_cast<double>(settled), 1e-15);
    EXPECT_NEAR(static_cast<double>(state.v), 0.0515, 1e-4);
    for (int i = 0; i < 3; ++i) {
        const Extended before = state.v;
        run(state, scene, host, 1);
        EXPECT_GT(before, 0.0L);
        EXPECT_EQ(state.v, before * -std::sqrt(0.81L) + 9.78L * 0.01L); // bounced
        EXPECT_EQ(host.tops(), (std::vector<std::int32_t>{545}));
        EXPECT_EQ(host.texts().at(1), ",1");
        EXPECT_EQ(host.texts().at(2), ",0");
        EXPECT_EQ(host.texts().at(3), ",0");
    }
}

TEST(Step, NoBounceFactorLeavesExactlyOneTickOfAcceleration) {
    TSimState state = startUp();
    state.k = 0;
    RecordingHost host;
    run(state, layout(), host, 240);
    for (int i = 0; i < 5; ++i) {
        run(state, layout(), host, 1);
        EXPECT_EQ(state.v, 9.78L * 0.01L);
        EXPECT_EQ(state.y, 27.25L);
    }
}

TEST(Step, BallMovingUpOrStillNeverBounces) {
    // Lower edge at 591, far below the ground line 576, but not moving down.
    for (const Extended v : {0.0L, -0.0L, -1.0L, -0.0000001L}) {
        TSimState state = startUp();
        state.y = PTM(state, 560.0L);
        state.v = v;
        EXPECT_FALSE(HitsGround(state, layout()));
        RecordingHost host;
        run(state, layout(), host, 1);
        EXPECT_EQ(state.v, 9.78L * 0.01L + v) << static_cast<double>(v);
    }
}

TEST(Step, GroundContactTestsTheNearestPixelOfTheLowerEdge) {
    const struct {
        std::int32_t clientHeight; // ground line = client height - 30
        Extended top;              // ball top in pixels, scale 1 px/m
        bool hits;
    } cases[] = {
        {606, 544.5L, true},  // lower edge 575.5 rounds onto the even ground line 576
        {607, 545.5L, false}, // lower edge 576.5 rounds to 576, above the odd line 577
        {606, 544.4L, false}, {607, 545.6L, true}, {606, 545.0L, true},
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
        state.y = 27.25L; // resting on the near floor
        state.v = 10;
        EXPECT_EQ(HitsGround(state, scene), c.hits) << c.left;
        RecordingHost host;
        run(state, scene, host, 1);
        if (c.hits) {
            EXPECT_LT(state.v, 0.0L) << c.left;
            EXPECT_EQ(host.tops().back(), 543) << c.left; // bounced up
        } else {
            EXPECT_GT(state.v, 0.0L) << c.left;
            EXPECT_EQ(host.tops().back(), 547) << c.left; // falls through the ground line
        }
    }
}

TEST(Step, FallOffInTick256PutsTheBallBackAndSaysSo) {
    TSimState state = startUp();
    SceneGeometry scene = layout();
    scene.BallLeft = 695;
    RecordingHost host;
    EXPECT_FALSE(run(state, scene, host, 255).fellOff);
    EXPECT_LE(host.tops().back(), 640);

    const StepReadings readings = run(state, scene, host, 1); // tick 256
    EXPECT_TRUE(readings.fellOff);
    using K = RecordingHost::Kind;
    std::vector<K> kinds;
    for (const auto& c : host.calls) {
        kinds.push_back(c.kind);
    }
    // The readouts are those of the ball that fell; then the picture goes back to the top.
    EXPECT_EQ(kinds, (std::vector<K>{K::Top, K::Text, K::Text, K::Text, K::Text, K::Top}));
    EXPECT_EQ(host.tops(), (std::vector<std::int32_t>{643, 72}));
    EXPECT_EQ(readings.top, 72);
    EXPECT_EQ(host.texts(), (Texts{"2,6", "25,0", "3134,2", "-4,9"}));
    EXPECT_EQ(state.v, 0.0L);
    EXPECT_EQ(state.y, 3.6L);
    EXPECT_NEAR(static_cast<double>(state.t), 2.56, 1e-12);
}

TEST(Step, BallDraggedBelowTheFloorIsLiftedWithoutBounce) {
    TSimState state = startUp();
    state.y = PTM(state, 570.0L); // dragged: v stays 0
    RecordingHost host;
    run(state, layout(), host, 1);
    EXPECT_EQ(state.y, 27.25L);
    EXPECT_EQ(state.v, 9.78L * 0.01L);
    EXPECT_EQ(host.tops(), (std::vector<std::int32_t>{545}));
}

TEST(Step, LowClientAreaPutsTheBallBackOnTheNearFloor) {
    SceneGeometry scene = layout();
    scene.ClientHeight = 120; // below 72 + 30 + 31: near floor 59
    scene.OuterHeight = 154;
    scene.BallLeft = 695;
    TSimState state = startUp();
    RecordingHost host;
    StepReadings readings;
    for (int i = 0; i < 1000 && !readings.fellOff; ++i) {
        host.calls.clear();
        SimStep(state, scene, host, readings);
    }
    ASSERT_TRUE(readings.fellOff);
    EXPECT_EQ(host.tops().back(), 59);
    EXPECT_EQ(state.y, PTM(state, 72.0L));
}

TEST(Step, ScaleChangeKeepsMetres) {
    TSimState state = startUp();
    RecordingHost host;
    run(state, layout(), host, 100);
    const TSimState before = state;
    state.ppm = 10;
    EXPECT_EQ(state.y, before.y);
    EXPECT_EQ(state.v, before.v);
    EXPECT_EQ(state.t, before.t);
    run(state, layout(), host, 1);
    EXPECT_EQ(host.tops().back(), Round(state.y * 10.0L));
    EXPECT_EQ(host.tops().back(), Round(MTP(state, state.y)));
}

TEST(Step, BallTopsOutsideTheWindowRangeSaturate) {
    const std::int32_t maxTop = 2147483647;
    const struct {
        Extended y;                     // m, at 10^6 px/m
        std::int32_t outerHeight;       // far floor = outer height + 31
        std::vector<std::int32_t> tops; // ball tops set, in order
        bool fellOff;
    } cases[] = {
        // Far above the window: no fall-off, the top sticks at the lowest int32.
        {-1e6L, 640, {-maxTop - 1}, false},
        // The far floor lies past the int32 range; the top set saturates, the fall-off
        // still sees the true 64-bit top and puts the ball back.
        {1e6L, maxTop, {maxTop, 72}, true},
    };
    for (const auto& c : cases) {
        TSimState state = startUp();
        state.ppm = 1000000;
        state.y = c.y;
        SceneGeometry scene = layout();
        scene.BallLeft = 695;
        scene.OuterHeight = c.outerHeight;
        RecordingHost host;
        EXPECT_EQ(run(state, scene, host, 1).fellOff, c.fellOff) << static_cast<double>(c.y);
        EXPECT_EQ(host.tops(), c.tops) << static_cast<double>(c.y);
    }
}

TEST(Step, ReadoutsOfTheScene) {
    TSimState state = startUp();
    state.v = 2;
    EXPECT_EQ(KineticEnergy(state), 20.0L);
    state.y = 27.25L;
    EXPECT_EQ(HeightAboveGround(state, 606, 31), 0.0L);
    state.y = 0;
    // (606 - 15.5) - (15.5 + 30) = 545 px = 27.25 m
    EXPECT_EQ(HeightAboveGround(state, 606, 31), 27.25L);
}

} // namespace
