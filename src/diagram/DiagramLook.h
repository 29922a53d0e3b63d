// The diagram view's colours, lines and texts in Qt's terms, for the window's charts and the
// bounce log's table: they draw what src/presentation/DiagramView.h decides.
#pragma once

#include "DiagramView.h"

#include <QColor>
#include <QPen>
#include <QString>

#include <string_view>

namespace diagramlook {

inline QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor colour(presentation::Rgb rgb) {
    return QColor(rgb.r, rgb.g, rgb.b);
}

inline QColor bodyColour(int body) {
    return colour(presentation::BodyColour(body));
}

// A curve's pen: its body's colour, its quantity's dashes.
QPen curvePen(int body, presentation::Quantity quantity);

// The cursor's pen.
QPen cursorPen();

// A chart's title as its upright axis label: long titles break after their comma.
QString axisLabel(presentation::Chart chart);

} // namespace diagramlook
