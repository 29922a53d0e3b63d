/*
 * Writes a colour as CSS text with whole-number arithmetic alone, so no locale's decimal comma can
 * enter.
 */
#include "Colours.h"

namespace presentation {

std::string CssColour(const Rgba& colour) {
    const std::string rgb = std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " +
                            std::to_string(colour.b);
    if (colour.alpha >= 255) {
        return "rgb(" + rgb + ")";
    }
    const int alpha = colour.alpha < 0 ? 0 : colour.alpha;
    // Adding 127 rounds to the nearest: 128 gives 502, and 254 gives 996, so three digits suffice.
    const int thousandths = (alpha * 1000 + 127) / 255;
    std::string fraction = std::to_string(thousandths);
    // An alpha of 10 gives 39, which must become 039, as 0.39 would be ten times as opaque.
    fraction.insert(0, 3 - fraction.size(), '0');
    return "rgba(" + rgb + ", 0." + fraction + ")";
}

} // namespace presentation
