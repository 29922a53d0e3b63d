#include "StdControls.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Gives every row of a list box the same fixed height, whatever the font.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(const TListBox* list, QObject* parent)
        : QStyledItemDelegate(parent), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list->itemHeight()};
    }

private:
    const TListBox* m_list;
};

} // namespace

TImage::TImage(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TImage::setPicture(const QPixmap& picture) {
    m_picture = picture;
    if (m_autoSize && !m_picture.isNull()) {
        resize(m_picture.deviceIndependentSize().toSize());
    }
    update();
}

void TImage::setAutoSize(bool on) {
    if (m_autoSize == on) {
        return;
    }
    m_autoSize = on;
    if (m_autoSize && !m_picture.isNull()) {
        resize(m_picture.deviceIndependentSize().toSize());
    }
}

QSize TImage::sizeHint() const {
    return m_picture.isNull() ? QWidget::sizeHint() : m_picture.deviceIndependentSize().toSize();
}

void TImage::paintEvent(QPaintEvent* event) {
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, m_picture);
}

bool TImage::reported(const QMouseEvent* event) const {
    if (!m_leftOnly) {
        return true;
    }
    // Qt grabs the mouse for every button. Only the left button is meant to: for the others a
    // move or release counts only while the pointer is over the picture.
    const bool leftHeld = (event->buttons() | event->button()) & Qt::LeftButton;
    return leftHeld || rect().contains(event->position().toPoint());
}

void TImage::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    emit mouseDown(event->button(), event->modifiers(), p.x(), p.y());
}

void TImage::mouseMoveEvent(QMouseEvent* event) {
    if (!reported(event)) {
        return;
    }
    const QPoint p = event->position().toPoint();
    emit mouseMove(event->modifiers(), p.x(), p.y());
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
    if (!reported(event)) {
        return;
    }
    const QPoint p = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), p.x(), p.y());
}

void TImage::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press too.
    mousePressEvent(event);
    emit doubleClicked();
}

TShape::TShape(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TShape::setBrushColor(const QColor& color) {
    if (m_brush == color) {
        return;
    }
    m_brush = color;
    update();
}

void TShape::setPenColor(const QColor& color) {
    if (m_pen == color) {
        return;
    }
    m_pen = color;
    update();
}

void TShape::setPenWidth(int width) {
    if (m_penWidth == width) {
        return;
    }
    m_penWidth = width;
    update();
}

void TShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), m_brush);
    // The outline lies on the outermost pixels, pen width thick.
    const int w = qMax(0, m_penWidth);
    if (w > 0) {
        const QRect r = rect();
        painter.fillRect(QRect(r.left(), r.top(), r.width(), w), m_pen);
        painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), m_pen);
        painter.fillRect(QRect(r.left(), r.top(), w, r.height()), m_pen);
        painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), m_pen);
    }
}

TListBox::TListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this, this));
}

void TListBox::setItemHeight(int height) {
    if (m_itemHeight == height) {
        return;
    }
    m_itemHeight = height;
    doItemsLayout();
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), p.x(), p.y());
}
