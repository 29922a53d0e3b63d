#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace {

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

// A readout: a label with a fixed name whose reading is its value and its (read-only) text.
class ReadoutInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadoutInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text which) const override {
        switch (which) {
        case QAccessible::Name:
            return widget()->accessibleName();
        case QAccessible::Value:
            return reading();
        case QAccessible::Description:
            return widget()->accessibleDescription();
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
        const QString all = reading();
        const auto size = static_cast<int>(all.size());
        const int start = std::clamp(startOffset, 0, size);
        const int end = endOffset < 0 ? size : std::clamp(endOffset, start, size);
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(reading().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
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

QAccessibleInterface* factory(const QString&, QObject* object) {
    const Entry* entry = entryFor(object);
    if (entry == nullptr || !object->isWidgetType()) {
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

void registerEntry(QWidget* widget, Entry entry) {
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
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
