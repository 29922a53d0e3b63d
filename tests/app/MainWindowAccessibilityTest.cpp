#include "MainWindowTestSupport.h"

#include "Accessibility.h"
#include "CaptionGroup.h"
#include "DropFromHeight.h"
#include "IntegerEdit.h"
#include "LessonActions.h"
#include "LessonTools.h"
#include "PanelCaption.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QDialog>
#include <QMenu>
#include <QScreen>
#include <QTableWidget>

#include <cmath>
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

// Every object of the application that reports the focused state, as "role name".
QStringList focusedObjects() {
    QStringList found;
    std::vector<QAccessibleInterface*> pending = {accessible(qApp)};
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        if (node->state().focused) {
            found << QString::number(node->role()) + QLatin1Char(' ') +
                         node->text(QAccessible::Name);
        }
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface* child = node->child(i)) {
                pending.push_back(child);
            }
        }
    }
    found.sort();
    return found;
}

// The contrast ratio of two colours as the web's accessibility guidelines define it.
double contrast(const QColor& a, const QColor& b) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&channel](const QColor& c) {
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
    state().t = 2.07L;
    state().v = -0.25L;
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
        // The text is the number as shown, padded on the left with spaces, each character
        // placed inside the label, left to right: a reader reviewing the screen puts it
        // between the caption and the unit.
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        const QString shown = Accessibility::SpokenNumber(c.label->text());
        const QString all = text->text(0, text->characterCount());
        EXPECT_EQ(all.trimmed(), shown);
        EXPECT_TRUE(all.endsWith(shown));
        EXPECT_EQ(text->text(0, -1), all);
        const QRect label(c.label->mapToGlobal(QPoint(0, 0)), c.label->size());
        int left = label.left() - 1;
        for (int i = 0; i < text->characterCount(); ++i) {
            const QRect box = text->characterRect(i);
            EXPECT_FALSE(box.isEmpty()) << i;
            EXPECT_TRUE(label.contains(box)) << i;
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

// A reader reviewing the screen keeps each text's length from when the review began and reads
// that many characters later: a readout's text keeps its length while the reading grows and
// shrinks ("9,8", "19,6", ",5", "-13,0"), its lines and attribute runs cover all of it, and
// the padding in front has its boxes inside the label, left of the reading.
TEST_F(AccessibilityTest, AReadoutsTextKeepsItsLengthWhileTheReadingChanges) {
    MainWindow& f = start();
    holdTimer(f);
    const QLabel* label = f.panel->velocityReadout;
    QAccessibleTextInterface* text = accessible(f.panel->velocityReadout)->textInterface();
    ASSERT_NE(text, nullptr);
    const QRect box(label->mapToGlobal(QPoint(0, 0)), label->size());
    const int length = text->characterCount();
    for (const char* reading : {"9,8", "19,6", ",5", "-13,0", "1239,5", "0"}) {
        SCOPED_TRACE(reading);
        f.panel->velocityReadout->setText(QString::fromLatin1(reading));
        const QString spoken = Accessibility::SpokenNumber(QString::fromLatin1(reading));
        EXPECT_EQ(text->characterCount(), length);
        EXPECT_EQ(text->text(0, length),
                  QString(length - spoken.size(), QLatin1Char(' ')) + spoken);
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end),
                  text->text(0, length));
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, length));
        text->attributes(0, &start, &end);
        EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, length));
        const QFontMetrics metrics(label->font());
        const int drawnLeft =
            box.right() + 1 - metrics.horizontalAdvance(label->text()) - label->margin();
        for (int i = 0; i < length; ++i) {
            const QRect at = text->characterRect(i);
            EXPECT_TRUE(box.contains(at)) << i;
            if (i < length - spoken.size()) {
                EXPECT_LE(at.right(), drawnLeft) << i; // padding: left of the drawn reading
            }
        }
    }
    // Every character of every reading in a fall's range stays inside the label, the last one
    // too: the advances of the characters one by one may add up to more than the whole text's.
    for (int tenths = -400; tenths <= 400; ++tenths) {
        const QString reading = QStringLiteral("%1%2,%3")
                                    .arg(tenths < 0 ? QStringLiteral("-") : QString())
                                    .arg(std::abs(tenths) / 10)
                                    .arg(std::abs(tenths) % 10);
        f.panel->velocityReadout->setText(reading);
        ASSERT_EQ(text->characterCount(), length);
        for (int i = 0; i < length; ++i) {
            ASSERT_TRUE(box.contains(text->characterRect(i)))
                << reading.toStdString() << " [" << i << "]";
        }
    }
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
    state().y = PTM(state(), 190);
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

