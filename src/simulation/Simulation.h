// The simulation core: state, units, body table and the step. Plain C++, no Qt.
//
// All arithmetic runs in the x87 80-bit extended type (Extended.h), one rounding per operation,
// so that the results agree bit for bit with the worked cases of the tests.
#pragma once

#include "Bodies.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Tyngdlek needs the 80-bit extended type (64-bit significand)");

// The simulation state: one for each run (the window keeps one, the table tool one of its own).
// Positions and velocities point downward.
struct TSimState {
    Extended y = 0;       // m, top edge of the ball below the top of the client area
    Extended t = 0;       // s, simulated time
    Extended a = 0;       // m/s^2, acceleration of the chosen body
    Extended v = 0;       // m/s, velocity of the ball
    Extended m = 0;       // kg, mass of the ball
    Extended k = 0;       // 1, share of kinetic energy kept at a bounce (0..1)
    Extended dt = 0;      // s, time step of one tick
    std::int32_t ppm = 0; // px/m, scale
};

inline constexpr std::int32_t GroundMargin = 30; // px, ground line above the client bottom
inline constexpr std::int32_t RespawnTop = 72;   // px, where a ball that fell out comes back

// Pixels to metres and back, with the scale of the given state (one rounding each).
Extended PTM(const TSimState& state, Extended px);
Extended MTP(const TSimState& state, Extended metres);

// Nearest integer, ties to even, saturated to the 64-bit range (NaN gives 0).
std::int64_t Round(Extended x);

// Brings a 64-bit pixel value into the 32-bit range of window coordinates, saturating.
std::int32_t ClampToInt32(std::int64_t px);

// dt from the timer's interval: milliseconds x 0.001 in extended precision.
Extended DtFromInterval(std::uint32_t intervalMs);

// The window measurements that the step reads, in client pixels.
struct SceneGeometry {
    std::int32_t ClientHeight = 0; // height of the client area
    std::int32_t OuterHeight = 0;  // height of the whole window, frame and title bar included
    std::int32_t BallTop = 0;      // top edge of the ball's picture
    std::int32_t BallLeft = 0;     // left edge of the ball's picture
    std::int32_t BallHeight = 0;   // height of the ball's picture
    std::int32_t GroundLeft = 0;   // left edge of the ground strip
    std::int32_t GroundWidth = 0;  // width of the ground strip
};

// The four readout quantities of one tick, in the panel's order.
struct ReadoutValues {
    Extended Time = 0;     // s
    Extended Velocity = 0; // m/s
    Extended Energy = 0;   // J
    Extended Height = 0;   // m
};

// Ground contact: moving down, lower edge on or below the ground line, over the ground.
bool HitsGround(const TSimState& state, const SceneGeometry& scene);

// What one step showed, for whoever records the run: the exact values behind the four readout
// texts, the ball's final top and what happened at the ground. The readouts are worked out
// before a fall-off puts the ball back, so in that one tick v, E and h belong to the ball that
// fell, while the state the step leaves has v = 0 and the ball near the top.
struct StepReadings {
    Extended t = 0;       // s, the value behind the time readout
    Extended v = 0;       // m/s, the value behind the velocity readout (positive downward)
    Extended E = 0;       // J, the value behind the energy readout (kinetic energy)
    Extended h = 0;       // m, the value behind the height readout (lower edge above ground)
    Extended y = 0;       // m, the ball's top edge h is worked out from (before a fall-off
                          // puts the ball back)
    std::int32_t top = 0; // px, the ball's top as the step left it (after a fall-off: put back)
    bool bounced = false; // the ball hit the ground at the start of this step and bounced
    bool fellOff = false; // the ball fell out of the window and was put back near the top; the
                          // owner of the step pauses once it has taken the tick
};

// One tick: time, bounce, velocity, position with floor, ball top, readouts, fall-off. A ball
// that falls out is put back and the step says so (readings.fellOff): pausing is its owner's.
// The derived measurements (ground line, ground end, near and far floor) are taken in 64-bit
// integers, so no window size can overflow them, and the fall-off test compares the 64-bit
// rounded top, before it is brought into the 32-bit range of window coordinates.
StepReadings SimStep(TSimState& state, const SceneGeometry& scene);

// Readout quantities as the panel shows them.
Extended KineticEnergy(const TSimState& state);
Extended HeightAboveGround(const TSimState& state, std::int32_t clientHeight,
                           std::int32_t ballHeight);

// The panel's "#.0" readout text, with the given decimal separator (UTF-8, usually one
// character). Independent of the C library's locale: the digits are worked out exactly from
// the bits of x. Magnitudes of 10^18 and more are written the same way, as their 18
// significant digits followed by zeros (no exponent); infinities are written "inf" or
// "-inf" and not-a-number "nan".
std::string FormatReadout(Extended x, std::string_view decimalSeparator);
