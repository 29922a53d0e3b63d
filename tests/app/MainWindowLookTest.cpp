// How the panel looks, read back from its pixels.
#include "MainWindowTestSupport.h"

#include "CaptionGroup.h"
#include "GradientControls.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The strip's gradient and frame with `caption` written as the caption strip writes it, in
// Tahoma 8 points of the given weight.
QImage drawnStrip(const TGradientControl& strip, const QString& caption, bool bold) {
    QImage image(strip.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    TGradientControl plain;
    plain.setColor1(strip.Color1());
    plain.setColor2(strip.Color2());
    plain.setBorderColor(strip.BorderColor());
    plain.setBorderWidth(strip.BorderWidth());
    plain.setGradientDirection(strip.GradientDirection());
    plain.paintStrip(painter, image.width(), image.height());
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setBold(bold);
    painter.setFont(font);
    const QFontMetrics metrics(font, &image);
    painter.setPen(ToQColor(strip.FontColor()));
    painter.drawText(QPoint(10, image.height() / 2 - metrics.height() / 2 + metrics.ascent()),
                     caption);
    return image;
}

// How much ink the caption leaves: the pixels clearly darker than the bare strip beneath them.
int inkOf(const QImage& written, const QImage& bare) {
    int inked = 0;
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            inked += qGray(written.pixel(x, y)) + 60 < qGray(bare.pixel(x, y)) ? 1 : 0;
        }
    }
    return inked;
}

} // namespace

// The captions' strokes are those of a bold face, wider than the regular weight's: the same
// text leaves clearly more ink. (A bold face that only spaces the regular strokes wider, as
// one Tahoma-compatible face does, would not do.)
TEST_F(MainWindowTest, CaptionStrokesAreBold) {
    MainWindow& f = start();
    holdTimer(f);
    for (const TCaptionGroup* group :
         {f.panel->bodyGroup, f.panel->motionGroup, f.panel->ballGroup}) {
        TGradientControl* strip = group->captionPanel()->gradient();
        const QImage shown = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage bare = drawnStrip(*strip, QString(), false);
        const int bold = inkOf(shown, bare);
        const int regular = inkOf(drawnStrip(*strip, group->CaptionText(), false), bare);
        EXPECT_GE(bold * 10, regular * 13)
            << group->CaptionText().toStdString() << ": " << bold << " inked pixels against "
            << regular << " in the regular weight";
    }
}

// The three caption strips write their captions in Tahoma 8 points bold: on screen each is the
// same as its text drawn so, and not as it would be in the regular weight.
TEST_F(MainWindowTest, CaptionStripsAreWrittenInBoldTahoma) {
    MainWindow& f = start();
    holdTimer(f);
    for (const TCaptionGroup* group :
         {f.panel->bodyGroup, f.panel->motionGroup, f.panel->ballGroup}) {
        TGradientControl* strip = group->captionPanel()->gradient();
        const QImage shown = strip->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage bold = drawnStrip(*strip, group->CaptionText(), true);
        const QImage regular = drawnStrip(*strip, group->CaptionText(), false);
        ASSERT_NE(bold, regular) << "the two weights look the same";
        EXPECT_EQ(shown, bold) << group->CaptionText().toStdString();
    }
}

// The readouts are painted in their group's colour: no box of another shade around the
// numbers. Inside each readout, left of its right-aligned text, the pixels are those of the
// group's face just beside it.
TEST_F(MainWindowTest, ReadoutsArePaintedInTheGroupsColour) {
    MainWindow& f = start();
    holdTimer(f);
    const QImage group =
        f.panel->motionGroup->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QLabel* readout :
         {f.panel->timeReadout, f.panel->velocityReadout, f.panel->energyReadout,
          f.panel->accelerationReadout, f.panel->heightReadout}) {
        const QRect r = readout->geometry();
        ASSERT_LT(readout->fontMetrics().horizontalAdvance(readout->text()), r.width() - 4);
        // Between the caption label, which ends at 105, and the readout, which starts at 112.
        const QColor face = group.pixelColor(108, r.center().y());
        for (const QPoint inside : {QPoint(r.left(), r.top()), QPoint(r.left() + 2, r.center().y()),
                                    QPoint(r.left(), r.bottom())}) {
            EXPECT_EQ(group.pixelColor(inside), face)
                << readout->objectName().toStdString() << " at " << inside.x() << "," << inside.y();
        }
    }
}

namespace {

// WCAG's relative luminance of a colour.
double luminance(QRgb rgb) {
    const auto channel = [](int c) {
        const double s = c / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

} // namespace

// The credit line's white letters stand on the ground's light tiles: they must stand out from
// what is behind them as any text must (4.5:1). What is behind each letter pixel is read from the
// same box drawn without its text.
TEST_F(MainWindowTest, TheCreditLineStandsOutFromTheGroundBehindIt) {
    MainWindow& f = start();
    const QRect box = f.creditLine->geometry();
    const QString text = f.creditLine->text();
    const QImage written = f.grab(box).toImage().convertToFormat(QImage::Format_RGB32);
    f.creditLine->setText(QString());
    const QImage bare = f.grab(box).toImage().convertToFormat(QImage::Format_RGB32);
    f.creditLine->setText(text);
    int letters = 0;
    double worst = 21;
    for (int y = 0; y < written.height(); ++y) {
        for (int x = 0; x < written.width(); ++x) {
            const double behind = luminance(bare.pixel(x, y));
            if (luminance(written.pixel(x, y)) - behind > 0.3) {
                ++letters;
                worst = std::min(worst, 1.05 / (behind + 0.05)); // white on what is behind
            }
        }
    }
    EXPECT_GT(letters, 100) << "the line's letters are drawn in white";
    EXPECT_GE(worst, 4.5);
}
