// Where the main window opens: at its designed place on the screen wherever its whole frame
// fits there, else moved only as far as the screen's work area needs to show it whole.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The designed top left of the window's frame, from the screen's top left.
inline constexpr QPoint DesignedWindowPlace{192, 114};

// The top left for a frame of `frame` in the work area `available` (the screen less its panels
// and task bars), as near `designed` as the whole frame allows. A frame larger than the work
// area keeps its top left corner, and with it the title bar, in the work area.
QPoint PlaceMainWindow(const QRect& available, QPoint designed, QSize frame);
