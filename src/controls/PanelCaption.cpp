/*
 * Lays a gradient strip over a panel and fits it to what the panel's border and bevels leave free.
 * The setters for border and bevels store the value, refit the strip through Realign() and ask for
 * a repaint; EdgeWidth() must count exactly the one-pixel rings that paintEvent() draws. Caption,
 * colour and alignment affect only the panel's own painting, while CaptionText goes straight to
 * the strip.
 */
#include "PanelCaption.h"

#include "GradientControls.h"

#include <QPainter>

TPanelCaption::TPanelCaption(QWidget* parent) : QWidget(parent) {
    setFixedHeight(kHeight);
    resize(width(), kHeight);
    // Assigned directly because the setters call Realign(), which uses m_gradient, still null
    // here. The header starts m_bevelOuter at bvRaised, which would inset the strip by a pixel.
    m_bevelInner = bvNone;
    m_bevelOuter = bvNone;
    m_borderStyle = bsNone;
    m_color = colors::ButtonShadow;
    m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QFont captionFont(QStringLiteral("Tahoma"));
    captionFont.setPointSize(8);
    captionFont.setBold(true);
    setFont(captionFont);
    m_caption.clear();

    // Child of the panel: Qt frees it with the panel. It takes the panel's font.
    m_gradient = new TGradientControl(this);
    m_gradient->setColor1(colors::ButtonShadow);
    m_gradient->setColor2(colors::ButtonFace);
    // Sets nothing but the family, so size and weight are left to resolve from the panel's 8-point
    // bold font.
    QFont family;
    family.setFamilies({QStringLiteral("Tahoma")});
    m_gradient->setFont(family);
    // Chosen once: a later palette change reaches the gradient and the frame at their next
    // paint, but not the caption colour.
    m_gradient->setFontColor(CaptionColorFor(m_gradient->Color1(), m_gradient->Color2()));
    m_gradient->setBorderWidth(1);
    m_gradient->setBorderColor(m_gradient->Color1());
    m_gradient->setGradientDirection(gdVertical);
    // Needed here because the resize above ran before the strip existed.
    Realign();
    m_gradient->setCaption(m_captionText);
}

// Channels of 100 and 160 meet at 130 and give black; 100 and 155 meet at 255 >> 1 = 127, which
// still gives white.
QColor TPanelCaption::CaptionColorFor(const ControlColor& color1, const ControlColor& color2) {
    const QColor rgb1 = Resolved(color1);
    const QColor rgb2 = Resolved(color2);
    const int red = (rgb1.red() + rgb2.red()) >> 1;
    const int green = (rgb1.green() + rgb2.green()) >> 1;
    const int blue = (rgb1.blue() + rgb2.blue()) >> 1;
    const int brightness = (red + green + blue) / 3;
    return brightness > 127 ? colors::Black : colors::White;
}

void TPanelCaption::setCaptionText(const QString& text) {
    m_captionText = text;
    m_gradient->setCaption(m_captionText);
}

void TPanelCaption::setAlignment(Qt::Alignment value) {
    if (value == m_alignment) {
        return;
    }
    m_alignment = value;
    update();
}

void TPanelCaption::setColor(const ControlColor& value) {
    if (value == m_color) {
        return;
    }
    m_color = value;
    update();
}

// The early return for an equal value also ends the repaint cycle, since paintEvent() calls this
// setter each time.
void TPanelCaption::setBevelInner(TBevelCut value) {
    if (value == m_bevelInner) {
        return;
    }
    m_bevelInner = value;
    Realign();
    update();
}

void TPanelCaption::setBevelOuter(TBevelCut value) {
    if (value == m_bevelOuter) {
        return;
    }
    m_bevelOuter = value;
    Realign();
    update();
}

void TPanelCaption::setBorderStyle(TBorderStyle value) {
    if (value == m_borderStyle) {
        return;
    }
    m_borderStyle = value;
    Realign();
    update();
}

void TPanelCaption::setCaption(const QString& value) {
    if (value == m_caption) {
        return;
    }
    m_caption = value;
    update();
}

// With a border and both bevels the edge is 3, so a panel 200 wide leaves the strip 194 by 17.
// bvSpace counts like the other cuts.
int TPanelCaption::EdgeWidth() const {
    return (m_borderStyle == bsSingle ? 1 : 0) + (m_bevelOuter != bvNone ? 1 : 0) +
           (m_bevelInner != bvNone ? 1 : 0);
}

void TPanelCaption::Realign() {
    const int edge = EdgeWidth();
    m_gradient->setGeometry(rect().adjusted(edge, edge, -edge, -edge));
}

void TPanelCaption::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Realign();
}

namespace {

// Draws one ring on the outermost pixels of r and shrinks r by that ring, so the next call draws
// inside it. bvNone or an empty r leaves r untouched; bvSpace draws all four sides in the face
// colour.
void DrawBevel(QPainter& painter, QRect& r, TPanelCaption::TBevelCut cut,
               const ControlColor& face) {
    if (cut == TPanelCaption::bvNone || r.width() <= 0 || r.height() <= 0) {
        return;
    }
    QColor topLeft = Resolved(face);
    QColor bottomRight = topLeft;
    if (cut == TPanelCaption::bvRaised) {
        topLeft = Resolved(colors::ButtonHighlight);
        bottomRight = Resolved(colors::ButtonShadow);
    } else if (cut == TPanelCaption::bvLowered) {
        topLeft = Resolved(colors::ButtonShadow);
        bottomRight = Resolved(colors::ButtonHighlight);
    }
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    // Drawn after the top and left edges, so the shared corners at bottom left and top right take
    // this colour.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    r.adjust(1, 1, -1, -1);
}

} // namespace

// The inner block ends the painter before the setters move the strip and request another paint.
// That next paint finds all three values already none, so nothing further is scheduled.
void TPanelCaption::paintEvent(QPaintEvent* /*event*/) {
    {
        QPainter painter(this);
        QRect r = rect();
        if (m_borderStyle == bsSingle && r.width() > 0 && r.height() > 0) {
            const QColor frame = Resolved(colors::WindowText);
            painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), frame);
            painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), frame);
            painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), frame);
            painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), frame);
            r.adjust(1, 1, -1, -1);
        }
        DrawBevel(painter, r, m_bevelOuter, m_color);
        DrawBevel(painter, r, m_bevelInner, m_color);
        painter.fillRect(r, Resolved(m_color));
        if (!m_caption.isEmpty()) {
            painter.setPen(colors::White);
            painter.drawText(r, static_cast<int>(m_alignment) | Qt::TextSingleLine, m_caption);
        }
    }
    // A bevel or border given to the caption strip shows in one paint at most.
    setBevelInner(bvNone);
    setBevelOuter(bvNone);
    setBorderStyle(bsNone);
}
