// How the panel looks, read back from its pixels.
#include "MainWindowTestSupport.h"

#include "CaptionGroup.h"
#include "GradientControls.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The three caption strips across the tops of the panel's groups, as they are on screen.
struct Strip {
    QString caption;
    QImage shown;
};
std::vector<Strip> stripsOf(const MainWindow& f) {
    std::vector<Strip> strips;
    for (const TCaptionGroup* group :
         {f.panel->bodyGroup, f.panel->motionGroup, f.panel->ballGroup}) {
        TGradientControl* strip = group->captionPanel()->gradient();
        strips.push_back(
            {group->CaptionText(), strip->grab().toImage().convertToFormat(QImage::Format_RGB32)});
    }
    return strips;
}

// The button shadow and the button face of the palette, in the 8 bits a channel has on screen:
// the strip's two ends.
QColor buttonShadow() {
    return QColor(QApplication::palette().color(QPalette::Dark).rgb());
}
QColor buttonFace() {
    return QColor(QApplication::palette().color(QPalette::Button).rgb());
}

// How much of a pixel black ink covers, against the bare strip of that row: 0 for none, 1 for
// black. Column 4, inside the frame and left of every caption, is the bare strip.
double coverage(const QImage& strip, int x, int y) {
    const int bare = qGray(strip.pixel(4, y));
    return bare > 0 ? std::max(0, bare - qGray(strip.pixel(x, y))) / double(bare) : 0;
}

// The area of ink, in pixels, of a text written in black on white in Tahoma 8 points.
double inkOfPlainText(const QString& text, bool bold, const QPaintDevice& like) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setBold(bold);
    const QFontMetrics metrics(font, &like);
    QImage image(metrics.horizontalAdvance(text) + 8, metrics.height() + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(4, 4 + metrics.ascent()), text);
    }
    double ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += (255 - qGray(image.pixel(x, y))) / 255.0;
        }
    }
    return ink;
}

} // namespace

// Each strip is 23 pixels high and as wide as its group, framed in the button shadow, and shades
// down from the button shadow towards the button face, one step a row.
TEST_F(MainWindowTest, CaptionStripsShadeFromTheButtonShadowTowardsTheFace) {
    MainWindow& f = start();
    holdTimer(f);
    const QColor shadow = buttonShadow();
    const QColor face = buttonFace();
    ASSERT_LT(shadow.value(), face.value());
    for (const Strip& s : stripsOf(f)) {
        const QImage& image = s.shown;
        const std::string name = s.caption.toStdString();
        ASSERT_EQ(image.size(), QSize(225, 23)) << name;
        // The frame: every outermost pixel, the first one that differs named.
        int wrong = 0;
        QPoint first;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool edge =
                    x == 0 || y == 0 || x == image.width() - 1 || y == image.height() - 1;
                if (edge && image.pixelColor(x, y) != shadow && wrong++ == 0) {
                    first = QPoint(x, y);
                }
            }
        }
        EXPECT_EQ(wrong, 0) << name << ": the frame is not the button shadow, first at "
                            << first.x() << "," << first.y();
        // Inside the frame, left of the caption and right of it, each row is one colour, a
        // little nearer the face than the row above; no row is the face itself, nor darker
        // than the shadow.
        const int step = (face.green() - shadow.green() + 22) / 23; // rounded up
        int above = shadow.green();
        for (int y = 1; y < 22; ++y) {
            const QColor row = image.pixelColor(4, y);
            EXPECT_EQ(image.pixelColor(220, y), row) << name << " row " << y;
            EXPECT_TRUE(row.red() == row.green() && row.green() == row.blue())
                << name << " row " << y << " is grey like both ends";
            EXPECT_GT(row.green(), above) << name << " row " << y;
            EXPECT_LE(row.green() - above, step) << name << " row " << y;
            EXPECT_LT(row.green(), face.green()) << name << " row " << y;
            above = row.green();
        }
        EXPECT_GE(above, face.green() - 2 * step) << name << ": the last row is near the face";
    }
}

// The captions are written in black (on the light strip black stands out, white would not)
// from 10 pixels in, in the middle of the strip's height, in Tahoma 8 points bold: as much ink
// as the bold weight of that text leaves, clearly more than the regular weight's. (A bold face
// that only spaces the regular strokes wider, as one Tahoma-compatible face does, would not do.)
TEST_F(MainWindowTest, CaptionsAreWrittenInBoldBlackTenPixelsIn) {
    MainWindow& f = start();
    holdTimer(f);
    for (const Strip& s : stripsOf(f)) {
        const QImage& image = s.shown;
        const std::string name = s.caption.toStdString();
        int left = image.width(), top = image.height(), bottom = -1, darkest = 255;
        double ink = 0;
        for (int y = 1; y < image.height() - 1; ++y) {
            for (int x = 1; x < image.width() - 1; ++x) {
                const double c = coverage(image, x, y);
                ink += c;
                if (c > 0.25) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
            }
        }
        ASSERT_GE(bottom, 0) << name << ": no ink on the strip";
        EXPECT_GE(left, 10) << name;
        EXPECT_LE(left, 11) << name << ": the first letter starts 10 pixels in";
        // Capitals and descenders together, centred on row 11 within two rows.
        EXPECT_LE(std::abs(top + bottom - 22), 4)
            << name << ": ink from row " << top << " to " << bottom;
        EXPECT_LE(darkest, 40) << name << ": the letters are black";

        const double bold = inkOfPlainText(s.caption, true, image);
        const double regular = inkOfPlainText(s.caption, false, image);
        ASSERT_GE(bold, regular * 1.15) << "the bold face leaves no more ink than the regular";
        EXPECT_GE(ink, bold * 0.85)
            << name << ": " << ink << " against " << bold << " bold, " << regular << " regular";
        EXPECT_LE(ink, bold * 1.15)
            << name << ": " << ink << " against " << bold << " bold, " << regular << " regular";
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
