// Thin stand-ins for the plain controls the window is made of: a picture, a filled shape and a
// list box that reports mouse releases. They give exactly the events the window binds.
#pragma once

#include <QListWidget>
#include <QPixmap>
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

// A list box whose mouse release is an event of its own, reported after the list has handled it.
class TListBox : public QListWidget {
    Q_OBJECT

public:
    explicit TListBox(QWidget* parent = nullptr);

    // Every row gets this height in pixels.
    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }

signals:
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_itemHeight = 16;
};
