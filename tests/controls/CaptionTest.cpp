/*
 * Checks the colour choice, construction defaults and painting of the caption strip, then the
 * group box that carries such a strip along its top. Colour tests swap the application-wide
 * palette before they build a control, because the caption colour is settled in the constructor,
 * and put the old palette back afterwards. Paint tests first wait for an exposed window, attach a
 * counter to the inner gradient, and then read the count without running the event loop, so they
 * pass only if the setter paints before it returns.
 */
#include "CaptionGroup.h"
#include "GradientControls.h"
#include "PaintCounter.h"
#include "PanelCaption.h"
#include "QtPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Button shadow and face of the classic desktop, for the duration of a test.
class ClassicPalette {
public:
    // The current palette is copied before the two roles change, so other roles keep their values
    // and instances can nest: an inner one restores whatever the outer scope had set.
    ClassicPalette() : m_saved(QApplication::palette()) {
        QPalette palette = m_saved;
        palette.setColor(QPalette::Dark, QColor(128, 128, 128));
        palette.setColor(QPalette::Button, QColor(212, 208, 200));
        QApplication::setPalette(palette);
    }
    // Restoring in the destructor also covers a test that a failed ASSERT leaves early.
    ~ClassicPalette() { QApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

TEST(PanelCaption, CaptionColourByBrightnessOfTheMidpoint) {
    const struct {
        QColor color1;
        QColor color2;
        QColor caption;
    } cases[] = {
        // Midpoint (170, 168, 164), brightness 167.
        {QColor(128, 128, 128), QColor(212, 208, 200), colors::Black},
        // Brightness exactly 127 and 128.
        {QColor(127, 127, 127), QColor(127, 127, 127), colors::White},
        {QColor(128, 128, 128), QColor(128, 128, 128), colors::Black},
        // Each channel's sum is halved with truncation: (255 + 0) >> 1 = 127.
        {QColor(255, 255, 255), QColor(0, 0, 0), colors::White},
        // The mean of the three truncates: (128 + 128 + 127) / 3 = 127.
        {QColor(128, 128, 127), QColor(128, 128, 127), colors::White},
        {QColor(128, 128, 129), QColor(128, 128, 129), colors::Black},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TPanelCaption::CaptionColorFor(c.color1, c.color2), c.caption)
            << c.color1.name().toStdString() << " " << c.color2.name().toStdString();
    }
}

// The palette object has to come before the panel. Shadow (128, 128, 128) and face (212, 208, 200)
// have a midpoint of brightness 167, which gives the black font colour expected below; under
// another palette the constructor could pick white.
TEST(PanelCaption, BuiltAsAVerticalShadowToFaceStrip) {
    ClassicPalette palette;
    TPanelCaption panel;
    EXPECT_EQ(panel.height(), 23);
    EXPECT_EQ(panel.Color(), ControlColor(colors::ButtonShadow));
    EXPECT_EQ(panel.Alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(panel.BevelInner(), TPanelCaption::bvNone);
    EXPECT_EQ(panel.BevelOuter(), TPanelCaption::bvNone);
    EXPECT_EQ(panel.BorderStyle(), TPanelCaption::bsNone);
    EXPECT_TRUE(panel.CaptionText().isEmpty());
    TGradientControl* strip = panel.gradient();
    EXPECT_EQ(strip->Color1(), ControlColor(colors::ButtonShadow));
    EXPECT_EQ(strip->Color2(), ControlColor(colors::ButtonFace));
    EXPECT_EQ(strip->BorderColor(), ControlColor(colors::ButtonShadow));
    EXPECT_EQ(strip->BorderWidth(), 1);
    EXPECT_EQ(strip->GradientDirection(), gdVertical);
    EXPECT_EQ(strip->FontColor(), ControlColor(colors::Black));
    EXPECT_TRUE(strip->font().bold());
    EXPECT_EQ(strip->font().pointSize(), 8);
    EXPECT_EQ(strip->font().family(), QStringLiteral("Tahoma"));

    // At 50 by 23 the outermost pixels are columns 0 and 49 and rows 0 and 22, the ones sampled
    // for the frame.
    panel.resize(50, 23);
    QImage image(panel.size(), QImage::Format_RGB32);
    panel.render(&image);
    // Frame in button shadow on the outermost pixels, gradient towards button face inside.
    EXPECT_EQ(image.pixelColor(0, 10), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(49, 10), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(25, 0), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(25, 22), QColor(128, 128, 128));
    // Row 21 is the last one inside the frame. The gradient counts all 23 rows, frame included, so
    // red is 128 + 84 * 21 / 23 = 204.7, rounded to 205, and not yet the 212 of the button face.
    const QColor lastInner =
        GradientLineColor(QColor(128, 128, 128), QColor(212, 208, 200), 21, 23);
    EXPECT_EQ(image.pixelColor(25, 21), lastInner);
}

// Black and (40, 40, 40) meet at brightness 20, hence white. The classic palette would give black
// if the choice were made again, so the second check fails as soon as the colour starts to follow
// palette changes.
TEST(PanelCaption, CaptionColourIsChosenOnceAtConstruction) {
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Dark, QColor(0, 0, 0));
    dark.setColor(QPalette::Button, QColor(40, 40, 40));
    QApplication::setPalette(dark);
    TPanelCaption panel;
    EXPECT_EQ(panel.gradient()->FontColor(), ControlColor(colors::White));
    {
        ClassicPalette classic;
        EXPECT_EQ(panel.gradient()->FontColor(), ControlColor(colors::White));
    }
    QApplication::setPalette(saved);
}

TEST(PanelCaption, BevelsAndBorderLastOnePaint) {
    TPanelCaption panel;
    panel.resize(40, 23);
    panel.show();
    // The bevels are set only after the window is exposed; a first paint arriving later would
    // reset them before the strip's geometry is checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.setBevelOuter(TPanelCaption::bvRaised);
    panel.setBevelInner(TPanelCaption::bvLowered);
    // With both bevels and the border on, the strip is inset by 3 pixels on each side: 40 - 6 = 34
    // wide and 23 - 6 = 17 high.
    panel.setBorderStyle(TPanelCaption::bsSingle);
    // While they are set the strip gives way to them.
    EXPECT_EQ(panel.gradient()->geometry(), QRect(3, 3, 34, 17));
    // On a visible widget repaint() paints before it returns, so the reset can be checked on the
    // next line.
    panel.repaint();
    EXPECT_EQ(panel.BevelOuter(), TPanelCaption::bvNone);
    EXPECT_EQ(panel.BevelInner(), TPanelCaption::bvNone);
    EXPECT_EQ(panel.BorderStyle(), TPanelCaption::bsNone);
    EXPECT_EQ(panel.gradient()->geometry(), QRect(0, 0, 40, 23));
}

TEST(PanelCaption, CaptionTextGoesToTheStrip) {
    TPanelCaption panel;
    panel.resize(40, 23);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    PaintCounter paints(panel.gradient());
    panel.setCaptionText("Himlakropp");
    EXPECT_EQ(panel.gradient()->Caption(), "Himlakropp");
    EXPECT_EQ(paints.count, 1);
    panel.setCaptionText("Himlakropp");
    EXPECT_EQ(paints.count, 1);
}

TEST(CaptionGroup, StripAcrossTheTopAndNoTitleOfItsOwn) {
    TCaptionGroup group;
    group.resize(225, 217);
    group.setCaptionText(QStringLiteral("Himlakropp"));
    TPanelCaption* strip = group.captionPanel();
    ASSERT_NE(strip, nullptr);
    // value(0) yields a null pointer for an empty list, so a missing child fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(group.children().value(0), strip) << "the strip is the first child";
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 225, 23));
    EXPECT_EQ(strip->CaptionText(), "Himlakropp");
    EXPECT_EQ(strip->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(strip->gradient()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(group.BevelInner(), TPanelCaption::bvRaised);
    EXPECT_EQ(group.BevelOuter(), TPanelCaption::bvLowered);
    EXPECT_TRUE(group.title().isEmpty());
}

// The title still reads "Rubrik" after the assignment and the resize, which shows that painting
// empties it and not the setter. The same paint stretches the strip from 225 to 300.
TEST(CaptionGroup, OwnTitleIsEmptiedAndStripFollowsWidthAtNextPaint) {
    TCaptionGroup group;
    group.resize(225, 105);
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    group.setTitle(QStringLiteral("Rubrik"));
    group.resize(300, 150);
    EXPECT_EQ(group.title(), "Rubrik");
    group.repaint();
    EXPECT_TRUE(group.title().isEmpty());
    EXPECT_EQ(group.captionPanel()->geometry(), QRect(0, 0, 300, 23));
}

TEST(CaptionGroup, SameCaptionTextDoesNotRepaintTheGradient) {
    TCaptionGroup group;
    group.resize(225, 105);
    group.setCaptionText(QStringLiteral("Bollens givna egenskaper"));
    group.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&group));
    // Paints still queued from showing the window are delivered here, before the counter exists,
    // so they can't be mistaken for a repaint caused by the setter.
    QApplication::processEvents();
    PaintCounter paints(group.captionPanel()->gradient());
    group.setCaptionText(QStringLiteral("Bollens givna egenskaper"));
    EXPECT_EQ(paints.count, 0);
    group.setCaptionText(QStringLiteral("Annat"));
    EXPECT_EQ(paints.count, 1);
}

TEST(CaptionGroup, ControlsAddedLaterComeFirstInFocusOrder) {
    // The window is declared first and therefore destroyed last. Each child detaches itself before
    // that; in the opposite order the parent would delete objects that live on the stack.
    QWidget window;
    TCaptionGroup group(&window);
    QLineEdit first(&group);
    QLineEdit second(&group);
    window.show();
    first.setFocus();
    EXPECT_EQ(first.nextInFocusChain(), &second);
    // Tabbing from the first field reaches the second, never the strip.
    QWidget* next = first.nextInFocusChain();
    // Widgets without focus are skipped as Tab would skip them. The chain is circular, so the walk
    // ends at the first field at the latest.
    while (next && next->focusPolicy() == Qt::NoFocus) {
        next = next->nextInFocusChain();
    }
    EXPECT_EQ(next, &second);
}

} // namespace
