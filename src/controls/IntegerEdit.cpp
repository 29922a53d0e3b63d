#include "IntegerEdit.h"

#include "Accessibility.h"
#include "IntegerField.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QValidator>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace {

// Shared by every integer field of the program: one GUI thread, no lock.
bool g_stepped = false;
// The field whose step is waiting for its key to be let go: a screen reader is told its whole
// text is selected meanwhile, as it is again once the key is up. The step's new text drops
// the selection for that moment, and a reader would announce "unselected" for every step.
QPointer<TIntegerEdit> g_stepping;

void SetStepping(TIntegerEdit* field) {
    if (g_stepping != field) {
        Accessibility::ReportWholeTextSelected(g_stepping, false);
    }
    g_stepping = field;
    Accessibility::ReportWholeTextSelected(field, true);
}

void EndStepping() {
    Accessibility::ReportWholeTextSelected(g_stepping, false);
    g_stepping = nullptr;
}

// The field's text for the rules: every character they take is ASCII, so UTF-8 keeps the
// verdict (any other character becomes bytes of 0x80 and above, which fail).
std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// The characters that may be typed into the field.
bool IsAcceptedCharacter(QChar ch) {
    return presentation::IsFieldCharacter(ch.unicode());
}

// The character a key press types, if any: the keyboard's control characters as a classic
// edit control receives them (Ctrl+letter gives codes 1..26, so Ctrl+C, Ctrl+V and Ctrl+X
// type 3, 22 and 24), Backspace, Enter and Escape as their codes, otherwise the printable
// text of the event. Keys that type nothing (arrows, Home, Delete, F-keys) give nothing.
std::optional<QChar> TypedCharacter(const QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool control = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier);
    switch (key) {
    case Qt::Key_Backspace:
        return control ? QChar(0x7F) : QChar(0x08);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(0x0D);
    case Qt::Key_Escape:
        return QChar(0x1B);
    default:
        break;
    }
    if (control) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return QChar(static_cast<char16_t>(key - Qt::Key_A + 1));
        }
        return std::nullopt;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isPrint()) {
        return text.at(0);
    }
    return std::nullopt;
}

// The length limit as a validator: QLineEdit undoes an edit of the user's that makes the text
// invalid, while an assignment is never validated, so it is never cut.
class LengthLimit : public QValidator {
public:
    explicit LengthLimit(TIntegerEdit* edit) : QValidator(edit), m_edit(edit) {}
    State validate(QString& input, int& /*pos*/) const override {
        return input.size() <= m_edit->maxLength() ? Acceptable : Invalid;
    }

private:
    const TIntegerEdit* m_edit;
};

} // namespace

TIntegerEdit::TIntegerEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new LengthLimit(this));
    // Connected first, before any owner can connect, so the text is settled ahead of every
    // other receiver of textChanged().
    connect(this, &QLineEdit::textChanged, this, [this] { Absorb([this] { settleText(); }); });
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty()) {
            Refuse();
        }
    });
}

void TIntegerEdit::Refuse() {
    Accessibility::Announce(window(), m_boundMessage);
    emit refused();
}

template <typename Body> void TIntegerEdit::Absorb(Body&& body) {
    try {
        body();
    } catch (...) {
        if (!m_pending) {
            m_pending = std::current_exception();
        }
    }
}

void TIntegerEdit::setMaxLength(int length) {
    m_maxLength = length;
}

bool TIntegerEdit::Stepped() {
    return g_stepped;
}

void TIntegerEdit::setText(const QString& text) {
    if (text == QLineEdit::text()) {
        return;
    }
    QLineEdit::setText(text);
    RethrowPending();
}

void TIntegerEdit::clear() {
    QLineEdit::clear();
    RethrowPending();
}

void TIntegerEdit::paste() {
    QLineEdit::paste();
    RethrowPending();
}

void TIntegerEdit::RethrowPending() {
    if (m_pending) {
        std::rethrow_exception(std::exchange(m_pending, nullptr));
    }
}

void TIntegerEdit::settleText() {
    const std::string typed = Utf8(text());
    try {
        const std::optional<std::string> settled =
            presentation::SettledFieldText(typed, m_min, m_max);
        if (!settled) {
            return; // empty: nothing to report
        }
        // A typed key that made a number above maximum(), or no integer, did not type what it said;
        // a rewriting into plain decimal form ("07" to "7") keeps its value.
        if (!presentation::SettlingKeepsValue(typed, m_max)) {
            m_rewritten = m_rewritten || m_typing;
        }
        // An assignment that really changes the text runs this again (from textChanged())
        // before it returns; the inner run finds the text settled and only reports it.
        setText(QString::fromStdString(*settled));
    } catch (...) {
        // A handler failed during the assignment: the text becomes minimum().
        m_rewritten = m_rewritten || m_typing;
        setText(QString::fromStdString(presentation::IntegerText(m_min)));
    }
    emit changed();
}

void TIntegerEdit::step(bool up) {
    try {
        SetStepping(this);
        // Between the two assignments every receiver of changed(), an owner that refused the
        // value and reset the field included, has run: the rules read the field again.
        g_stepped = presentation::StepField(
            up, m_min, m_max, [this] { return Utf8(text()); },
            [this](const std::string& assigned) { setText(QString::fromStdString(assigned)); });
    } catch (...) {
        g_stepped = false;
    }
    if (!g_stepped) {
        // No integer to step from or to read back, or a handler failed: the field is emptied.
        EndStepping();
        clear();
    }
}

