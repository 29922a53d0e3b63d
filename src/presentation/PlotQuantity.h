// The quantities the diagram draws of each recorded tick.
#pragma once

#include "Recording.h"

#include <cstddef>

namespace presentation {

enum class Quantity : std::size_t {
    Height,          // m
    Velocity,        // m/s
    KineticEnergy,   // J
    PotentialEnergy, // J
    TotalEnergy,     // J
};
inline constexpr std::size_t QuantityCount = 5;

inline double ValueOf(const lesson::PlotValues& values, Quantity quantity) {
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

} // namespace presentation
