// The bounce log of the current series.
#include "BounceLog.h"

#include <limits>

namespace lesson {

namespace {

// The height a ball at height h with velocity v would rise to (or has fallen from) under a:
// h + v²/(2a). For a ball at rest it is h itself.
Extended energyHeight(Extended h, Extended v, Extended a) {
    if (v == 0 || !(a > 0)) {
        return h;
    }
    return h + (v * v) / (a * 2.0_ext);
}

void updateRatio(BounceRow& row) {
    row.ratio = row.hIdeal != 0 ? row.hTop / row.hIdeal * 100.0_ext
                                : std::numeric_limits<Extended>::quiet_NaN();
}

} // namespace

void BounceLog::begin(std::int64_t firstTick, Extended h, Extended v, const Settings& settings) {
    series_.active = true;
    series_.firstTick = firstTick;
    series_.h0 = energyHeight(h, v, settings.a);
    series_.settings = settings;
    series_.rows.clear();
    waiting_ = false;
    rising_ = false;
}

void BounceLog::end() {
    series_.active = false;
    waiting_ = false;
    rising_ = false;
}

void BounceLog::clear() {
    series_.rows.clear();
    rising_ = false;
    if (series_.active) {
        series_.active = false;
        waiting_ = true;
    }
}

void BounceLog::beginWaiting(std::int64_t number, const StepReadings& readings,
                             const Settings& settings) {
    begin(number, readings.h, readings.v, settings);
}

void BounceLog::followRise(const StepReadings& readings) {
    BounceRow& last = series_.rows.back();
    if (readings.h > last.hTop) {
        last.hTop = readings.h;
    }
    if (readings.v > 0) {
        last.reachedTop = true;
        rising_ = false;
    }
}

void BounceLog::rebound(std::int64_t number, const StepReadings& readings) {
    if (!series_.active) {
        return;
    }
    if (!series_.rows.empty()) {
        updateRatio(series_.rows.back());
    }
    BounceRow row;
    row.n = static_cast<int>(series_.rows.size()) + 1;
    row.tick = number;
    row.t = readings.t;
    row.hTop = readings.h;
    // h_0·k^n, one factor k more than the row before.
    row.hIdeal =
        (series_.rows.empty() ? series_.h0 : series_.rows.back().hIdeal) * series_.settings.k;
    series_.rows.push_back(row);
    rising_ = true;
}

const BounceSeries& BounceLog::series() const {
    if (!series_.rows.empty()) {
        updateRatio(series_.rows.back()); // its height may have grown since
    }
    return series_;
}

} // namespace lesson
