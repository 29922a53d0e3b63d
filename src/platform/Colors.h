// The colours the controls are drawn in. A control keeps a colour either fixed (a QColor) or as
// a role of the application's palette, looked up at each use, so that a palette change is seen
// at the next paint.
#pragma once

#include <QColor>
#include <QPalette>

#include <variant>

using ControlColor = std::variant<QColor, QPalette::ColorRole>;

// The program's colours, in one table: the panel's face and its captions' strips are the
// palette's button colours, the white frame and the black or white caption text fixed.
namespace colors {
// The face of the panel and the end of the caption strip's gradient.
inline constexpr QPalette::ColorRole ButtonFace = QPalette::Button;
// The darker edge Qt's styles give raised buttons: the caption strip's frame and its start.
inline constexpr QPalette::ColorRole ButtonShadow = QPalette::Dark;
// The lighter edge of a raised button.
inline constexpr QPalette::ColorRole ButtonHighlight = QPalette::Light;
inline constexpr QPalette::ColorRole WindowText = QPalette::WindowText;
inline const QColor Black{0, 0, 0};
inline const QColor White{255, 255, 255};
} // namespace colors

// The colour as it is to be drawn now: a palette role from the current application palette,
// in the 8 bits a channel has on screen.
QColor Resolved(const ControlColor& color);
