#include "MainWindowTestSupport.h"

#include "Accessibility.h"
#include "CaptionGroup.h"
#include "IntegerEdit.h"
#include "PanelCaption.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>

#include <functional>
#include <tuple>
#include <vector>

// That the ticks announce nothing is seen only with a reader attached: Qt sends no events on
// the offscreen platform. The screen-reader system test (tests/system) listens for them.

namespace {

QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

QString nameOf(QObject* object) {
    return accessible(object)->text(QAccessible::Name);
}

} // namespace

class AccessibilityTest : public MainWindowTest {};

TEST_F(AccessibilityTest, EveryControlHasASwedishNameAndTheRightRole) {
    MainWindow& f = start();
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    const std::vector<Case> cases = {
        {&f, QAccessible::Window, QStringLiteral("Tyngdlek")},
        {f.panel->bodyList, QAccessible::List, QStringLiteral("Himlakropp")},
        {f.panel->bounceField, QAccessible::EditableText, QStringLiteral("Studsfaktor i procent")},
        {f.panel->massField, QAccessible::EditableText, QStringLiteral("Massa i kilogram")},
        {f.panel->pauseButton, QAccessible::Button, QStringLiteral("Paus")},
        {f.panel->timeReadout, QAccessible::StaticText, QStringLiteral("Tid")},
        {f.panel->velocityReadout, QAccessible::StaticText, QStringLiteral("Hastighet")},
        {f.panel->energyReadout, QAccessible::StaticText, QStringLiteral("Rörelseenergi")},
        {f.panel->accelerationReadout, QAccessible::StaticText, QStringLiteral("Acceleration")},
        {f.panel->heightReadout, QAccessible::StaticText, QStringLiteral("Höjd")},
        {f.ball, QAccessible::Graphic, QStringLiteral("Bollen")},
        {f.background, QAccessible::Graphic, QStringLiteral("Scenen")},
        {f.ground, QAccessible::Graphic, QStringLiteral("Marken")},
        {f.panel->bodyGroup, QAccessible::Grouping, QStringLiteral("Himlakropp")},
        {f.panel->motionGroup, QAccessible::Grouping, QStringLiteral("Bollens rörelseegenskaper")},
        {f.panel->ballGroup, QAccessible::Grouping, QStringLiteral("Bollens givna egenskaper")},
        {f.panel->motionGroup->captionPanel(), QAccessible::StaticText,
         QStringLiteral("Bollens rörelseegenskaper")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        QAccessibleInterface* iface = accessible(c.widget);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
    }

    // Nothing a reader lands on, walking the tree from the window down, is nameless.
    std::vector<QAccessibleInterface*> pending = {accessible(&f)};
    int visited = 0;
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        ++visited;
        const QString what = node->object() ? node->object()->objectName() : QString();
        SCOPED_TRACE(what.toStdString() + " role " + std::to_string(node->role()));
        if (node->role() == QAccessible::ScrollBar || node->state().invisible) {
            continue;
        }
        EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface* child = node->child(i)) {
                pending.push_back(child);
            }
        }
    }
    EXPECT_GT(visited, 30); // the walk reached the panel's insides
}

TEST_F(AccessibilityTest, TheFieldCaptionsLabelTheFields) {
    MainWindow& f = start();
    const std::vector<std::pair<QLabel*, QWidget*>> pairs = {
        {f.panel->bounceCaption, f.panel->bounceField}, {f.panel->massCaption, f.panel->massField}};
    for (const auto& [label, field] : pairs) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(label->buddy(), field);
        bool labelled = false;
        for (const auto& relation : accessible(field)->relations(QAccessible::Label)) {
            labelled = labelled || relation.first->object() == label;
        }
        EXPECT_TRUE(labelled);
        // A reader speaks the label for the field: it carries the field's name with its unit.
        EXPECT_EQ(accessible(label)->text(QAccessible::Name), field->accessibleName());
    }
    // The captions keep their look: a buddy adds no mnemonic or other text.
    EXPECT_EQ(f.panel->bounceCaption->text(), QStringLiteral("Studsfaktor ="));
    EXPECT_EQ(f.panel->massCaption->text(), QStringLiteral("Massa ="));
}

