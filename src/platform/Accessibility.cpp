#include "Accessibility.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <vector>

namespace {

// The characters [startOffset, endOffset) of `all` as the text interface asks for them: offsets
// outside the text are moved to its ends, and an end of -1 means the end of the text.
QString textBetween(const QString& all, int startOffset, int endOffset) {
    const auto size = static_cast<int>(all.size());
    const int start = std::clamp(startOffset, 0, size);
    const int end = endOffset < 0 ? size : std::clamp(endOffset, start, size);
    return all.mid(start, end - start);
}

// A character's box as a label draws it, kept inside the label's contents: the advances of the
// characters one by one can add up to a pixel more than the whole text's, and a reader drops a
// character that sticks out of its object. At least one pixel wide.
QRect insideLabel(const QLabel* label, QRect local) {
    const QRect contents = label->contentsRect();
    const int x = std::clamp(local.left(), contents.left(), contents.right());
    const int right = std::clamp(local.right(), x, contents.right());
    return QRect(label->mapToGlobal(QPoint(x, local.top())), QSize(right - x + 1, local.height()));
}

// The dynamic property through which a field says that its whole text counts as selected.
const char* const wholeTextSelectedProperty = "_tyngdlek_reader_whole_text_selected";

// What is registered for one widget. The interface Qt creates for it (once, then cached)
// reads this when a reader asks.
struct Entry {
    QAccessible::Role role = QAccessible::NoRole;
    QString unit;                         // readouts only
    std::function<QString()> description; // live widgets only
    std::function<void(int)> applyRow;    // lists whose entries are applied only
    bool readout = false;
    bool labelText = false; // labels read as a text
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
//
// The text keeps one length while the label is on the screen: the reading, padded on the left
// with spaces to the longest reading the label has room for (or the longest one given so far,
// if longer). A reader reviewing the screen keeps each text's length from when it began and
// reads that many characters later on: a reading that had grown from "9,8" to "19,6" would be
// read as "19,". The spaces have their boxes in the empty part of the label, left of the
// reading it draws.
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
        return textBetween(padded(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(padded().size()); }
    QRect characterRect(int offset) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        const QString spoken = shown();
        const int padding = static_cast<int>(padded().size() - spoken.size());
        if (offset < 0 || offset >= padding + spoken.size()) {
            return {};
        }
        // The label draws its text right-aligned at the top of its contents; a zero put back
        // in front of the separator has no place of its own and takes the separator's.
        const QString drawn = label->text();
        const QFontMetrics metrics(label->font());
        const QRect contents = label->contentsRect();
        const int width = metrics.horizontalAdvance(drawn);
        const int left =
            label->alignment() & Qt::AlignRight ? contents.right() + 1 - width : contents.left();
        const int top = contents.top();
        const int height = std::min(metrics.height(), contents.height());
        QRect local;
        if (offset < padding) {
            // The padding shares the part of the label left of the reading; where the reading
            // fills the label, the boxes keep to its left edge.
            const int room = std::max(0, left - contents.left());
            const int from = contents.left() + room * offset / padding;
            const int to = contents.left() + room * (offset + 1) / padding;
            local = QRect(from, top, to - from, height);
        } else {
            const auto added = static_cast<int>(spoken.size() - drawn.size());
            const int at = std::max(0, offset - padding - added);
            const int x = left + metrics.horizontalAdvance(drawn.left(at));
            local = QRect(x, top, metrics.horizontalAdvance(drawn.mid(at, 1)), height);
        }
        return insideLabel(label, local);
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

    // The reading padded on the left to the text's one length.
    QString padded() const {
        const QString spoken = shown();
        m_length = std::max({m_length, roomInLabel(), static_cast<int>(spoken.size())});
        return QString(m_length - spoken.size(), QLatin1Char(' ')) + spoken;
    }

    // The number of characters of the longest reading the label shows whole: a sign, digits,
    // the separator and a tenth ("-8888,8"), as wide as the label's contents at most.
    int roomInLabel() const {
        const auto* label = static_cast<const QLabel*>(widget());
        const QFontMetrics metrics(label->font());
        const int room = label->contentsRect().width();
        const QString separator =
            label->text().contains(QLatin1Char('.')) ? QStringLiteral(".") : QStringLiteral(",");
        QString widest = QLatin1Char('-') + separator + QLatin1Char('8');
        while (metrics.horizontalAdvance(QString(widest).insert(1, QLatin1Char('8'))) <= room) {
            widest.insert(1, QLatin1Char('8'));
        }
        return static_cast<int>(widest.size());
    }

    QString reading() const {
        const auto* label = static_cast<const QLabel*>(widget());
        const Entry* entry = entryFor(label);
        const QString number = Accessibility::SpokenNumber(label->text());
        return entry == nullptr || entry->unit.isEmpty() ? number
                                                         : number + QLatin1Char(' ') + entry->unit;
    }

    mutable int m_length = 0; // the text's length, once a reader has asked for it
};

// A widget with a fixed role and name and a description worked out on request. A text or a
// picture is one thing to a reader: whatever widgets draw it are not listed inside it.
class LiveInterface : public QAccessibleWidget {
public:
    LiveInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // The children from the topmost down. Qt lists them from the bottom up, and a reader's
    // mouse review takes the first child under the pointer: the scene, which fills the
    // window beneath the panel, the ball and the rest, would be found at every point.
    int childCount() const override { return leaf() ? 0 : QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (leaf() || index < 0) {
            return nullptr;
        }
        const int count = QAccessibleWidget::childCount();
        return index < count ? QAccessibleWidget::child(count - 1 - index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (leaf()) {
            return -1;
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : QAccessibleWidget::childCount() - 1 - index;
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
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        // The selection the field has while it has the focus, kept for when it has not. The
        // interface goes with the field, and so does this connection.
        QObject::connect(edit, &QLineEdit::selectionChanged, edit, [this] {
            if (this->edit()->hasFocus()) {
                m_kept = ownSelection();
            }
        });
        if (edit->hasFocus()) {
            m_kept = ownSelection();
        }
    }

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
        const Span told = toldSelection();
        *startOffset = index == 0 ? told.start : 0;
        *endOffset = index == 0 ? told.end : 0;
    }
    int selectionCount() const override {
        const Span told = toldSelection();
        return told.start < told.end ? 1 : 0;
    }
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
    struct Span {
        int start = 0;
        int end = 0;
        bool whole = false; // the whole text, whatever it is by now
    };

    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }
    QString shown() const { return edit()->displayText(); }

