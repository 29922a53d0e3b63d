// State, units, body table and the step of the simulation.
//
// Every expression below is written exactly in the order in which the results have to be
// rounded: one x87 extended operation per step, no fusing (-ffp-contract=off) and no
// reassociation (no -ffast-math). Integers are converted to Extended exactly before they take
// part.
#include "Simulation.h"

#include <algorithm>

Extended PTM(const TSimState& state, Extended px) {
    return px / static_cast<Extended>(state.ppm);
}

Extended MTP(const TSimState& state, Extended metres) {
    return metres * static_cast<Extended>(state.ppm);
}

std::int64_t Round(Extended x) {
    if (ext::isnan(x)) {
        return 0;
    }
    // 2^63 is exact in Extended; everything at or beyond it saturates.
    constexpr Extended two63 = 9223372036854775808.0_ext;
    if (x >= two63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (x <= -two63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    // floorl does not depend on the rounding mode, and x - floor(x) is exact (it is made of
    // the low bits of x), so the tie test below is exact too.
    const Extended below = ext::floor(x);
    const Extended fraction = x - below;
    Extended result = below;
    if (fraction > 0.5_ext) {
        result = below + 1.0_ext;
    } else if (fraction == 0.5_ext) {
        // A tie goes to the even neighbour (below is a whole number below 2^63).
        if (ext::isOddWhole(below)) {
            result = below + 1.0_ext;
        }
    }
    if (result >= two63) { // below + 1 may reach 2^63 when x is just under it
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(result);
}

std::int32_t ClampToInt32(std::int64_t px) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        px, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

Extended DtFromInterval(std::uint32_t intervalMs) {
    return static_cast<Extended>(intervalMs) * 0.001_ext;
}

namespace {

// The derived measurements are taken in 64-bit integers so that no window size, however
// odd, can overflow them.
std::int64_t GroundLine(const SceneGeometry& scene) {
    return std::int64_t{scene.ClientHeight} - GroundMargin;
}

bool OverGround(const SceneGeometry& scene) {
    const std::int64_t groundEnd = std::int64_t{scene.GroundLeft} + scene.GroundWidth;
    return groundEnd > scene.BallLeft;
}

std::int64_t NearFloor(const SceneGeometry& scene) {
    return std::int64_t{scene.ClientHeight} - GroundMargin - scene.BallHeight;
}

std::int64_t FarFloor(const SceneGeometry& scene) {
    return std::int64_t{scene.OuterHeight} + scene.BallHeight;
}

} // namespace

bool HitsGround(const TSimState& state, const SceneGeometry& scene) {
    if (!(state.v > 0.0_ext)) {
        return false;
    }
    const Extended lowerEdge = MTP(state, state.y) + static_cast<Extended>(scene.BallHeight);
    if (!(Round(lowerEdge) >= GroundLine(scene))) {
        return false;
    }
    return OverGround(scene);
}

Extended KineticEnergy(const TSimState& state) {
    return (state.v * state.v) * (state.m * 0.5_ext);
}

Extended HeightAboveGround(const TSimState& state, std::int32_t clientHeight,
                           std::int32_t ballHeight) {
    const Extended halfBall = static_cast<Extended>(ballHeight) / 2.0_ext;
    const Extended centre = MTP(state, state.y) + halfBall;
    const Extended fromBottom = static_cast<Extended>(clientHeight) - centre;
    const Extended lift = halfBall + static_cast<Extended>(GroundMargin);
    return PTM(state, fromBottom - lift);
}

StepReadings SimStep(TSimState& state, const SceneGeometry& scene) {
    StepReadings readings;
    // 1. Time.
    state.t = state.t + state.dt;

    // 2. Bounce, judged on y and v as they stand before this step moves them. The root and
    // the product are rounded once each.
    readings.bounced = HitsGround(state, scene);
    if (readings.bounced) {
        const Extended keep = ext::sqrt(state.k);
        state.v = state.v * (-keep);
    }

    // 3. Velocity (semi-implicit Euler: the new velocity moves the ball).
    state.v = state.a * state.dt + state.v;

    // 4.-5. Position, capped by the floor.
    const std::int64_t floor = OverGround(scene) ? NearFloor(scene) : FarFloor(scene);
    const Extended moved = state.v * state.dt + state.y;
    const Extended floorY = PTM(state, static_cast<Extended>(floor));
    state.y = std::min(moved, floorY);

    // 6. The ball's picture.
    const std::int64_t top = Round(MTP(state, state.y));
    readings.top = ClampToInt32(top);

    // 7. Readouts, in the panel's order.
    readings.t = state.t;
    readings.v = state.v;
    readings.E = KineticEnergy(state);
    readings.h = HeightAboveGround(state, scene.ClientHeight, scene.BallHeight);
    readings.y = state.y;

    // 8. A ball that dropped out of the window past the ground's end is put back near the
    // top. Time, left edge and readouts stay as they are.
    readings.fellOff = top > scene.OuterHeight;
    if (readings.fellOff) {
        state.v = 0.0_ext;
        state.y = PTM(state, static_cast<Extended>(RespawnTop));
        const std::int64_t backTop = std::min(Round(MTP(state, state.y)), NearFloor(scene));
        readings.top = ClampToInt32(backTop);
    }
    return readings;
}
