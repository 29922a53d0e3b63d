#include "StdControls.h"

#include "Accessibility.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <utility>

namespace {

// Gives every row of a list box the same fixed height, whatever the font, and marks the entry
// that has the focus.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(const TListBox* list, QObject* parent)
        : QStyledItemDelegate(parent), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list->itemHeight()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        if (option.state & QStyle::State_HasFocus) {
            // The style draws its focus frame in the selection's own colour, where it cannot be
            // seen: a dotted frame in the entry's text colour can.
            const QColor color = option.palette.color(
                option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
            DrawDottedFrame(*painter, option.rect, color);
        }
    }

private:
    // Every other pixel of the rectangle's outermost ring, as the classic focus frame.
    static void DrawDottedFrame(QPainter& painter, const QRect& r, const QColor& color) {
        const auto dot = [&](int x, int y) {
            if (((x + y) & 1) == 0) {
                painter.fillRect(QRect(x, y, 1, 1), color);
            }
        };
        for (int x = r.left(); x <= r.right(); ++x) {
            dot(x, r.top());
            dot(x, r.bottom());
        }
        for (int y = r.top() + 1; y < r.bottom(); ++y) {
            dot(r.left(), y);
            dot(r.right(), y);
        }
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
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

TPanel::TPanel(QWidget* parent) : QWidget(parent) {}

void TPanel::setVisible(bool visible) {
    if (!visible && !isHidden()) {
        QWidget* focused = window()->focusWidget();
        if (focused != nullptr && isAncestorOf(focused)) {
            m_focusWhenHidden = focused;
            window()->setFocus(Qt::OtherFocusReason);
        }
    }
    QWidget::setVisible(visible);
    if (visible && m_focusWhenHidden) {
        QWidget* control = std::exchange(m_focusWhenHidden, nullptr);
        // Only if nothing else has taken the focus in the meantime.
        const QWidget* now = window()->focusWidget();
        if ((now == nullptr || now == window()) && control->isVisibleTo(window()) &&
            control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
        }
    }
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
    // A reader's action on an entry chooses it as Return does, not only selects it.
    Accessibility::MakeApplyingList(this, [this](int row) {
        setCurrentRow(row);
        emit entryApplied();
    });
}

void TListBox::setItemHeight(int height) {
    if (m_itemHeight == height) {
        return;
    }
    m_itemHeight = height;
    doItemsLayout();
}

int TListBox::selectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const {
    if (!index.isValid()) {
        return QItemSelectionModel::NoUpdate;
    }
    if (event != nullptr &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseButtonRelease)) {
        const auto* mouse = static_cast<const QMouseEvent*>(event);
        if (!((mouse->button() | mouse->buttons()) & Qt::LeftButton)) {
            return QItemSelectionModel::NoUpdate;
        }
    }
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl with a click or Space would take the selection away from the selected entry.
    if (command & QItemSelectionModel::Deselect) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

void TListBox::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            event->accept();
            emit entryApplied();
            return;
        }
        break;
    default:
        break;
    }
    QListWidget::keyPressEvent(event);
}

void TListBox::focusInEvent(QFocusEvent* event) {
    QListWidget::focusInEvent(event);
    // Qt announces the list itself; a reader should also hear which entry is current, as it
    // does when the arrow keys move it. The list's own announcement comes after this handler,
    // so the entry's is sent once the event loop is back, when the list has the focus.
    if (!QAccessible::isActive()) {
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QModelIndex current = currentIndex();
            if (hasFocus() && current.isValid()) {
                QAccessibleEvent focus(this, QAccessible::Focus);
                focus.setChild(current.row());
                QAccessible::updateAccessibility(&focus);
            }
        },
        Qt::QueuedConnection);
}

void TListBox::mousePressEvent(QMouseEvent* event) {
    // Another button would make the entry under it current, and the next release would apply it.
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void TListBox::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void TListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void TListBox::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    const QPoint p = event->position().toPoint();
    emit mouseUp(event->button(), event->modifiers(), p.x(), p.y());
}