TEST_F(AccessibilityTest, ReadoutsGiveTheirReadingWithTheUnitWhenAsked) {
    MainWindow& f = start();
    holdTimer(f);
    SimState.t = 2.07L;
    SimState.v = -0.25L;
    f.onTick();
    struct Case {
        QLabel* label;
        QString unit;
    };
    const std::vector<Case> cases = {{f.panel->timeReadout, QStringLiteral("s")},
                                     {f.panel->velocityReadout, QStringLiteral("m/s")},
                                     {f.panel->energyReadout, QStringLiteral("J")},
                                     {f.panel->accelerationReadout, QStringLiteral("m/s²")},
                                     {f.panel->heightReadout, QStringLiteral("m")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        QAccessibleInterface* iface = accessible(c.label);
        const QString expected = Accessibility::SpokenNumber(c.label->text()) + " " + c.unit;
        EXPECT_EQ(iface->text(QAccessible::Value), expected);
        EXPECT_EQ(iface->text(QAccessible::Description), expected);
        // The text is the number as shown, each character placed inside the label, left to
        // right: a reader reviewing the screen puts it between the caption and the unit.
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        const QString shown = Accessibility::SpokenNumber(c.label->text());
        EXPECT_EQ(text->text(0, text->characterCount()), shown);
        EXPECT_EQ(text->text(0, -1), shown);
        const QRect label(c.label->mapToGlobal(QPoint(0, 0)), c.label->size());
        int left = label.left() - 1;
        for (int i = 0; i < text->characterCount(); ++i) {
            const QRect box = text->characterRect(i);
            EXPECT_FALSE(box.isEmpty()) << i;
            EXPECT_TRUE(label.intersects(box)) << i;
            EXPECT_GE(box.left(), left) << i;
            left = box.left();
        }
        EXPECT_TRUE(text->characterRect(text->characterCount()).isEmpty());
        EXPECT_TRUE(iface->state().readOnly);
    }
    EXPECT_EQ(accessible(f.panel->timeReadout)->text(QAccessible::Value), QStringLiteral("2,1 s"));
    EXPECT_EQ(accessible(f.panel->accelerationReadout)->text(QAccessible::Value),
              QStringLiteral("9,8 m/s²"));

    // The value follows the panel without any event in between.
    f.onTick();
    EXPECT_EQ(accessible(f.panel->timeReadout)->text(QAccessible::Value),
              f.panel->timeReadout->text() + " s");
}

// A reader builds a field's line from its attribute runs: they must cover the whole text, or
// "81" is read as "8".
TEST_F(AccessibilityTest, FieldTextsHaveOneAttributeRunOverTheWholeText) {
    MainWindow& f = start();
    for (QLineEdit* field : {static_cast<QLineEdit*>(f.panel->bounceField),
                             static_cast<QLineEdit*>(f.panel->massField)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        QAccessibleTextInterface* text = accessible(field)->textInterface();
        ASSERT_NE(text, nullptr);
        const int count = text->characterCount();
        ASSERT_EQ(text->text(0, -1), field->text());
        for (int offset = 0; offset < count; ++offset) {
            int start = -1;
            int end = -1;
            text->attributes(offset, &start, &end);
            EXPECT_EQ(start, 0) << offset;
            EXPECT_EQ(end, count) << offset;
        }
        field->selectAll();
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, count));
        EXPECT_NE(accessible(field)->editableTextInterface(), nullptr);
    }
}

