// Thinning a long recording for a chart: per pixel column, only the lowest and the highest
// value of each curve are kept, in the order they occurred, so peaks and bounces stay visible
// and a whole hour draws from a few thousand points.
#pragma once

#include "Recording.h"

#include <array>
#include <cstddef>
#include <vector>

namespace lesson {

enum class Quantity : std::size_t {
    Height,          // m
    Velocity,        // m/s
    KineticEnergy,   // J
    PotentialEnergy, // J
    TotalEnergy,     // J
};
inline constexpr std::size_t QuantityCount = 5;

double ValueOf(const PlotValues& values, Quantity quantity);

struct PlotPoint {
    double t = 0;     // s
    double value = 0; // unit of the quantity
};

// One list of points per quantity, indexed by Quantity.
using Curves = std::array<std::vector<PlotPoint>, QuantityCount>;

// The ticks [first, last) of the recording as curves for a chart whose time axis runs from
// t0 to t1 (s) over the given number of pixel columns. A column holds at most two points per
// curve, its minimum and maximum; ticks outside [t0, t1] go to the first or last column. When
// the range has no more than two ticks per column, every tick is kept.
Curves Decimate(const Recording& recording, std::size_t first, std::size_t last, double t0,
                double t1, int columns);

} // namespace lesson
