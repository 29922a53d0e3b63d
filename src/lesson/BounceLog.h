// The bounce log of the current series: for each bounce of the ball in flight, its time, the
// highest point the ball reached after it (h_n), the ideal height h_0·k^n and their ratio.
// Plain C++; the recording feeds it from its ticks and events.
//
// A series runs from a letting go (start-up, a release after a drag, a resume after a
// fall-off) or a change of body, bounce factor or scale, to the next such event, a grab or a
// fall-off.
#pragma once

#include "RunSettings.h"
#include "Simulation.h"

#include <cstdint>
#include <vector>

namespace lesson {

// One row of the bounce log.
struct BounceRow {
    int n = 0;               // 1, number of the bounce in its series (1 = first)
    std::int64_t tick = 0;   // 1, the tick of the bounce
    Extended t = 0;          // s, time of the bounce (the tick's t)
    Extended hTop = 0;       // m, highest h recorded after the bounce, up to the next bounce
                             // or the end of the series (h_n)
    Extended hIdeal = 0;     // m, the ideal height h_0·k^n
    Extended ratio = 0;      // %, 100·hTop/hIdeal (NaN when hIdeal is 0)
    bool reachedTop = false; // the ball has come down again after the bounce: hTop is the
                             // highest point, not just the highest so far
};

// A series: from a letting go (or a change of body, bounce factor or scale) to the next.
struct BounceSeries {
    bool active = false;        // a series is running (false while the ball is held, after a
                                // fall-off until the resume, and before start-up)
    std::int64_t firstTick = 0; // 1, number of the first tick of the series
    Extended h0 = 0;            // m, the height the series starts from: h + v²/(2a) at its start
                                // (the height itself when the ball is let go at rest)
    Settings settings;          // body and bounce factor of the series
    std::vector<BounceRow> rows;
};
class BounceLog {
public:
    // A series begins at tick firstTick from a ball at height h (m) with velocity v (m/s)
    // under the given settings; h_0 is the height that ball rises to or fell from.
    void begin(std::int64_t firstTick, Extended h, Extended v, const Settings& settings);
    // The series ends (the ball is grabbed or fell off); its rows stay until the next begins.
    void end();
    // Drops the rows; a running series starts again from the ball at the next tick.
    void clear();

    // --- Per tick, in this order ------------------------------------------------------------
    // A series waits to start from the next tick (after a clear).
    bool waiting() const { return waiting_; }
    // Starts the waiting series from the tick numbered `number` with these readings.
    void beginWaiting(std::int64_t number, const StepReadings& readings, const Settings& settings);
    // The tick's height and velocity, while the ball of the last row still rises: its highest
    // point so far, until it turns. Cheap when there is nothing to follow.
    void follow(const StepReadings& readings) {
        if (rising_) [[unlikely]] {
            followRise(readings);
        }
    }
    // A rebound in tick `number` (see Recording): a new row when a series runs.
    void rebound(std::int64_t number, const StepReadings& readings);

    // The current series; the last row's ratio brought up to date.
    const BounceSeries& series() const;

private:
    void followRise(const StepReadings& readings);

    mutable BounceSeries series_; // the last row's ratio is brought up to date when read
    bool rising_ = false;         // the ball of the last row is still rising
    bool waiting_ = false;        // a series starts from the state of the next tick
};

} // namespace lesson
