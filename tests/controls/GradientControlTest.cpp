/*
 * Checks the gradient strip by its pixels and by its number of paints. Pixel tests set up a strip
 * that is never shown, draw it into an image and compare single pixels with colours worked out by
 * hand or by the line colour function. Paint-count tests need an exposed window instead, since a
 * hidden widget ignores repaint(). Line i of n gets Color1 + (Color2 - Color1) * i / n per
 * channel, with n the full width or height, and the frame and the caption go on top of those
 * lines.
 */
#include "GradientControls.h"
#include "PaintCounter.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Draws the widget in its present state, with no window needed. The odd fill colour marks pixels
// the widget leaves untouched, and a format without alpha lets colours be compared exactly.
QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    widget.render(&image);
    return image;
}

QColor Pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// The interpolated value itself is rounded, not the step added to Color1: halfway from 0 to 1 is
// 0.5 and gives 0, halfway from 1 to 2 is 1.5 and gives 2. Rounding half up would turn the first
// into 1, truncation would turn the second into 1.
TEST(GradientLineColor, TiesGoToEven) {
    const QColor zero = QColor(0, 0, 0);
    const QColor one = QColor(1, 1, 1);
    const QColor two = QColor(2, 2, 2);
    EXPECT_EQ(GradientLineColor(zero, one, 0, 2), zero);
    EXPECT_EQ(GradientLineColor(zero, one, 1, 2), zero);
    EXPECT_EQ(GradientLineColor(zero, one, 2, 2), one);
    EXPECT_EQ(GradientLineColor(one, two, 0, 2), one);
    EXPECT_EQ(GradientLineColor(one, two, 1, 2), two);
    EXPECT_EQ(GradientLineColor(one, two, 2, 2), two);
    // Channels run independently, downwards too.
    EXPECT_EQ(GradientLineColor(QColor(255, 0, 10), QColor(0, 255, 10), 1, 2),
              QColor(128, 128, 10));
}

// The direction is left at its default, horizontal, so the width of 2 is the line count. Column 1
// lies halfway: red 0.5 becomes 0 and green 1.5 becomes 2.
TEST(GradientControl, TiesToEvenOnScreen) {
    TGradientControl strip;
    strip.resize(2, 3);
    strip.setColor1(QColor(0, 1, 0));
    strip.setColor2(QColor(1, 2, 0));
    const QImage image = Render(strip);
    EXPECT_EQ(Pixel(image, 0, 0), QColor(0, 1, 0));
    EXPECT_EQ(Pixel(image, 1, 2), QColor(0, 2, 0));
}

TEST(GradientControl, HorizontalStripOfHundredColumns) {
    TGradientControl strip;
    strip.resize(100, 4);
    strip.setColor1(QColor(0, 200, 7));
    strip.setColor2(QColor(200, 0, 7));
    const QImage image = Render(strip);
    // Both ends and the middle are sampled, over the full height. The expected colour comes from
    // the same function the tests above pin down; the literal after the loop checks it
    // independently, with 200 * 99 / 100 = 198.
    for (int x : {0, 1, 50, 98, 99}) {
        const QColor expected =
            GradientLineColor(Resolved(strip.Color1()), Resolved(strip.Color2()), x, 100);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(Pixel(image, x, y), expected) << x << "," << y;
        }
    }
    // Column 99 has line 99's colour, Color2 itself never shows.
    EXPECT_EQ(Pixel(image, 99, 0), QColor(198, 2, 7));
}

// Ten rows over a range of 100 give steps of 10, so the last row is 90. The first and last columns
// are both read to show that each line spans the whole width.
TEST(GradientControl, VerticalStripRunsTopToBottom) {
    TGradientControl strip;
    strip.resize(5, 10);
    strip.setGradientDirection(gdVertical);
    strip.setColor1(QColor(0, 0, 0));
    strip.setColor2(QColor(100, 100, 100));
    const QImage image = Render(strip);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(Pixel(image, 0, y), QColor(10 * y, 10 * y, 10 * y));
        EXPECT_EQ(Pixel(image, 4, y), QColor(10 * y, 10 * y, 10 * y));
    }
}

TEST(GradientControl, EqualColoursPaintOneColour) {
    TGradientControl strip;
    strip.resize(37, 5);
    strip.setColor1(QColor(9, 8, 7));
    strip.setColor2(QColor(9, 8, 7));
    const QImage image = Render(strip);
    for (int x = 0; x < 37; ++x) {
        ASSERT_EQ(Pixel(image, x, 4), QColor(9, 8, 7));
    }
}

