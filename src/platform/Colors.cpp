#include "Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// The system colour indices the program uses, and the palette entries that stand for them.
// The button shadow is QPalette::Dark: the darker edge Qt's styles give raised buttons, which
// is what the 3-D shadow colour is for; the button face is QPalette::Button.
bool PaletteColorFor(unsigned index, QColor& out) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5: // window (the background of entry fields)
        out = palette.color(QPalette::Base);
        return true;
    case 8: // window text
        out = palette.color(QPalette::WindowText);
        return true;
    case 13: // highlight
        out = palette.color(QPalette::Highlight);
        return true;
    case 14: // highlight text
        out = palette.color(QPalette::HighlightedText);
        return true;
    case 15: // button face
        out = palette.color(QPalette::Button);
        return true;
    case 16: // button shadow
        out = palette.color(QPalette::Dark);
        return true;
    case 17: // grey (disabled) text
        out = palette.color(QPalette::Disabled, QPalette::WindowText);
        return true;
    case 18: // button text
        out = palette.color(QPalette::ButtonText);
        return true;
    case 20: // button highlight
        out = palette.color(QPalette::Light);
        return true;
    case 21: // 3-D dark shadow
        out = palette.color(QPalette::Shadow);
        return true;
    case 22: // 3-D light
        out = palette.color(QPalette::Midlight);
        return true;
    case 23: // tooltip text
        out = palette.color(QPalette::ToolTipText);
        return true;
    case 24: // tooltip background
        out = palette.color(QPalette::ToolTipBase);
        return true;
    default:
        return false;
    }
}

} // namespace

TColor ColorToRGB(TColor color) {
    if (!IsSystemColor(color)) {
        return color;
    }
    QColor resolved;
    if (!PaletteColorFor(color & 0xFFu, resolved)) {
        return clBlack;
    }
    return RGBToColor(resolved.red(), resolved.green(), resolved.blue());
}

QColor ToQColor(TColor color) {
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
