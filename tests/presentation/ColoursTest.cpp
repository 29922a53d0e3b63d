// The colours both front ends show: every text readable on its ground (4.5:1), worked out here
// from the colours' light as the contrast rules for the web define it, and the form the page's
// CSS takes them in.
#include "Colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace {

using presentation::Rgba;

// One channel of a colour, laid over what is behind it by its opacity.
double over(int channel, int alpha, int behind) {
    return (channel * alpha + behind * (255 - alpha)) / 255.0;
}

double linear(double channel) {
    const double c = channel / 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The relative luminance of an opaque colour given by its three channels.
double luminance(double r, double g, double b) {
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

// The contrast of `front` laid over `ground` (opaque) against that ground.
double contrast(const Rgba& front, const Rgba& ground) {
    const double a =
        luminance(over(front.r, front.alpha, ground.r), over(front.g, front.alpha, ground.g),
                  over(front.b, front.alpha, ground.b));
    const double b = luminance(ground.r, ground.g, ground.b);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TEST(ColoursTest, EveryTextStandsOutFromItsGround) {
    struct Case {
        const char* where;
        Rgba text;
        Rgba ground;
    };
    for (const Case& c : {
             Case{"the chosen body's name", presentation::ChosenText, presentation::ChosenGround},
             Case{"the energy bars' title, names and values", presentation::EnergyBarsText,
                  presentation::EnergyBarsGround},
             Case{"the energy bars' note", presentation::EnergyBarsNote,
                  presentation::EnergyBarsGround},
         }) {
        EXPECT_GE(contrast(c.text, c.ground), 4.5) << c.where;
    }
}

TEST(ColoursTest, TheChosenGroundStandsOutFromTheWhiteAroundIt) {
    // The other bodies' rows, and on the page the ground under the focus ring and the tab's
    // edge: 3:1 as any mark that is not text needs.
    EXPECT_GE(contrast(presentation::ChosenGround, presentation::White), 3.0);
}

TEST(ColoursTest, TheVeilDarkensTheGroundUnderTheCreditLine) {
    // Even over pure white the veil gives white letters nearly 4:1; the ground's tiles are
    // darker than white, and the page's test measures the letters on its real pixels.
    const Rgba veiled{static_cast<int>(over(0, presentation::CreditVeil.alpha, 255)),
                      static_cast<int>(over(0, presentation::CreditVeil.alpha, 255)),
                      static_cast<int>(over(0, presentation::CreditVeil.alpha, 255))};
    EXPECT_GE(contrast(presentation::CreditText, veiled), 3.9);
}

TEST(ColoursTest, CssWritesEachColourWithAPointForItsOpacity) {
    struct Case {
        Rgba colour;
        const char* css;
    };
    for (const Case& c : {
             Case{{0x29, 0x77, 0xA8}, "rgb(41, 119, 168)"},
             Case{{0, 0, 0, 128}, "rgba(0, 0, 0, 0.502)"},
             Case{{255, 255, 255, 40}, "rgba(255, 255, 255, 0.157)"},
             Case{{1, 2, 3, 1}, "rgba(1, 2, 3, 0.004)"},
             Case{{1, 2, 3, 0}, "rgba(1, 2, 3, 0.000)"},
             Case{{220, 220, 220, 254}, "rgba(220, 220, 220, 0.996)"},
         }) {
        EXPECT_EQ(presentation::CssColour(c.colour), c.css);
    }
}

TEST(ColoursTest, EachPageColourHasANameOfItsOwnThatCssTakes) {
    std::set<std::string> seen;
    for (const auto& named : presentation::PageColours) {
        const std::string name(named.name);
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_FALSE(name.empty());
        for (const char c : name) {
            EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '-') << name;
        }
    }
}

} // namespace