// The strip is white all over, so the frame is the only red. Pixels (1, 1) and (18, 8) are the
// inner corners, and their white proves the frame is one pixel thick.
TEST(GradientControl, FrameOnTheOutermostPixels) {
    TGradientControl strip;
    strip.resize(20, 10);
    strip.setColor1(colors::White);
    strip.setColor2(colors::White);
    strip.setBorderColor(QColor(255, 0, 0));
    strip.setBorderWidth(1);
    const QImage image = Render(strip);
    const QColor red(255, 0, 0);
    for (int x = 0; x < 20; ++x) {
        EXPECT_EQ(Pixel(image, x, 0), red);
        EXPECT_EQ(Pixel(image, x, 9), red);
    }
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(Pixel(image, 0, y), red);
        EXPECT_EQ(Pixel(image, 19, y), red);
    }
    EXPECT_EQ(Pixel(image, 1, 1), QColor(255, 255, 255));
    EXPECT_EQ(Pixel(image, 18, 8), QColor(255, 255, 255));
}

// The strip is given its roles before either palette is set and isn't touched again. A colour
// resolved in the setter or kept from the first paint would fail one of the two checks.
TEST(GradientControl, PaletteRolesLookedUpAtEachPaint) {
    const QPalette saved = QApplication::palette();
    TGradientControl strip;
    strip.resize(4, 4);
    strip.setColor1(colors::ButtonFace);
    strip.setColor2(colors::ButtonFace);
    QPalette palette = saved;
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    QApplication::setPalette(palette);
    EXPECT_EQ(Pixel(Render(strip), 1, 1), QColor(10, 20, 30));
    palette.setColor(QPalette::Button, QColor(40, 50, 60));
    QApplication::setPalette(palette);
    EXPECT_EQ(Pixel(Render(strip), 1, 1), QColor(40, 50, 60));
    QApplication::setPalette(saved);
}

// The extent along the gradient is also the divisor of the interpolation, so 0 must be caught
// before a line colour is computed. Width and height go straight to paintStrip, which allows
// negative values to be tried.
TEST(GradientControl, NoExtentPaintsWithoutFailing) {
    const struct {
        TGradientDirection direction;
        int width;
        int height;
    } cases[] = {{gdHorizontal, 0, 10},
                 {gdVertical, 10, 0},
                 {gdHorizontal, -5, 10},
                 {gdVertical, 10, -5},
                 {gdHorizontal, -3, -3}};
    for (const auto& c : cases) {
        TGradientControl strip;
        strip.setGradientDirection(c.direction);
        strip.setColor1(colors::White);
        strip.setColor2(colors::White);
        strip.setBorderWidth(1);
        strip.setCaption("Text");
        QImage image(12, 12, QImage::Format_RGB32);
        image.fill(QColor(1, 2, 3));
        {
            // The painter lives in its own block so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            strip.paintStrip(painter, c.width, c.height);
        }
        // No area: no line, frame or caption reaches a pixel.
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                ASSERT_EQ(Pixel(image, x, y), QColor(1, 2, 3))
                    << c.width << "x" << c.height << " at " << x << "," << y;
            }
        }
    }
    // A real widget without width.
    TGradientControl strip;
    // There is nothing to compare here; the test passes if showing and repainting return normally.
    strip.resize(0, 23);
    strip.setCaption("Text");
    strip.show();
    strip.repaint();
}

// The raw argument is compared with the stored width and only then clamped to 0..1. An
// out-of-range value therefore repaints each time: the second 5 leaves the width at 1 but still
// counts as a change.
TEST(GradientControl, BorderWidthIsComparedThenClamped) {
    TGradientControl strip;
    strip.resize(10, 10);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    PaintCounter paints(&strip);
    strip.setBorderWidth(5);
    EXPECT_EQ(strip.BorderWidth(), 1);
    EXPECT_EQ(paints.count, 1);
    strip.setBorderWidth(1);
    EXPECT_EQ(paints.count, 1) << "unchanged";
    strip.setBorderWidth(5);
    EXPECT_EQ(strip.BorderWidth(), 1);
    EXPECT_EQ(paints.count, 2) << "5 differs from 1 before the clamping";
    strip.setBorderWidth(-3);
    EXPECT_EQ(strip.BorderWidth(), 0);
    EXPECT_EQ(paints.count, 3);
}

TEST(GradientControl, SettersRepaintAtOnceOnlyWhenChanged) {
    TGradientControl strip;
    strip.resize(10, 10);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    PaintCounter paints(&strip);
    // These five values equal the defaults of a new strip, a null string counting as the empty
    // caption, so changing a default breaks the zero count below.
    strip.setColor1(colors::Black);
    strip.setColor2(colors::Black);
    strip.setBorderColor(colors::Black);
    strip.setGradientDirection(gdHorizontal);
    strip.setCaption(QString());
    EXPECT_EQ(paints.count, 0);
    strip.setColor1(colors::White);
    strip.setColor2(colors::White);
    strip.setBorderColor(colors::White);
    strip.setGradientDirection(gdVertical);
    strip.setCaption("a");
    // Five changes give five paints. Had the setters only scheduled an update, the count would
    // still be 0 here, as no events have been processed.
    EXPECT_EQ(paints.count, 5);
    strip.setCaption("a");
    EXPECT_EQ(paints.count, 5);
    strip.setCaption("A");
    EXPECT_EQ(paints.count, 6) << "texts compare exactly";
}