// A reader announces every change of a field's selection. A step with the arrow keys replaces
// the text, which drops the selection, and selects the whole text when the key is let go; a
// field left with Tab drops its selection. The field shows both; a reader is told the whole
// text stays selected (and hears "Text unselected" for neither).
TEST_F(AccessibilityTest, AReaderIsToldNoUnselectionWhenAFieldStepsOrIsLeft) {
    MainWindow& f = start();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    TIntegerEdit* field = f.panel->bounceField;
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    QAccessibleTextInterface* text = accessible(field)->textInterface();
    ASSERT_NE(text, nullptr);
    const auto told = [text] {
        int start = -1;
        int end = -1;
        text->selection(0, &start, &end);
        return std::make_tuple(text->selectionCount(), start, end);
    };
    ASSERT_EQ(field->selectedText(), field->text());
    const auto whole = [field] { return std::make_tuple(1, 0, int(field->text().size())); };

    struct Step {
        Qt::Key key;
        const char* after;
    };
    // From 81 up and back; then from 99 up to 100, one character more.
    const Step steps[] = {{Qt::Key_Up, "82"}, {Qt::Key_Down, "81"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.after);
        QTest::keyPress(field, s.key);
        EXPECT_EQ(field->text(), QString::fromLatin1(s.after));
        EXPECT_FALSE(field->hasSelectedText()); // shown without a selection while held
        EXPECT_EQ(told(), whole());
        QTest::keyRelease(field, s.key);
        EXPECT_EQ(field->selectedText(), field->text());
        EXPECT_EQ(told(), whole());
    }
    field->setText(QStringLiteral("99"));
    field->selectAll();
    QTest::keyPress(field, Qt::Key_Up);
    EXPECT_EQ(told(), whole());
    QTest::keyRelease(field, Qt::Key_Up);
    EXPECT_EQ(field->text(), QStringLiteral("100"));
    EXPECT_EQ(told(), whole());

    // Typing is not a step: the caret after a typed digit, no selection.
    field->setText(QStringLiteral("5"));
    field->setCursorPosition(1);
    EXPECT_EQ(told(), std::make_tuple(0, 0, 0));
    field->selectAll();

    // Left with Tab (whose key-up the next field gets): the field shows no selection, a
    // reader is told the one it had.
    QTest::keyPress(field, Qt::Key_Tab);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_FALSE(field->hasFocus());
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(told(), std::make_tuple(1, 0, 1));
    // Back with Shift+Tab: the field selects its text again.
    QTest::keyClick(f.panel->massField, Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(told(), whole());
    // Selected in part and left: that part.
    field->setText(QStringLiteral("42"));
    field->setSelection(1, 1);
    QTest::keyPress(field, Qt::Key_Tab);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(told(), std::make_tuple(1, 1, 2));
}

// A reader's mouse review goes down the tree taking the first child whose rectangle holds the
// pointer. The window and the panel list their children from the topmost down, so that this
// finds the control under the pointer, not the scene or the panel's background beneath it.
TEST_F(AccessibilityTest, TheFirstChildUnderAPointIsTheControlOnTop) {
    MainWindow& f = start();
    holdTimer(f);
    const std::function<QAccessibleInterface*(QAccessibleInterface*, QPoint)> firstAt =
        [&firstAt](QAccessibleInterface* node, QPoint at) -> QAccessibleInterface* {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child != nullptr && !child->state().invisible && child->rect().contains(at)) {
                QAccessibleInterface* deeper = firstAt(child, at);
                return deeper != nullptr ? deeper : child;
            }
        }
        return nullptr;
    };
    const auto centre = [](const QWidget* w) { return w->mapToGlobal(w->rect().center()); };
    struct Case {
        const char* what;
        QPoint at;
        QString name;
    };
    const Case cases[] = {
        {"pause button", centre(f.panel->pauseButton), QStringLiteral("Paus")},
        {"readout", centre(f.panel->timeReadout), QStringLiteral("Tid")},
        {"ball", centre(f.ball), QStringLiteral("Bollen")},
        {"field", centre(f.panel->massField), QStringLiteral("Massa i kilogram")},
        {"list entry",
         f.panel->bodyList->viewport()->mapToGlobal(
             f.panel->bodyList->visualItemRect(f.panel->bodyList->item(4)).center()),
         QStringLiteral("Mars")},
        {"open scene", f.mapToGlobal(QPoint(20, f.height() / 3)), QStringLiteral("Scenen")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QAccessibleInterface* found = firstAt(accessible(&f), c.at);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(QAccessible::Name), c.name);
    }
}

TEST_F(AccessibilityTest, SpokenNumbersGetTheirLeadingZeroBack) {
    const std::vector<std::pair<QString, QString>> cases = {
        {",0", "0,0"},    {",5", "0,5"},    {"-,5", "-0,5"}, {".3", "0.3"},
        {"12,5", "12,5"}, {"-3,0", "-3,0"}, {"inf", "inf"},  {"-inf", "-inf"},
        {"nan", "nan"},   {"", ""},         {"-", "-"},
    };
    for (const auto& [readout, spoken] : cases) {
        EXPECT_EQ(Accessibility::SpokenNumber(readout), spoken) << readout.toStdString();
    }
}

TEST_F(AccessibilityTest, TheBallsDescriptionIsItsCurrentHeight) {
    MainWindow& f = start();
    holdTimer(f);
    f.model().placeBall(240, 190); // (576 - 221) / 20 = 17.75 m above the ground
    SimState.y = PTM(190);
    EXPECT_EQ(accessible(f.ball)->text(QAccessible::Description),
              QStringLiteral("Höjd över marken 17,8 m"));
    for (int i = 0; i < 30; ++i) {
        f.onTick();
    }
    EXPECT_EQ(accessible(f.ball)->text(QAccessible::Description),
              QStringLiteral("Höjd över marken ") +
                  Accessibility::SpokenNumber(f.panel->heightReadout->text()) +
                  QStringLiteral(" m"));
}

TEST_F(AccessibilityTest, ThePauseButtonsActionPausesAndResumes) {
    MainWindow& f = start();
    QAccessibleActionInterface* action = accessible(f.panel->pauseButton)->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    ASSERT_TRUE(f.tickTimer->isActive());
    action->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(!f.tickTimer->isActive());
    EXPECT_EQ(nameOf(f.panel->pauseButton), QStringLiteral("Fortsätt"));
    action->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(f.tickTimer->isActive());
    EXPECT_EQ(nameOf(f.panel->pauseButton), QStringLiteral("Paus"));
}
