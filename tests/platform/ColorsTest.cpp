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

TEST(Colors, PlainColourHasRedInTheLowestByte) {
    EXPECT_EQ(ColorToRGB(0x0000FF), 0x0000FFu);
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(RGBToColor(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(ToQColor(clWhite), QColor(255, 255, 255));
    EXPECT_EQ(ToQColor(clBlack), QColor(0, 0, 0));
}

TEST(Colors, SystemColoursFollowTheApplicationPalette) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(212, 208, 200));
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    {
        PaletteScope scope(palette);
        EXPECT_EQ(ColorToRGB(clBtnFace), RGBToColor(212, 208, 200));
        EXPECT_EQ(ColorToRGB(clBtnShadow), RGBToColor(128, 128, 128));
        EXPECT_EQ(ColorToRGB(clWindowText), RGBToColor(1, 2, 3));
        EXPECT_EQ(ToQColor(clBtnFace), QColor(212, 208, 200));

        // Resolved at each use: a new palette is seen at once.
        palette.setColor(QPalette::Button, QColor(10, 20, 30));
        QApplication::setPalette(palette);
        EXPECT_EQ(ColorToRGB(clBtnFace), RGBToColor(10, 20, 30));
    }
}

TEST(Colors, UnknownSystemIndexGivesBlack) {
    EXPECT_EQ(ColorToRGB(0x800000FE), clBlack);
    EXPECT_EQ(ToQColor(0x800000FE), QColor(0, 0, 0));
}

} // namespace