// Only what has the keyboard focus reports the focused state: not the body list's current
// entry once the focus has moved on, not the current cell of a table in a closed window. A
// reader looking for the focus takes the first object that says it has it.
TEST_F(AccessibilityTest, OnlyTheKeyboardFocusReportsFocused) {
    MainWindow& f = start();
    holdTimer(f);
    // A table in a window of its own, its current cell focused, then closed.
    QTableWidget table(2, 2);
    table.setAccessibleName(QStringLiteral("Tabellen"));
    table.show();
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    table.setFocus(Qt::TabFocusReason);
    table.setCurrentCell(1, 1);
    table.close();

    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // A body applied from the list, then on to the bounce factor field.
    f.panel->bodyList->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f.panel->bodyList, Qt::Key_Down);
    QTest::keyClick(f.panel->bodyList, Qt::Key_Return);
    // The list and, standing for it, its current entry.
    const QString listEntry = QString::number(QAccessible::ListItem) + QLatin1Char(' ') +
                              f.panel->bodyList->currentItem()->text();
    EXPECT_EQ(focusedObjects(),
              QStringList(
                  {QString::number(QAccessible::List) + QStringLiteral(" Himlakropp"), listEntry}));
    f.panel->bounceField->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focusedObjects(), QStringList{QString::number(QAccessible::EditableText) +
                                            QStringLiteral(" Studsfaktor i procent")});

    // The table shown and focused again has its current cell where it was.
    table.show();
    table.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&table));
    table.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(std::make_pair(table.currentRow(), table.currentColumn()), std::make_pair(1, 1));
    EXPECT_EQ(focusedObjects(),
              QStringList({QString::number(QAccessible::Table) + QStringLiteral(" Tabellen"),
                           QString::number(QAccessible::Cell) + QLatin1Char(' ')}));
}

// The selected body is white on blue, with the contrast a text needs (4.5:1), whether the
// window is active or not; and the list draws it in those colours.
TEST_F(AccessibilityTest, TheSelectedBodyHasTheContrastOfText) {
    MainWindow& f = start();
    holdTimer(f);
    const QPalette& palette = f.panel->bodyList->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        SCOPED_TRACE(group);
        const QColor back = palette.color(group, QPalette::Highlight);
        const QColor text = palette.color(group, QPalette::HighlightedText);
        EXPECT_GE(contrast(back, text), 4.5) << back.name().toStdString();
        EXPECT_GT(back.blue(), back.red()); // still a blue
    }
    QListWidget* list = f.panel->bodyList;
    const QRect row = list->visualItemRect(list->currentItem());
    const QImage drawn = list->viewport()->grab(row).toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() - 2, drawn.height() / 2).rgb(),
              palette.color(QPalette::Inactive, QPalette::Highlight).rgb());
}

// The scene's menu hides and shows the panel, and its entry says which it does; the keys go
// on in the field they were in.
TEST_F(AccessibilityTest, TheMenuHidesAndShowsThePanel) {
    MainWindow& f = start();
    holdTimer(f);
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.panel->massField->setFocus(Qt::TabFocusReason);
    QMenu* menu = f.lessonTools->actions()->sceneMenu();
    QAction* entry = f.lessonTools->actions()->actPanel;
    ASSERT_TRUE(menu->actions().contains(entry));
    for (const bool hidden : {true, false}) {
        SCOPED_TRACE(hidden);
        f.lessonTools->actions()->popupFromKeyboard();
        EXPECT_EQ(entry->text(),
                  hidden ? QStringLiteral("Dölj panelen") : QStringLiteral("Visa panelen"));
        menu->hide();
        entry->trigger();
        EXPECT_EQ(f.panel->isHidden(), hidden);
    }
    EXPECT_TRUE(f.panel->massField->hasFocus());
    // Hidden another way (a double click on the scene): the menu says so when it opens.
    f.togglePanel();
    f.lessonTools->actions()->popupFromKeyboard();
    EXPECT_EQ(entry->text(), QStringLiteral("Visa panelen"));
    menu->hide();
}

// The height box, a dialog without a parent window, opens over the middle of the main window,
// not in the middle of the screen; near the screen's edge it stays on the screen.
TEST_F(AccessibilityTest, TheHeightBoxOpensOverTheWindow) {
    QWidget window;
    window.resize(300, 200);
    const QRect screen = window.screen()->availableGeometry();
    struct Case {
        const char* what;
        QPoint at;
        bool centred;
    };
    const Case cases[] = {
        {"in the top left corner", screen.topLeft() + QPoint(10, 10), true},
        {"half past the right edge", QPoint(screen.right() - 150, screen.top() + 40), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.move(c.at);
        window.show();
        const TDialogOverWindow placement(&window);
        QDialog dialog;
        dialog.resize(220, 90);
        dialog.show();
        const QRect placed = dialog.frameGeometry();
        EXPECT_TRUE(screen.contains(placed));
        EXPECT_TRUE(window.frameGeometry().intersects(placed));
        if (c.centred) {
            EXPECT_EQ(placed.center(), window.frameGeometry().center());
        }
        dialog.close();
    }
}
