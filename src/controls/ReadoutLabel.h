// A label for a value that changes up to a hundred times a second, shown on the face of the
// group it sits in.
//
// A transparent label makes every new text repaint, in its rectangle, everything behind it:
// the group, the panel's shape and the panel. This one looks the same, since it paints the
// face its parent shows there beneath its text, but it is opaque, so a new text repaints the
// label alone. The face is taken from the parent again whenever the label moves or resizes and
// when the palette, style or font changes.
#pragma once

#include <QLabel>
#include <QPixmap>

class TReadoutLabel : public QLabel {
    Q_OBJECT

public:
    explicit TReadoutLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Renders the parent without its children where this label lies.
    void takeParentsFace();

    QPixmap m_face; // what the parent paints beneath the label, in device pixels
};
