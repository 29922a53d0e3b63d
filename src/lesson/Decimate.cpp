// Min/max thinning of the recording for the chart.
#include "Decimate.h"

#include <algorithm>
#include <cmath>

namespace lesson {

// The cases have no default, so a value outside the enumeration ends at the final return and gives
// 0.
double ValueOf(const PlotValues& values, Quantity quantity) {
    switch (quantity) {
    case Quantity::Height:
        return values.h;
    case Quantity::Velocity:
        return values.v;
    case Quantity::KineticEnergy:
        return values.eKin;
    case Quantity::PotentialEnergy:
        return values.ePot;
    case Quantity::TotalEnergy:
        return values.eTotal;
    }
    return 0;
}

namespace {

// The lowest and the highest point of one curve in one column.
struct Extremes {
    PlotPoint low;
    PlotPoint high;
    std::size_t lowAt = 0; // order of occurrence, so the two are written in time order
    std::size_t highAt = 0;
    bool any = false;

    // The first point of a column becomes both low and high. The strict comparisons then keep the
    // earliest of equal values, so a flat column ends with lowAt == highAt.
    void add(double t, double value, std::size_t at) {
        if (!any || value < low.value) {
            low = {t, value};
            lowAt = at;
        }
        if (!any || value > high.value) {
            high = {t, value};
            highAt = at;
        }
        any = true;
    }

    // Writes one point when both extremes are the same tick, otherwise two in time order. Clearing
    // `any` is enough of a reset, since the next add overwrites both points.
    void flush(std::vector<PlotPoint>& out) {
        if (!any) {
            return;
        }
        if (lowAt == highAt) {
            out.push_back(low);
        } else if (lowAt < highAt) {
            out.push_back(low);
            out.push_back(high);
        } else {
            out.push_back(high);
            out.push_back(low);
        }
        any = false;
    }
};

} // namespace

Curves Decimate(const Recording& recording, std::size_t first, std::size_t last, double t0,
                double t1, int columns) {
    Curves curves;
    last = std::min(last, recording.size());
    if (first >= last) {
        return curves;
    }
    const std::size_t count = last - first;
    // At least one column, so that columnCount - 1 below cannot wrap around.
    const std::size_t columnCount = static_cast<std::size_t>(std::max(columns, 1));

    // The negated comparison also catches a NaN bound; an empty or reversed time axis would give
    // no usable scale, so its ticks are copied unthinned.
    if (count <= 2 * columnCount || !(t1 > t0)) {
        for (std::vector<PlotPoint>& curve : curves) {
            curve.reserve(count);
        }
        for (std::size_t i = first; i < last; ++i) {
            const PlotValues values = recording.plotValues(i);
            for (std::size_t q = 0; q < QuantityCount; ++q) {
                curves[q].push_back({values.t, ValueOf(values, static_cast<Quantity>(q))});
            }
        }
        return curves;
    }

    for (std::vector<PlotPoint>& curve : curves) {
        curve.reserve(2 * columnCount);
    }
    std::array<Extremes, QuantityCount> extremes;
    const double scale = static_cast<double>(columnCount) / (t1 - t0);
    std::size_t column = 0;
    bool started = false;
    for (std::size_t i = first; i < last; ++i) {
        const PlotValues values = recording.plotValues(i);
        // With t0 = 0, t1 = 10 and 100 columns the scale is 10: t = 3.27 gives column 32, and t =
        // 10 gives 100, which is held to 99. Negative positions are sorted out before the cast,
        // which is undefined for them.
        const double position = std::floor((values.t - t0) * scale);
        const std::size_t here =
            position <= 0 ? 0 : std::min(static_cast<std::size_t>(position), columnCount - 1);
        // A column is written as soon as a tick lands in another one, which relies on ticks in
        // time order; going back to an earlier column would write it a second time.
        if (started && here != column) {
            for (std::size_t q = 0; q < QuantityCount; ++q) {
                extremes[q].flush(curves[q]);
            }
        }
        column = here;
        started = true;
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            extremes[q].add(values.t, ValueOf(values, static_cast<Quantity>(q)), i);
        }
    }
    // No later tick follows to push out the last column, so it is written here.
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        extremes[q].flush(curves[q]);
    }
    return curves;
}

} // namespace lesson
