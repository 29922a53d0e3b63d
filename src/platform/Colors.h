// Colours as the controls store them: a plain RGB value (red in the lowest byte, top byte 0)
// or a reference to a system colour, resolved from the application's palette at each use.
#pragma once

#include <QColor>
#include <cstdint>

using TColor = std::uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
// System colour references: top byte 0x80, low byte the system colour's index.
inline constexpr TColor clWindowText = 0x80000008;
inline constexpr TColor clBtnFace = 0x8000000F;
inline constexpr TColor clBtnShadow = 0x80000010;

// Plain RGB of a colour, system references resolved with the current application palette.
TColor ColorToRGB(TColor color);
QColor ToQColor(TColor color);
