// A panel 23 pixels high that a gradient strip covers entirely: a vertical gradient from the
// button shadow colour to the button face colour, a one-pixel frame in button shadow and a bold
// caption in black or white, whichever stands out better against the gradient.
#pragma once

#include "Colors.h"

#include <QWidget>

class TGradientControl;

class TPanelCaption : public QWidget {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ Alignment WRITE setAlignment)
    Q_PROPERTY(TBevelCut BevelInner READ BevelInner WRITE setBevelInner)
    Q_PROPERTY(TBevelCut BevelOuter READ BevelOuter WRITE setBevelOuter)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(QString CaptionText READ CaptionText WRITE setCaptionText)

public:
    // A panel's bevels: each one draws a 1-pixel edge inside the border and takes that pixel
    // from the area the strip covers.
    enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
    Q_ENUM(TBevelCut)
    // bsSingle draws a 1-pixel border on the outermost pixels.
    enum TBorderStyle { bsNone, bsSingle };
    Q_ENUM(TBorderStyle)

    static constexpr int kHeight = 23;

    explicit TPanelCaption(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment value);
    const ControlColor& Color() const { return m_color; }
    void setColor(const ControlColor& value);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void setBevelInner(TBevelCut value);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(TBevelCut value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle value);
    // The panel's own caption, drawn under the strip; empty after construction.
    QString Caption() const { return m_caption; }
    void setCaption(const QString& value);

    // The text shown on the strip. The setter stores without comparing and hands the text to
    // the strip, which repaints only when it differs.
    QString CaptionText() const { return m_captionText; }
    void setCaptionText(const QString& text);

    TGradientControl* gradient() const { return m_gradient; }

    // Black or white, whichever stands out better on a gradient between the two colours: the
    // mean brightness of the midpoint (each channel (a + b) >> 1, the brightness the sum of the
    // three div 3) above 127 gives black, otherwise white. Palette roles are looked up now.
    static QColor CaptionColorFor(const ControlColor& color1, const ControlColor& color2);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The strip fills what border and bevels leave of the panel.
    void Realign();
    int EdgeWidth() const;

    QString m_captionText;
    TGradientControl* m_gradient = nullptr;
    Qt::Alignment m_alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    ControlColor m_color = colors::ButtonFace;
    TBevelCut m_bevelInner = bvNone;
    TBevelCut m_bevelOuter = bvRaised;
    TBorderStyle m_borderStyle = bsNone;
    QString m_caption;
};
