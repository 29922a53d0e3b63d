// Colours as the controls store them: a plain RGB value (red in the lowest byte, top byte 0)
// or a reference to a system colour, resolved from the application's palette at each use.
#pragma once

#include <QColor>
#include <cstdint>

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
// System colour references: top byte 0x80, low byte the system colour's index.
inline constexpr TColor clWindow = 0x80000005;
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clHighlight = 0x8000000D;
inline constexpr TColor clHighlightText = 0x8000000E;
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clBtnShadow = 0x80000010;
inline constexpr TColor clGrayText = 0x80000011;
inline constexpr TColor clBtnText = 0x80000012;
inline constexpr TColor clBtnHighlight = 0x80000014;
inline constexpr TColor cl3DDkShadow = 0x80000015;
inline constexpr TColor cl3DLight = 0x80000016;
inline constexpr TColor clInfoText = 0x80000017;
inline constexpr TColor clInfoBk = 0x80000018;

// A plain colour from its three bytes.
constexpr TColor RGBToColor(int red, int green, int blue) {
    return static_cast<TColor>(red & 0xFF) | (static_cast<TColor>(green & 0xFF) << 8) |
           (static_cast<TColor>(blue & 0xFF) << 16);
}
constexpr int GetRValue(TColor color) {
    return static_cast<int>(color & 0xFF);
}
constexpr int GetGValue(TColor color) {
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int GetBValue(TColor color) {
    return static_cast<int>((color >> 16) & 0xFF);
}
constexpr bool IsSystemColor(TColor color) {
    return (color & 0xFF000000u) == 0x80000000u;
}

// Plain RGB of a colour, system references resolved with the current application palette
// (an index the palette has no counterpart for gives black). Any other value is returned as
// it is.
TColor ColorToRGB(TColor color);
// The colour's red, green and blue as a QColor (the top byte is ignored).
QColor ToQColor(TColor color);
