/*
 * Paints a label over a stored picture of its parent's face, which is rendered on show, move,
 * resize and certain changes but merely copied when the text changes.
 */
#include "ReadoutLabel.h"

#include <QEvent>
#include <QImage>
#include <QPainter>

// Qt now draws nothing behind the label, so paintEvent() has to cover its whole area itself.
TReadoutLabel::TReadoutLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TReadoutLabel::takeParentsFace() {
    QWidget* parent = parentWidget();
    if (!parent || !isVisible() || size().isEmpty()) {
        return; // taken when shown
    }
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: 80 by 17 at a ratio of 1.5 gives 120 by 26, the 25.5 rounding up.
    QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // The parent's own background and paint, as on the screen, without the label or any
    // other child.
    parent->render(&image, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    m_face = QPixmap::fromImage(image);
    update();
}

void TReadoutLabel::paintEvent(QPaintEvent* event) {
    {
        // This painter must end before QLabel opens its own on the same widget.
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_face);
    }
    QLabel::paintEvent(event);
}

void TReadoutLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ParentChange:
        takeParentsFace();
        break;
    default:
        break;
    }
}

// The face depends on where the label lies in its parent, so a move alone makes the stored one
// stale.
void TReadoutLabel::moveEvent(QMoveEvent* event) {
    QLabel::moveEvent(event);
    takeParentsFace();
}

void TReadoutLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    takeParentsFace();
}

void TReadoutLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    takeParentsFace();
}
