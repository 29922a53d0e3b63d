#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>

namespace {

// The characters [startOffset, endOffset) of `all` as the text interface asks for them: offsets
// outside the text are moved to its ends, and an end of -1 means the end of the text.
QString textBetween(const QString& all, int startOffset, int endOffset) {
    const auto size = static_cast<int>(all.size());
    const int start = std::clamp(startOffset, 0, size);
    const int end = endOffset < 0 ? size : std::clamp(endOffset, start, size);
    return all.mid(start, end - start);
}

// What is registered for one widget. The interface Qt creates for it (once, then cached)
// reads this when a reader asks.
struct Entry {
    QAccessible::Role role = QAccessible::NoRole;
    QString unit;                         // readouts only
    std::function<QString()> description; // live widgets only
    bool readout = false;
};

QHash<const QObject*, Entry>& registry() {
    static QHash<const QObject*, Entry> entries;
    return entries;
}

const Entry* entryFor(const QObject* object) {
    const auto it = registry().constFind(object);
    return it == registry().constEnd() ? nullptr : &it.value();
}

// A readout: a label with a fixed name whose reading, with its unit, is its value. Its text is
// what it shows, where it shows it: a reader that reviews the screen line by line builds the
// line "Tid = 52,5 s" from the caption, this text and the unit label beside it, and drops a
// text whose characters have no place on the screen.
class ReadoutInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadoutInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text which) const override {
        switch (which) {
        case QAccessible::Name:
            return widget()->accessibleName();
        case QAccessible::Value:
        case QAccessible::Description:
            // The description is what a reader gives when asked about the object itself.
            return reading();
        default:
            return QAccessibleWidget::text(which);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTextInterface: the reading, without cursor or selection.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        return textBetween(shown(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int offset) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        const QString text = shown();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        // The label draws its text right-aligned at the top of its contents; a zero put back
        // in front of the separator has no place of its own and takes the separator's.
        const QString drawn = label->text();
        const auto added = static_cast<int>(text.size() - drawn.size());
        const int at = std::max(0, offset - added);
        const QFontMetrics metrics(label->font());
        const QRect contents = label->contentsRect();
        const int width = metrics.horizontalAdvance(drawn);
        const int left =
            label->alignment() & Qt::AlignRight ? contents.right() + 1 - width : contents.left();
        const int x = left + metrics.horizontalAdvance(drawn.left(at));
        const int w = std::max(1, metrics.horizontalAdvance(drawn.mid(at, 1)));
        const QRect local(x, contents.top(), w, std::min(metrics.height(), contents.height()));
        return QRect(label->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int i = 0; i < characterCount(); ++i) {
            if (characterRect(i).contains(point)) {
                return i;
            }
        }
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // The reading as shown, with the zero before the separator a reader needs.
    QString shown() const {
        return Accessibility::SpokenNumber(static_cast<const QLabel*>(widget())->text());
    }

    QString reading() const {
        const auto* label = static_cast<const QLabel*>(widget());
        const Entry* entry = entryFor(label);
        const QString number = Accessibility::SpokenNumber(label->text());
        return entry == nullptr || entry->unit.isEmpty() ? number
                                                         : number + QLatin1Char(' ') + entry->unit;
    }
};

// A widget with a fixed role and name and a description worked out on request. A text or a
// picture is one thing to a reader: whatever widgets draw it are not listed inside it.
class LiveInterface : public QAccessibleWidget {
public:
    LiveInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override { return leaf() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        return leaf() ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return leaf() ? -1 : QAccessibleWidget::indexOfChild(child);
    }
    // The child a point is on: the topmost shown one. Qt's answer is the first child whose
    // rectangle holds the point, and a window whose scene fills it and lies beneath the
    // panel, the ball and the rest would then be the scene at every point.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (leaf()) {
            return nullptr;
        }
        for (int i = QAccessibleWidget::childCount() - 1; i >= 0; --i) {
            QAccessibleInterface* candidate = QAccessibleWidget::child(i);
            if (candidate == nullptr || candidate->state().invisible) {
                continue;
            }
            if (candidate->rect().contains(x, y)) {
                return candidate;
            }
        }
        return nullptr;
    }

    // Focused only when it is the focus itself: a widget whose focus proxy has the focus
    // counts as focused for Qt, and a reader looking for the focus would stop at it.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (s.focused && QApplication::focusWidget() != widget()) {
            s.focused = false;
        }
        return s;
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Description) {
            const Entry* entry = entryFor(widget());
            if (entry != nullptr && entry->description) {
                return entry->description();
            }
        }
        return QAccessibleWidget::text(which);
    }

private:
    bool leaf() const {
        return role() == QAccessible::StaticText || role() == QAccessible::Graphic;
    }
};

