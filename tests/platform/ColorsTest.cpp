#include "Colors.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>

namespace {

// Sets a palette for the duration of a test and puts the old one back.
class PaletteScope {
public:
    explicit PaletteScope(const QPalette& palette) : m_saved(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~PaletteScope() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

TEST(Colors, AFixedColourIsDrawnAsItIs) {
    EXPECT_EQ(Resolved(QColor(255, 0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(Resolved(QColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(Resolved(colors::White), QColor(255, 255, 255));
    EXPECT_EQ(Resolved(colors::Black), QColor(0, 0, 0));
}

TEST(Colors, PaletteRolesFollowTheApplicationPalette) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(212, 208, 200));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Light, QColor(250, 251, 252));
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    {
        PaletteScope scope(palette);
        EXPECT_EQ(Resolved(colors::ButtonFace), QColor(212, 208, 200));
        EXPECT_EQ(Resolved(colors::ButtonShadow), QColor(128, 128, 128));
        EXPECT_EQ(Resolved(colors::ButtonHighlight), QColor(250, 251, 252));
        EXPECT_EQ(Resolved(colors::WindowText), QColor(1, 2, 3));

        // Looked up at each use: a new palette is seen at once.
        palette.setColor(QPalette::Button, QColor(10, 20, 30));
        QApplication::setPalette(palette);
        EXPECT_EQ(Resolved(colors::ButtonFace), QColor(10, 20, 30));
    }
}

// A palette may hold more than 8 bits a channel (Qt's own palettes do): what is drawn has the
// 8 bits the screen shows, the same whichever way the colour was given.
TEST(Colors, APaletteColourIsTakenInEightBitsAChannel) {
    QPalette palette;
    QColor fine;
    fine.setRgba64(QRgba64::fromRgba64(0x9FF4, 0x9FF4, 0x9FF4, 0xFFFF));
    palette.setColor(QPalette::Dark, fine);
    PaletteScope scope(palette);
    EXPECT_EQ(Resolved(colors::ButtonShadow), QColor(0x9F, 0x9F, 0x9F));
    EXPECT_EQ(Resolved(fine), QColor(0x9F, 0x9F, 0x9F));
}

} // namespace
