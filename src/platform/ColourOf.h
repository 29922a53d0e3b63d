// The window's way into the colours both front ends share (Colours.h).
#pragma once

#include "Colours.h"

#include <QColor>

inline QColor qColour(const presentation::Rgba& colour) {
    return QColor(colour.r, colour.g, colour.b, colour.alpha);
}
