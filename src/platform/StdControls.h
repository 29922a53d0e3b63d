// Thin stand-ins for the plain controls the window is made of: a picture, a filled shape and a
// list box that reports mouse releases. They give exactly the events the window binds.
#pragma once

#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// A picture drawn at its own size from the top-left corner. Pixels that the pixmap leaves
// transparent show what lies beneath. Mouse input reaches the whole rectangle, whatever the
// transparency of the picture.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    QPixmap picture() const { return m_picture; }
    // Takes the picture; with autoSize() the control takes the picture's size.
    void setPicture(const QPixmap& picture);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

    // Only a left press captures the mouse: after a right or middle press, moves and the
    // release outside the rectangle are not reported.
    bool leftButtonCapturesOnly() const { return m_leftOnly; }
    void setLeftButtonCapturesOnly(bool on) { m_leftOnly = on; }

    QSize sizeHint() const override;

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // A double click of the left button (the others' double clicks are only presses).
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool reported(const QMouseEvent* event) const;

    QPixmap m_picture;
    bool m_autoSize = false;
    bool m_leftOnly = false;
};

// A container for controls. Hidden, it takes the keyboard focus away from its controls, which
// Qt would otherwise leave with a hidden control that goes on receiving keys: the focus goes
// to the window, and back to the same control when the panel is shown again.
class TPanel : public QWidget {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);

    void setVisible(bool visible) override;

private:
    QPointer<QWidget> m_focusWhenHidden;
};

// A rectangle filled with one colour and outlined with a pen of another.
class TShape : public QWidget {
    Q_OBJECT

public:
    explicit TShape(QWidget* parent = nullptr);

    void setBrushColor(const QColor& color);
    void setPenColor(const QColor& color);
    void setPenWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
    int m_penWidth = 1;
};

// A single-selection list box whose mouse release is an event of its own, reported after the
// list has handled it. Once an entry is selected, one always is: nothing deselects it, a click
// beside the entries leaves the selection alone, and only the left button moves it. With the
// focus, the list marks its current entry with a dotted frame.
class TListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TListBox(QWidget* parent = nullptr);

    // Every row gets this height in pixels.
    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }

    // The selected row, -1 while none is (the row the list applies, as QListWidget's
    // selectedItems() gives it).
    int selectedRow() const;

signals:
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // Return, Enter or Space: the keyboard's way to apply the selected entry, as a mouse
    // release over the list is the mouse's. The arrow keys only move the selection.
    void entryApplied();

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_itemHeight = 16;
};
