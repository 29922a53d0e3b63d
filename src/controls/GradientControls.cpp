#include "GradientControls.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

int ChannelAt(int start, long double step, int i) {
    // nearbyintl keeps the default rounding mode: to nearest, ties to even.
    const long double value = std::nearbyintl(static_cast<long double>(i) * step + start);
    return static_cast<int>(std::clamp(value, 0.0L, 255.0L));
}

} // namespace

QColor GradientLineColor(const QColor& start, const QColor& end, int i, int n) {
    const long double dR = static_cast<long double>(end.red() - start.red()) / n;
    const long double dG = static_cast<long double>(end.green() - start.green()) / n;
    const long double dB = static_cast<long double>(end.blue() - start.blue()) / n;
    return QColor(ChannelAt(start.red(), dR, i), ChannelAt(start.green(), dG, i),
                  ChannelAt(start.blue(), dB, i));
}

TGradientControl::TGradientControl(QWidget* parent) : QWidget(parent) {}

void TGradientControl::setGradientDirection(TGradientDirection value) {
    if (value == m_direction) {
        return;
    }
    m_direction = value;
    repaint();
}

void TGradientControl::setColor1(const ControlColor& value) {
    if (value == m_color1) {
        return;
    }
    m_color1 = value;
    repaint();
}

void TGradientControl::setColor2(const ControlColor& value) {
    if (value == m_color2) {
        return;
    }
    m_color2 = value;
    repaint();
}

void TGradientControl::setBorderColor(const ControlColor& value) {
    if (value == m_borderColor) {
        return;
    }
    m_borderColor = value;
    repaint();
}

void TGradientControl::setBorderWidth(int value) {
    if (value == m_borderWidth) {
        return;
    }
    m_borderWidth = std::clamp(value, 0, 1);
    repaint();
}

void TGradientControl::setCaption(const QString& value) {
    if (value == m_caption) {
        return;
    }
    m_caption = value;
    repaint();
}

void TGradientControl::setFontColor(const ControlColor& value) {
    if (value == m_fontColor) {
        return;
    }
    m_fontColor = value;
    repaint();
}

void TGradientControl::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    paintStrip(painter, width(), height());
}

void TGradientControl::paintStrip(QPainter& painter, int width, int height) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Lines are one pixel wide and leave out their end point: column i covers rows
    // 0..height-1, row i covers columns 0..width-1. A filled 1-pixel rectangle paints exactly
    // those pixels, whatever Qt's convention for line end points. There are n + 1 lines; the
    // last one lies just outside and is clipped, so Color2 itself never shows. A strip without
    // extent (n = 0) has nothing to show and would divide by zero: it draws no lines; a
    // negative extent draws none either.
    const int n = m_direction == gdHorizontal ? width : height;
    if (n > 0) {
        const QColor start = Resolved(m_color1);
        const QColor end = Resolved(m_color2);
        painter.save();
        painter.setClipRect(QRect(0, 0, std::max(width, 0), std::max(height, 0)));
        for (int i = 0; i <= n; ++i) {
            const QColor color = GradientLineColor(start, end, i, n);
            if (m_direction == gdHorizontal) {
                painter.fillRect(QRect(i, 0, 1, height), color);
            } else {
                painter.fillRect(QRect(0, i, width, 1), color);
            }
        }
        painter.restore();
    }

    // The frame on the outermost pixels. With no area there is nothing for it or for the
    // caption to show.
    if (m_borderWidth == 1 && width > 0 && height > 0) {
        const QColor color = Resolved(m_borderColor);
        painter.fillRect(QRect(0, 0, width, 1), color);
        painter.fillRect(QRect(0, height - 1, width, 1), color);
        painter.fillRect(QRect(0, 0, 1, height), color);
        painter.fillRect(QRect(width - 1, 0, 1, height), color);
    }

    // The caption, top-left corner at x = 10 and vertically centred by halves truncated toward
    // zero, without a background box, clipped to the strip.
    if (!m_caption.isEmpty() && width > 0 && height > 0) {
        const QFont captionFont = font();
        const QFontMetrics metrics(captionFont);
        const int th = metrics.height();
        const int y = height / 2 - th / 2;
        painter.setFont(captionFont);
        painter.setPen(Resolved(m_fontColor));
        painter.setClipRect(QRect(0, 0, width, height));
        painter.drawText(QPoint(10, y + metrics.ascent()), m_caption);
    }
    painter.restore();
}
