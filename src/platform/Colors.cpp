/*
 * Flattens a fixed or palette colour through rgb(), so the result is always opaque.
 */
#include "Colors.h"

#include <QGuiApplication>

QColor Resolved(const ControlColor& color) {
    if (const auto* role = std::get_if<QPalette::ColorRole>(&color)) {
        return QColor(QGuiApplication::palette().color(*role).rgb());
    }
    return QColor(std::get<QColor>(color).rgb());
}