TEST(GradientControl, CaptionPositionAndClipping) {
    TGradientControl strip;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(10);
    strip.setFont(font);
    const int th = QFontMetrics(font).height();
    strip.resize(40, 23);
    strip.setColor1(colors::White);
    strip.setColor2(colors::White);
    strip.setFontColor(colors::Black);
    strip.setCaption(QStringLiteral("MMMMMMMMMMMM"));
    const QImage image = Render(strip);
    // Both halves are truncated separately. A text height of 13 gives 11 - 6 = 5, the row the next
    // test uses.
    const int top = 23 / 2 - th / 2;
    int firstRow = -1;
    int lastRow = -1;
    // The start value lies beyond any column of the 40-pixel strip, so the first inked pixel
    // replaces it.
    int firstColumn = 1000;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Anything not pure white counts as ink, including the grey edges of smoothed glyphs.
            if (Pixel(image, x, y) != QColor(255, 255, 255)) {
                if (firstRow < 0) {
                    firstRow = y;
                }
                lastRow = y;
                firstColumn = std::min(firstColumn, x);
            }
        }
    }
    ASSERT_GE(firstRow, 0) << "caption not drawn";
    EXPECT_GE(firstRow, top);
    EXPECT_LT(lastRow, top + th);
    // The text starts at x = 10; the two spare pixels allow for the blank margin a font may leave
    // before its first glyph.
    EXPECT_GE(firstColumn, 10);
    EXPECT_LE(firstColumn, 12);
    // Wider than the strip: ink reaches the last column and stops there.
    EXPECT_TRUE([&] {
        for (int y = 0; y < 23; ++y) {
            if (Pixel(image, 39, y) != QColor(255, 255, 255)) {
                return true;
            }
        }
        return false;
    }());
}

TEST(GradientControl, CaptionAtYFiveInTwentyThreePixels) {
    // A font whose text height is 13 pixels, as Tahoma 8 pt at 96 dpi.
    QFont font(QStringLiteral("DejaVu Sans"));
    int pixelSize = 6;
    // Text height doesn't follow from the pixel size alone, so sizes 6 to 19 are tried until one
    // measures 13. The font keeps the last size tried.
    for (; pixelSize < 20; ++pixelSize) {
        font.setPixelSize(pixelSize);
        if (QFontMetrics(font).height() == 13) {
            break;
        }
    }
    // The loop also ends when no size matched, so the height is measured again before the fixed
    // rows below are relied on.
    if (QFontMetrics(font).height() != 13) {
        GTEST_SKIP() << "no font size with a 13-pixel text height here";
    }
    TGradientControl strip;
    strip.setFont(font);
    strip.resize(60, 23);
    strip.setColor1(colors::White);
    strip.setColor2(colors::White);
    strip.setFontColor(colors::Black);
    // A full-height glyph box: '|' in most fonts runs from above the cap height to below the
    // baseline, within [y, y + 13).
    strip.setCaption(QStringLiteral("|"));
    const QImage image = Render(strip);
    int firstRow = -1;
    int lastRow = -1;
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 60; ++x) {
            if (Pixel(image, x, y) != QColor(255, 255, 255)) {
                firstRow = firstRow < 0 ? y : firstRow;
                lastRow = y;
            }
        }
    }
    ASSERT_GE(firstRow, 0);
    EXPECT_GE(firstRow, 5);
    EXPECT_LE(lastRow, 5 + 12);
    // The same text drawn directly at (10, 5) gives the same pixels.
    QImage reference(60, 23, QImage::Format_RGB32);
    reference.fill(Qt::white);
    {
        QPainter painter(&reference);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(10, 5, 50, 13), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("|"));
    }
    EXPECT_EQ(image, reference);
}

// The caption is left unset, and so is the border width, whose default draws no frame. A single
// pixel that isn't white would mean that one of the two was painted.
TEST(GradientControl, EmptyCaptionWritesNothing) {
    TGradientControl strip;
    strip.resize(30, 23);
    strip.setColor1(colors::White);
    strip.setColor2(colors::White);
    const QImage image = Render(strip);
    for (int y = 0; y < 23; ++y) {
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(Pixel(image, x, y), QColor(255, 255, 255));
        }
    }
}

} // namespace
