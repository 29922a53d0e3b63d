// A strip filled with a linear gradient between two colours, with an optional one-pixel frame
// and a one-line caption near its left edge.
#pragma once

#include "Colors.h"

#include <QString>
#include <QWidget>
#include <cstdint>

enum TGradientDirection : std::uint8_t { gdHorizontal, gdVertical };

class TGradientControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(
        TGradientDirection GradientDirection READ GradientDirection WRITE setGradientDirection)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth)

public:
    explicit TGradientControl(QWidget* parent = nullptr);

    // Every setter does nothing when the value is unchanged and otherwise repaints at once.
    TGradientDirection GradientDirection() const { return m_direction; }
    void setGradientDirection(TGradientDirection value);
    // The colours are fixed or palette roles; a role is looked up at each paint.
    const ControlColor& Color1() const { return m_color1; }
    void setColor1(const ControlColor& value);
    const ControlColor& Color2() const { return m_color2; }
    void setColor2(const ControlColor& value);
    const ControlColor& BorderColor() const { return m_borderColor; }
    void setBorderColor(const ControlColor& value);
    // 1 draws the frame, 0 none. The stored value is compared before it is clamped into 0..1,
    // so assigning 5 while the width is 1 stores 1 again and still repaints.
    int BorderWidth() const { return m_borderWidth; }
    void setBorderWidth(int value);
    // The strip's own text, written in the widget's font.
    QString Caption() const { return m_caption; }
    void setCaption(const QString& value);
    // Colour of the caption (the widget's font carries no colour in Qt).
    const ControlColor& FontColor() const { return m_fontColor; }
    void setFontColor(const ControlColor& value);

    // Draws the strip as it would be for a rectangle of width x height at the painter's origin.
    // The extents may be zero or negative. Palette roles are looked up now.
    void paintStrip(QPainter& painter, int width, int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGradientDirection m_direction = gdHorizontal;
    ControlColor m_color1 = colors::Black;
    ControlColor m_color2 = colors::Black;
    ControlColor m_borderColor = colors::Black;
    int m_borderWidth = 0;
    QString m_caption;
    ControlColor m_fontColor = colors::Black;
};

// The colour of line i of n between two colours: each channel i * (end - start) / n + start in
// 80-bit long double, rounded to nearest with ties to even. n must be positive.
QColor GradientLineColor(const QColor& start, const QColor& end, int i, int n);