// A line edit's text for readers. Qt 6.4's own reports attribute runs that end before the
// text does ((0,0) and (1,1) for "81"), and a reader that builds the line from the runs drops
// the last character: "8 markerad" for 81. Here one run covers the whole text.
class LineEditInterface : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit LineEditInterface(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) {
            return shown();
        }
        return QAccessibleWidget::text(which);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !edit()->isReadOnly();
        s.readOnly = edit()->isReadOnly();
        s.selectableText = true;
        s.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTextInterface
    void selection(int index, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
        if (index == 0 && edit()->hasSelectedText()) {
            *startOffset = static_cast<int>(edit()->selectionStart());
            *endOffset = static_cast<int>(edit()->selectionEnd());
        }
    }
    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override { edit()->deselect(); }
    void setSelection(int, int startOffset, int endOffset) override {
        edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        return textBetween(shown(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(shown().size()); }
    QRect characterRect(int offset) const override {
        const QString all = shown();
        if (offset < 0 || offset >= all.size()) {
            return {};
        }
        // The caret's place before the character and the character's width, on the caret's
        // line: the field shows one line, scrolled so that the caret stays in view.
        const QFontMetrics metrics(edit()->font());
        const QRect caret = edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int caretX = caret.center().x();
        const int cursor = edit()->cursorPosition();
        const int x = caretX + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(cursor));
        const int w = std::max(1, metrics.horizontalAdvance(all.mid(offset, 1)));
        const int h = metrics.height();
        const int y = caret.center().y() - h / 2;
        return QRect(edit()->mapToGlobal(QPoint(x, y)), QSize(w, h));
    }
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int) override { edit()->setCursorPosition(startIndex); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        // One run with no attributes of its own, over the whole text.
        const int count = characterCount();
        *startOffset = offset < 0 || offset > count ? -1 : 0;
        *endOffset = offset < 0 || offset > count ? -1 : count;
        return {};
    }

    // QAccessibleEditableTextInterface: edits go through the property system, so a line edit
    // subclass's own setText (and its checks) takes them.
    void deleteText(int startOffset, int endOffset) override {
        QString all = edit()->text();
        all.remove(startOffset, endOffset - startOffset);
        edit()->setProperty("text", all);
    }
    void insertText(int offset, const QString& text) override {
        QString all = edit()->text();
        all.insert(offset, text);
        edit()->setProperty("text", all);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        QString all = edit()->text();
        all.replace(startOffset, endOffset - startOffset, text);
        edit()->setProperty("text", all);
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const { return edit()->displayText(); }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    const Entry* entry = entryFor(object);
    if (entry == nullptr) {
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            return new LineEditInterface(edit);
        }
        return nullptr;
    }
    if (!object->isWidgetType()) {
        return nullptr;
    }
    if (entry->readout) {
        if (auto* label = qobject_cast<QLabel*>(object)) {
            return new ReadoutInterface(label);
        }
        return nullptr;
    }
    return new LiveInterface(static_cast<QWidget*>(object), entry->role);
}

void installFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

void registerEntry(QWidget* widget, Entry entry) {
    installFactory();
    if (!registry().contains(widget)) {
        QObject::connect(widget, &QObject::destroyed, [widget] { registry().remove(widget); });
    }
    registry().insert(widget, std::move(entry));
    // Qt may already have made its own interface for the widget (a label makes one as soon as
    // its text is set). Dropping it lets the factory above make ours the next time one is asked.
    QAccessibleInterface* existing = QAccessible::queryAccessibleInterface(widget);
    if (existing != nullptr && dynamic_cast<ReadoutInterface*>(existing) == nullptr &&
        dynamic_cast<LiveInterface*>(existing) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

} // namespace

namespace Accessibility {

void InstallInterfaces() {
    installFactory();
}

void MakeReadout(QLabel* label, const QString& name, const QString& unit) {
    Entry entry;
    entry.role = QAccessible::StaticText;
    entry.unit = unit;
    entry.readout = true;
    registerEntry(label, std::move(entry));
    // With a name of its own a label no longer announces each new text as a new name.
    label->setAccessibleName(name);
}

void MakeLive(QWidget* widget, QAccessible::Role role, const QString& name,
              std::function<QString()> description) {
    Entry entry;
    entry.role = role;
    entry.description = std::move(description);
    registerEntry(widget, std::move(entry));
    widget->setAccessibleName(name);
}

void Announce(QWidget* window, const QString& message) {
    if (window == nullptr || !QAccessible::isActive()) {
        return;
    }
    // A widget of no size that a reader knows as a notification: readers speak one as it
    // appears. Qt 6.4 sends a changed name with the object instead of the new text, which
    // readers refuse, so a message is announced by showing the notification anew.
    static const QString objectName = QStringLiteral("screenReaderAnnouncer");
    auto* announcer = window->findChild<QWidget*>(objectName, Qt::FindDirectChildrenOnly);
    if (announcer == nullptr) {
        announcer = new QWidget(window);
        announcer->setObjectName(objectName);
        announcer->setGeometry(0, 0, 0, 0);
        announcer->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcer->setFocusPolicy(Qt::NoFocus);
        MakeLive(announcer, QAccessible::Notification, QString(), {});
    }
    announcer->hide();
    announcer->setAccessibleName(message);
    announcer->show();
}

QString SpokenNumber(const QString& readout) {
    // The separator is whatever follows a sign at the start in place of a digit.
    const bool negative = readout.startsWith(QLatin1Char('-'));
    const qsizetype first = negative ? 1 : 0;
    if (first >= readout.size() || readout.at(first).isDigit() || readout.at(first).isLetter()) {
        return readout;
    }
    return readout.left(first) + QLatin1Char('0') + readout.mid(first);
}

} // namespace Accessibility
