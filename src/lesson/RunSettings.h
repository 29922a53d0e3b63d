// The settings a recorded tick ran with: body, acceleration, bounce factor, mass and scale.
#pragma once

#include "Simulation.h"

#include <cstdint>
#include <string>

namespace lesson {

// The settings a tick ran with.
struct Settings {
    int body = -1;        // 1, index in the body list (-1 before start-up)
    std::string bodyName; // the body's name as the list shows it, e.g. "Tellus/Månen"
    Extended a = 0;       // m/s^2, acceleration of the body
    Extended k = 0;       // 1, share of kinetic energy kept at a bounce (0.81 for 81 %)
    Extended m = 0;       // kg, mass of the ball
    std::int32_t ppm = 0; // px/m, scale
};

} // namespace lesson