    Span ownSelection() const {
        if (!edit()->hasSelectedText()) {
            return {};
        }
        const auto start = static_cast<int>(edit()->selectionStart());
        const auto end = static_cast<int>(edit()->selectionEnd());
        return {start, end, start == 0 && end == characterCount()};
    }

    // The selection a reader is told of. Readers announce every change of it ("Text
    // unselected"), so two changes no one needs to hear are left out. A field that loses the
    // focus drops its selection, to show it again when it comes back: while it shows none, a
    // reader is told the one it had. And while the field says its whole text is selected (a number
    // field stepping with the arrow keys replaces its text, which drops the selection, and selects
    // it all again when the key is let go), a reader is told that.
    Span toldSelection() const {
        const int count = characterCount();
        if (edit()->property(wholeTextSelectedProperty).toBool()) {
            return {0, count, true};
        }
        if (edit()->hasFocus() || edit()->hasSelectedText()) {
            return ownSelection();
        }
        if (m_kept.whole) {
            return {0, count, true};
        }
        const int start = std::min(m_kept.start, count);
        return {start, std::clamp(m_kept.end, start, count), false};
    }

    Span m_kept;
};

// An entry of a menu, as Qt's own entry reads it, but with its shortcut given where a reader
// looks for it: the key binding of its action, as "mnemonic;key path;shortcut". Qt gives the
// shortcut alone, which a reader takes for the key path and does not speak.
class MenuEntryInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuEntryInterface(QMenu* menu, QAction* action) : m_menu(menu), m_action(action) {}

