// One-line entry field for a whole number between Min and Max.
#pragma once

#include <QLineEdit>

class TIntegerEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int Min READ Min WRITE setMin)
    Q_PROPERTY(int Max READ Max WRITE setMax)

public:
    explicit TIntegerEdit(QWidget* parent = nullptr);

    int Min() const { return m_min; }
    void setMin(int value) { m_min = value; }
    int Max() const { return m_max; }
    void setMax(int value) { m_max = value; }

    // True while the most recent key-down in any integer field was a successful arrow step.
    static bool Stepped();

signals:
    // A non-empty text after clamping and rewriting; read text() afresh in the handler.
    void changed();
    // Every key, after any arrow step; Qt key code and modifiers.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

    // ... implementation details are the control's own.
private:
    int m_min = 0;
    int m_max = 0;
};
