// The colours both front ends show outside the diagram (whose colours are in DiagramView.h)
// and the energy bars' own bars (EnergyBars.h): written once here, drawn by the Qt views and,
// through CSS custom properties named below, by the page.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace presentation {

// A colour as red, green, blue and its opacity, each 0 to 255 (255: opaque).
struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int alpha = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline constexpr Rgba White{255, 255, 255};

// The credit line's veil under its white letters, over the ground's light tiles: black at
// half opacity.
inline constexpr Rgba CreditVeil{0, 0, 0, 128};
inline constexpr Rgba CreditText = White;

// The chosen body in the body list, its name in white (4.77:1); on the page also the entry of
// the scene's menu under the pointer, the chosen chart tab's edge and the focus ring.
inline constexpr Rgba ChosenGround{0x29, 0x77, 0xA8};
inline constexpr Rgba ChosenText = White;

// The energy bars' box: a dark ground, the title and the bars' names and values in white, an
// empty track of faint white under each bar and the closing note in light grey.
inline constexpr Rgba EnergyBarsGround{0x18, 0x18, 0x18};
inline constexpr Rgba EnergyBarsText = White;
inline constexpr Rgba EnergyBarsTrack{255, 255, 255, 40};
inline constexpr Rgba EnergyBarsNote{220, 220, 220};

// The colours the page takes, each as the CSS custom property --name.
struct NamedColour {
    std::string_view name;
    Rgba colour;
};
inline constexpr std::array<NamedColour, 8> PageColours{{
    {"credit-veil", CreditVeil},
    {"credit-text", CreditText},
    {"chosen-ground", ChosenGround},
    {"chosen-text", ChosenText},
    {"energy-bars-ground", EnergyBarsGround},
    {"energy-bars-text", EnergyBarsText},
    {"energy-bars-track", EnergyBarsTrack},
    {"energy-bars-note", EnergyBarsNote},
}};

// The colour as CSS writes it: "rgb(41, 119, 168)", or with an opacity below 255
// "rgba(0, 0, 0, 0.502)" (to a thousandth, written with a point whatever the locale).
std::string CssColour(const Rgba& colour);

} // namespace presentation