void TIntegerEdit::keyPressEvent(QKeyEvent* event) {
    Absorb([&] { handleKeyPress(event); });
}

void TIntegerEdit::handleKeyPress(QKeyEvent* event) {
    const int key = event->key();
    g_stepped = false;
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The modifiers are not looked at: the arrows step whatever is held.
        step(key == Qt::Key_Up);
    }
    emit keyDown(key, event->modifiers());

    // The arrows belong to the field: they neither move the cursor nor travel to the parent.
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        event->accept();
        return;
    }
    const std::optional<QChar> typed = TypedCharacter(event);
    if (!typed) {
        // Editing and navigation keys: QLineEdit's own handling.
        QLineEdit::keyPressEvent(event);
        return;
    }

    QChar ch = *typed;
    emit keyPressed(ch);
    if (!IsAcceptedCharacter(ch)) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // They type nothing, but keep QLineEdit's meaning (returnPressed, and the event
            // travels on to a dialog's default or cancel button).
            QLineEdit::keyPressEvent(event);
        } else {
            event->accept();
            if (ch.isPrint()) {
                Refuse();
            }
        }
        return;
    }

    if (ch == *typed && ch != QLatin1Char('\b')) {
        // The length limit undoes a character too many, and the settling rewrites a number above
        // maximum(): either way the key did not type what it said.
        const bool tooLong = text().size() - selectedText().size() + 1 > maxLength();
        m_typing = true;
        m_rewritten = false;
        QLineEdit::keyPressEvent(event);
        m_typing = false;
        if (m_rewritten || tooLong) {
            Refuse();
        }
    } else if (ch == *typed) {
        QLineEdit::keyPressEvent(event);
    } else if (ch == QLatin1Char('\b')) {
        QKeyEvent replaced(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                           QStringLiteral("\b"));
        QLineEdit::keyPressEvent(&replaced);
    } else {
        // A handler replaced the character with another accepted one: type that instead.
        QKeyEvent replaced(QEvent::KeyPress, ch.unicode(), Qt::NoModifier, QString(ch));
        QLineEdit::keyPressEvent(&replaced);
    }
}

bool TIntegerEdit::KeyReachesEdit(QKeyCombination key) {
    const QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers());
    const std::optional<QChar> typed = TypedCharacter(&event);
    return !typed || IsAcceptedCharacter(*typed);
}

void TIntegerEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (menu == nullptr) {
        return;
    }
    // Each entry shows its shortcut after a tab. Where the filter swallows that key (Ctrl+V is
    // a typed control character here), the entry shows another of the platform's keys for the
    // same command that does work (Shift+Insert), or none. Of several, the one with the fewest
    // modifiers; keys that ordinary keyboards lack (F13 and above) are not offered.
    static const QKeySequence::StandardKey commands[] = {
        QKeySequence::Undo,  QKeySequence::Redo,   QKeySequence::Cut,      QKeySequence::Copy,
        QKeySequence::Paste, QKeySequence::Delete, QKeySequence::SelectAll};
    const auto modifierCount = [](QKeyCombination key) {
        return std::popcount(static_cast<unsigned>(key.keyboardModifiers().toInt()));
    };
    for (QAction* action : menu->actions()) {
        const qsizetype tab = action->text().indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            continue;
        }
        const QString label = action->text().left(tab);
        const QKeySequence shown(action->text().mid(tab + 1), QKeySequence::NativeText);
        std::optional<QKeyCombination> working;
        for (const QKeySequence::StandardKey command : commands) {
            const QList<QKeySequence> keys = QKeySequence::keyBindings(command);
            if (!keys.contains(shown)) {
                continue;
            }
            for (const QKeySequence& key : keys) {
                if (key.count() != 1 || !KeyReachesEdit(key[0]) ||
                    (key[0].key() >= Qt::Key_F13 && key[0].key() <= Qt::Key_F35)) {
                    continue;
                }
                if (!working || modifierCount(key[0]) < modifierCount(*working)) {
                    working = key[0];
                }
            }
            break;
        }
        action->setText(working ? label + QLatin1Char('\t') +
                                      QKeySequence(*working).toString(QKeySequence::NativeText)
                                : label);
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TIntegerEdit::keyReleaseEvent(QKeyEvent* event) {
    Absorb([&] {
        // A held key repeats key-downs only; the key-up comes when it is let go.
        if (!event->isAutoRepeat()) {
            if (g_stepped) {
                selectAll();
            }
            EndStepping();
        }
        QLineEdit::keyReleaseEvent(event);
    });
}

void TIntegerEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method obeys the same filter as typed characters.
    const QString commit = event->commitString();
    QString filtered;
    for (const QChar ch : commit) {
        if (IsAcceptedCharacter(ch) && ch != QLatin1Char('\b')) {
            filtered += ch;
        }
    }
    if (filtered == commit) {
        QLineEdit::inputMethodEvent(event);
    } else {
        QInputMethodEvent copy(event->preeditString(), event->attributes());
        copy.setCommitString(filtered, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&copy);
    }
}

bool TIntegerEdit::event(QEvent* event) {
    // The key handlers keep their failures (one from an owner's handler included) instead of
    // letting them unwind through QLineEdit; so does settleText() for whatever path of QLineEdit's
    // changed the text (typing, context menu, drop, middle-click paste). They surface here, on
    // the way back to the application's notify().
    const bool result = QLineEdit::event(event);
    RethrowPending();
    return result;
}
