// Where the pictures stand in the window, as the window's layout places them.
#pragma once

#include <QColor>
#include <QImage>

namespace picture_facts {

inline constexpr int GroundLeft = -176; // window x of the ground strip's column 0
inline constexpr int GroundWidth = 871;
inline constexpr int GroundHeight = 62;
inline constexpr int EdgeLeft = 692; // window x of the edge piece's column 0
inline constexpr int EdgeWidth = 105;
inline constexpr int EdgeHeight = 39;
inline constexpr int BelowClient = 2; // both end this many rows below the client area
inline constexpr int Slope = 3;       // px per row by which the floor's ends spread

inline bool IsWhite(QRgb c) {
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}

} // namespace picture_facts