    bool isValid() const override { return !m_menu.isNull() && !m_action.isNull(); }
    QObject* object() const override { return m_action; }
    QWindow* window() const override {
        return isValid() ? m_menu->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return isValid() ? QAccessible::queryAccessibleInterface(m_menu.data()) : nullptr;
    }
    // An entry that opens a submenu holds it.
    int childCount() const override { return isValid() && m_action->menu() != nullptr ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && childCount() == 1
                   ? QAccessible::queryAccessibleInterface(m_action->menu())
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && childCount() == 1 && child->object() == m_action->menu() ? 0
                                                                                            : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QAccessibleInterface* submenu = child(0);
        return submenu != nullptr && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QString text(QAccessible::Text which) const override {
        if (!isValid()) {
            return {};
        }
        switch (which) {
        case QAccessible::Name:
            return label();
        case QAccessible::Accelerator:
            return shortcut();
        case QAccessible::Description:
            return m_action->statusTip();
        case QAccessible::Help:
            return m_action->whatsThis();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = m_menu->actionGeometry(m_action);
        return QRect(m_menu->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override {
        return isValid() && m_action->isSeparator() ? QAccessible::Separator
                                                    : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !m_menu->isVisible() || !m_action->isVisible();
        s.disabled = m_action->isSeparator() || !m_action->isEnabled();
        s.focusable = !s.disabled;
        s.focused = m_menu->activeAction() == m_action;
        s.checkable = m_action->isCheckable();
        s.checked = m_action->isChecked();
        s.hasPopup = m_action->menu() != nullptr;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override {
        if (!isValid() || m_action->isSeparator()) {
            return {};
        }
        return {m_action->menu() != nullptr ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!isValid() || !m_action->isEnabled()) {
            return;
        }
        if (name == pressAction()) {
            // As a click does: the menu closes, then the command runs (once the reader's call
            // has returned, so that a dialog it opens does not hold the call).
            m_menu->hide();
            QMetaObject::invokeMethod(m_action.data(), &QAction::trigger, Qt::QueuedConnection);
        } else if (name == showMenuAction() && m_action->menu() != nullptr) {
            m_menu->setActiveAction(m_action);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (!isValid() || name != pressAction() || shortcut().isEmpty()) {
            return {};
        }
        // Joined with ';' by the bridge: no mnemonic, no key path, the shortcut.
        return {QString(), QString(), shortcut()};
    }

private:
    // The entry's text as shown, without the '&' of a mnemonic and without a shortcut the
    // text carries after a tab.
    QString label() const {
        QString text = m_action->text();
        const qsizetype tab = text.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            text.truncate(tab);
        }
        QString plain;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&') && i + 1 < text.size()) {
                ++i;
            }
            plain += text.at(i);
        }
        return plain;
    }
    // The shortcut the entry shows: its action's, or the one its text carries after a tab.
    QString shortcut() const {
        if (!m_action->shortcut().isEmpty()) {
            return m_action->shortcut().toString(QKeySequence::NativeText);
        }
        const qsizetype tab = m_action->text().indexOf(QLatin1Char('\t'));
        return tab < 0 ? QString() : m_action->text().mid(tab + 1);
    }

    QPointer<QMenu> m_menu;
    QPointer<QAction> m_action;
};

// An entry of a list whose entries are applied separately from being selected (the arrow keys
// move the selection, Return applies it): its action applies it, as Return does.
class ListEntryInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ListEntryInterface(QListWidget* list, int row) : m_list(list), m_row(row) {}

    bool isValid() const override { return !m_list.isNull() && m_row < m_list->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return m_list.isNull() ? nullptr : m_list->window()->windowHandle();
    }
    QAccessibleInterface* parent() const override {
        return m_list.isNull() ? nullptr : QAccessible::queryAccessibleInterface(m_list.data());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text which) const override {
        if (!isValid()) {
            return {};
        }
        const QListWidgetItem* entry = m_list->item(m_row);
        switch (which) {
        case QAccessible::Name:
            return entry->text();
        case QAccessible::Description:
            return entry->toolTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = m_list->visualItemRect(m_list->item(m_row));
        return QRect(m_list->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const QListWidgetItem* entry = m_list->item(m_row);
        const QRect shown(m_list->viewport()->mapToGlobal(QPoint(0, 0)),
                          m_list->viewport()->size());
        s.invisible = !m_list->isVisible() || !shown.intersects(rect());
        s.disabled = !m_list->isEnabled() || !(entry->flags() & Qt::ItemIsEnabled);
        s.selectable = (entry->flags() & Qt::ItemIsSelectable) != 0;
        s.focusable = s.selectable;
        s.selected = entry->isSelected();
        // The current entry, while the list has the keyboard focus: a reader follows the
        // current entry, and looks for the focus among the objects that say they have it.
        s.focused = m_list->hasFocus() && m_list->currentRow() == m_row;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    // QAccessibleActionInterface
    QStringList actionNames() const override {
        return isValid() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (!isValid() || name != pressAction() || !m_list->isEnabled()) {
            return;
        }
        const Entry* entry = entryFor(m_list.data());
        if (entry != nullptr && entry->applyRow) {
            entry->applyRow(m_row);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int row() const { return m_row; }
    const QListWidget* list() const { return m_list.data(); }

private:
    QPointer<QListWidget> m_list;
    int m_row;
};

// The list itself: Qt's list, with entries of the kind above.
class ApplyingListInterface : public QAccessibleWidget {
public:
    explicit ApplyingListInterface(QListWidget* list)
        : QAccessibleWidget(list, QAccessible::List) {}
    ~ApplyingListInterface() override {
        for (const QAccessible::Id id : m_entries) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }

    int childCount() const override { return list()->count(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= list()->count()) {
            return nullptr;
        }
        if (m_entries.size() <= static_cast<std::size_t>(index)) {
            m_entries.resize(static_cast<std::size_t>(index) + 1, 0);
        }
        QAccessible::Id& id = m_entries[static_cast<std::size_t>(index)];
        if (id == 0) {
            id = QAccessible::registerAccessibleInterface(new ListEntryInterface(list(), index));
        }
        return QAccessible::accessibleInterface(id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* entry = dynamic_cast<const ListEntryInterface*>(child);
        return entry != nullptr && entry->list() == list() ? entry->row() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QModelIndex at = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() ? child(at.row()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return list()->hasFocus() && list()->currentRow() >= 0 ? child(list()->currentRow())
                                                               : nullptr;
    }

private:
    QListWidget* list() const { return static_cast<QListWidget*>(widget()); }

    mutable std::vector<QAccessible::Id> m_entries;
};

// A label that gives its text to readers as a text, not only as its name: a reader that
// gathers the selected text of a field's neighbours stops at a neighbour with text and no
// selection, and would otherwise go on past the caption and the unit to the next field.
class LabelTextInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelTextInterface(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return label()->text();
        }
        return QAccessibleWidget::text(which);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // As Qt's own label: it labels its buddy.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && label()->buddy() != nullptr) {
            found.append(
                {QAccessible::queryAccessibleInterface(label()->buddy()), QAccessible::Labelled});
        }
        return found;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTextInterface: the label's text as drawn, without cursor or selection.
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
        return textBetween(label()->text(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(label()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString text = label()->text();
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics(label()->font());
        const QRect contents = label()->contentsRect();
        const int width = metrics.horizontalAdvance(text);
        const int left =
            label()->alignment() & Qt::AlignRight ? contents.right() + 1 - width : contents.left();
        return insideLabel(label(),
                           QRect(left + metrics.horizontalAdvance(text.left(offset)),
                                 contents.top(), metrics.horizontalAdvance(text.mid(offset, 1)),
                                 std::min(metrics.height(), contents.height())));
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
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
};

// Keeps the focused state with the keyboard focus, for what Qt's own interfaces report.
//
// Qt reports a table's current cell as focused whether or not the table has the focus, so a
// closed window's table would still claim it, and a reader looking for the focus could stop
// there. While a table does not have the focus its current cell is put aside (the selection
// stays, and an unfocused table draws no current cell), and it is put back as the focus
// returns. And a widget that gets the focus back from a closed menu is announced again: Qt
// sends nothing then, and a reader that heard the menu open would be left in it.
class FocusKeeper : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::FocusIn && type != QEvent::FocusOut) {
            return false;
        }
        if (auto* table = qobject_cast<QTableView*>(watched)) {
            type == QEvent::FocusOut ? putCurrentAside(table) : putCurrentBack(table);
        }
        if (type == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason &&
            watched->isWidgetType() && QAccessible::isActive()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (qobject_cast<QMenu*>(widget) == nullptr) {
                QAccessibleEvent focus(widget, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        }
        return false;
    }

private:
    static constexpr const char* asideProperty = "_tyngdlek_current_cell_aside";

    static void putCurrentAside(QTableView* table) {
        QItemSelectionModel* selection = table->selectionModel();
        if (selection == nullptr || !selection->currentIndex().isValid()) {
            return;
        }
        table->setProperty(asideProperty,
                           QVariant::fromValue(QPersistentModelIndex(selection->currentIndex())));
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }

    static void putCurrentBack(QTableView* table) {
        const QVariant aside = table->property(asideProperty);
        table->setProperty(asideProperty, QVariant());
        QItemSelectionModel* selection = table->selectionModel();
        const auto index = aside.value<QPersistentModelIndex>();
        if (selection == nullptr || !index.isValid() || selection->currentIndex().isValid()) {
            return;
        }
        // Where it was, without scrolling to it: a click that brings the focus lands where
        // the table shows it.
        const bool scrolls = table->hasAutoScroll();
        table->setAutoScroll(false);
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        table->setAutoScroll(scrolls);
    }
};

// The application, with its open menus among its windows. Qt leaves a popup menu out of the
// application's children, though the menu names the application as its parent; a reader then
// takes the menu for a stale object and says its entries without saying which menu they are in.
class ApplicationInterface : public QAccessibleApplication {
public:
    int childCount() const override {
        return QAccessibleApplication::childCount() + static_cast<int>(openMenus().size());
    }
    QAccessibleInterface* child(int index) const override {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows) {
            return QAccessibleApplication::child(index);
        }
        const QList<QMenu*> menus = openMenus();
        return index - windows < menus.size()
                   ? QAccessible::queryAccessibleInterface(menus[index - windows])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || child == nullptr) {
            return index;
        }
        const auto at = openMenus().indexOf(qobject_cast<QMenu*>(child->object()));
        return at < 0 ? -1 : QAccessibleApplication::childCount() + static_cast<int>(at);
    }

private:
    static QList<QMenu*> openMenus() {
        QList<QMenu*> menus;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* menu = qobject_cast<QMenu*>(window);
            if (menu != nullptr && menu->isVisible()) {
                menus.append(menu);
            }
        }
        return menus;
    }
};

QAccessibleInterface* factory(const QString&, QObject* object) {
    if (object == QCoreApplication::instance()) {
        return new ApplicationInterface;
    }
    const Entry* entry = entryFor(object);
    if (entry == nullptr) {
        if (auto* edit = qobject_cast<QLineEdit*>(object)) {
            return new LineEditInterface(edit);
        }
        if (auto* action = qobject_cast<QAction*>(object)) {
            // Asked for by the menu that shows it, when a reader reaches its entries.
            for (QObject* shownIn : action->associatedObjects()) {
                if (auto* menu = qobject_cast<QMenu*>(shownIn)) {
                    return new MenuEntryInterface(menu, action);
                }
            }
        }
        return nullptr;
    }
    if (!object->isWidgetType()) {
        return nullptr;
    }
    if (entry->applyRow) {
        if (auto* list = qobject_cast<QListWidget*>(object)) {
            return new ApplyingListInterface(list);
        }
        return nullptr;
    }
    if (entry->readout) {
        if (auto* label = qobject_cast<QLabel*>(object)) {
            return new ReadoutInterface(label);
        }
        return nullptr;
    }
    if (entry->labelText) {
        if (auto* label = qobject_cast<QLabel*>(object)) {
            return new LabelTextInterface(label);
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
        dynamic_cast<LiveInterface*>(existing) == nullptr &&
        dynamic_cast<LabelTextInterface*>(existing) == nullptr &&
        dynamic_cast<ApplyingListInterface*>(existing) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(existing));
    }
}

} // namespace

namespace Accessibility {

void InstallInterfaces() {
    installFactory();
    static QPointer<FocusKeeper> keeper;
    if (keeper.isNull() && QCoreApplication::instance() != nullptr) {
        keeper = new FocusKeeper(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(keeper);
    }
}

void MakeLabelText(QLabel* label) {
    Entry entry;
    entry.role = QAccessible::StaticText;
    entry.labelText = true;
    registerEntry(label, std::move(entry));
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

void MakeApplyingList(QListWidget* list, std::function<void(int)> apply) {
    Entry entry;
    entry.role = QAccessible::List;
    entry.applyRow = std::move(apply);
    registerEntry(list, std::move(entry));
}

void ReportWholeTextSelected(QLineEdit* edit, bool whole) {
    if (edit != nullptr) {
        edit->setProperty(wholeTextSelectedProperty, whole ? QVariant(true) : QVariant());
    }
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
