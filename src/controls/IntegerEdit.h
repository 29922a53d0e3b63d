// One-line entry field for a whole number between minimum() and maximum(), following the rules of
// presentation/IntegerField.h, which the browser page follows too.
//
// Typed characters are filtered (presentation::IsFieldCharacter: digits, Backspace and '.'
// only), and every effective change of the text, typed, pasted or assigned, is settled once
// before it returns (textChanged() runs settleText()): a non-empty text is settled
// (presentation::SettledFieldText: clamped to maximum() and rewritten in plain decimal form, a text
// that is no integer becoming the decimal form of minimum()), then changed() is emitted. An empty
// text is left alone and reported to nobody.
// Up and Down step the value by one as presentation::StepField says: the field is given the
// value one higher (lower), which is settled and reported, then the text is read again, after
// every receiver of changed() has answered, and Down below minimum() is given minimum(), Up above
// maximum() is given maximum(). So Down at minimum() first reports the value below it, for an owner
// to refuse.
#pragma once

#include <QLineEdit>
#include <exception>

class TIntegerEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(int maximum READ maximum WRITE setMaximum)
    // Redeclared so that assignments through the property system take this class's setText.
    Q_PROPERTY(QString text READ text WRITE setText USER true)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)

public:
    explicit TIntegerEdit(QWidget* parent = nullptr);

    // The bounds are plain values: assigning them does not re-examine the current text, and
    // nothing requires minimum() <= maximum().
    int minimum() const { return m_min; }
    void setMinimum(int value) { m_min = value; }
    int maximum() const { return m_max; }
    void setMaximum(int value) { m_max = value; }

    // The longest text that typing, pasting or dropping may make (32767 by default). Unlike
    // QLineEdit's own limit it never cuts an assigned text: the settling and the arrow steps must
    // be able to write the full decimal form of minimum() and maximum() whatever the limit.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    // Said to a screen reader when the field refuses a typed key (a character it does not
    // take, one more than the length allows, a number above maximum()) and when an edit of the
    // user's empties it, e.g. "Studsfaktorn måste vara mellan 0 och 100 %.". The field shows
    // the same as without it. Empty: nothing is said.
    QString boundMessage() const { return m_boundMessage; }
    void setBoundMessage(const QString& message) { m_boundMessage = message; }

    // True while the most recent key-down in any integer field was a successful arrow step.
    static bool Stepped();

    // Whether the key reaches the edit's own handling: false for the keys whose character the
    // filter swallows (Ctrl+V, Ctrl+A and the other control characters).
    static bool KeyReachesEdit(QKeyCombination key);

public slots:
    // Does nothing for an equal text (compared exactly). Otherwise the text is replaced (never
    // cut to maxLength()) and settleText() has run, with any nested runs, before this
    // returns. A failure raised by a changed() handler on the way propagates from here.
    void setText(const QString& text);
    // As QLineEdit's, with failures of changed() handlers propagating from here.
    void clear();
    void paste();

signals:
    // Emitted by settleText() for a non-empty text after clamping and rewriting. Nested runs make a
    // slot see emissions inside emissions: read text() afresh in the handler (the argument of
    // textChanged() is stale for later receivers once the text has been rewritten).
    void changed();
    // Every key, after any arrow step; Qt key code and modifiers.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // Every typed character before the filter; a direct-connected slot may replace it.
    void keyPressed(QChar& key);
    // A typed key the field refused, or an edit of the user's that emptied it; boundMessage()
    // has been announced.
    void refused();

protected:
    bool event(QEvent* event) override;
    // The edit's standard menu, offering beside its entries only shortcuts that work here.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Settles a non-empty text, then emits changed(). Runs from textChanged().
    void settleText();
    // Up (or Down): both assignments of the step; the field is emptied where it has no integer.
    void step(bool up);
    void handleKeyPress(QKeyEvent* event);
    // Runs body; a failure is kept in m_pending for RethrowPending().
    template <typename Body> void Absorb(Body&& body);
    void RethrowPending();
    void Refuse();

    int m_min = 0;
    int m_max = 0;
    int m_maxLength = 32767;
    // A failure raised while QLineEdit's own code was on the stack (inside textChanged()). It
    // is kept here and rethrown once control is back in this class, so that no exception ever
    // unwinds through QLineEdit's internals.
    std::exception_ptr m_pending;
    QString m_boundMessage;
    // While a typed character is handled: whether settling changed the value it made.
    bool m_typing = false;
    bool m_rewritten = false;
};
