// The ten celestial bodies of the program: the body list of the window, the accelerations of
// the simulation and the background pictures, in one table. The window's list and the table
// tool both read it, so a body is added or renamed here and nowhere else.
#pragma once

#include "Extended.h"

#include <array>
#include <cstddef>
#include <string_view>

struct TBody {
    std::string_view Name;       // the list text, UTF-8, exactly as the window shows it
    Extended Gravity;            // m/s^2, the 80-bit value nearest the decimal written here
    std::string_view Background; // picture file looked for beside the executable
};

// In the order of the window's body list; the index is the list index. A background file
// name follows from the list text: "/" becomes "-", " (hypotetiskt)" is left out, ".bmp" is
// added (the window's loadBackground applies the same rules to any name it is given).
inline constexpr std::array<TBody, 10> Bodies = {{
    {"Merkurius", 3.701_ext, "Merkurius.bmp"},
    {"Venus", 8.87_ext, "Venus.bmp"},
    {"Tellus", 9.78_ext, "Tellus.bmp"},
    {"Tellus/Månen", 1.622_ext, "Tellus-Månen.bmp"},
    {"Mars", 3.69_ext, "Mars.bmp"},
    {"Jupiter (hypotetiskt)", 23.12_ext, "Jupiter.bmp"},
    {"Saturnus (hypotetiskt)", 8.96_ext, "Saturnus.bmp"},
    {"Uranus (hypotetiskt)", 8.69_ext, "Uranus.bmp"},
    {"Neptunus (hypotetiskt)", 11.0_ext, "Neptunus.bmp"},
    {"Pluto", 0.58_ext, "Pluto.bmp"},
}};

namespace detail {
constexpr std::array<Extended, Bodies.size()> gravities() {
    std::array<Extended, Bodies.size()> out{};
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        out[i] = Bodies[i].Gravity;
    }
    return out;
}
} // namespace detail

// Accelerations of the ten bodies in m/s^2, indexed like the body list of the window.
inline constexpr std::array<Extended, Bodies.size()> BodyGravity = detail::gravities();
