/*
 * Asks the form the questions a screen reader would ask and compares the answers with Swedish
 * texts or with what the labels show. Widgets are reached through their QAccessibleInterface,
 * which reports names, roles, label relations, values and actions. Where a reading matters, the
 * timer is stopped, the global SimState is set and TimerTimer is called by hand. That order
 * counts, since the tick carries the state over to the labels. Expected readings pass through
 * Accessibility::SpokenNumber, because the panel omits a zero before the decimal comma and the
 * spoken text does not.
 */
#include "FormTestSupport.h"

#include "Accessibility.h"
#include "CaptionGroup.h"
#include "PanelCaption.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>

#include <vector>

// That the ticks announce nothing is seen only with a reader attached: Qt sends no events on
// the offscreen platform. The screen-reader system test (tests/system) listens for them.

namespace {

// Qt keeps ownership of the returned interface, so callers must not delete it. The result is null
// when Qt has no interface for the object.
QAccessibleInterface* accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Dereferences the interface unchecked, so pass only objects known to have one.
QString nameOf(QObject* object) {
    return accessible(object)->text(QAccessible::Name);
}

} // namespace

class AccessibilityTest : public FormTest {};

// Works in two passes: a table of known controls with exact names and roles, then a walk over the
// whole tree that catches unnamed nodes the table does not list.
TEST_F(AccessibilityTest, EveryControlHasASwedishNameAndTheRightRole) {
    TForm1& f = start();
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    };
    const std::vector<Case> cases = {
        {&f, QAccessible::Window, QStringLiteral("Tyngdlek")},
        {f.lbPlanetSelector, QAccessible::List, QStringLiteral("Himlakropp")},
        {f.eK, QAccessible::EditableText, QStringLiteral("Studsfaktor i procent")},
        {f.e_m, QAccessible::EditableText, QStringLiteral("Massa i kilogram")},
        {f.btnPause, QAccessible::Button, QStringLiteral("Paus")},
        {f.lbl_t, QAccessible::StaticText, QStringLiteral("Tid")},
        {f.lbl_v, QAccessible::StaticText, QStringLiteral("Hastighet")},
        {f.lbl_E, QAccessible::StaticText, QStringLiteral("Rörelseenergi")},
        {f.lbl_a, QAccessible::StaticText, QStringLiteral("Acceleration")},
        {f.lbl_h, QAccessible::StaticText, QStringLiteral("Höjd")},
        {f.Ball, QAccessible::Graphic, QStringLiteral("Bollen")},
        {f.img_bk, QAccessible::Graphic, QStringLiteral("Scenen")},
        {f.img_gr, QAccessible::Graphic, QStringLiteral("Marken")},
        {f.cgPlanetSelector, QAccessible::Grouping, QStringLiteral("Himlakropp")},
        {f.cgProperties, QAccessible::Grouping, QStringLiteral("Bollens rörelseegenskaper")},
        {f.cgBallProperties, QAccessible::Grouping, QStringLiteral("Bollens givna egenskaper")},
        {f.cgProperties->captionPanel(), QAccessible::StaticText,
         QStringLiteral("Bollens rörelseegenskaper")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widget->objectName().toStdString());
        QAccessibleInterface* iface = accessible(c.widget);
        // Stops the test here, since the next lines dereference the pointer.
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), c.role);
        EXPECT_EQ(iface->text(QAccessible::Name), c.name);
    }

    // Nothing a reader lands on, walking the tree from the window down, is nameless.
    std::vector<QAccessibleInterface*> pending = {accessible(&f)};
    int visited = 0;
    // Depth-first walk with the vector as a stack. Children are pushed only for nodes that pass
    // the check below, so skipping a node also skips its whole subtree.
    while (!pending.empty()) {
        QAccessibleInterface* node = pending.back();
        pending.pop_back();
        ++visited;
        // A node need not have a QObject behind it, so the trace falls back to an empty name and
        // still gives the role.
        const QString what = node->object() ? node->object()->objectName() : QString();
        SCOPED_TRACE(what.toStdString() + " role " + std::to_string(node->role()));
        // Scroll bars and invisible nodes may be nameless. They have already been counted in
        // visited.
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

// Setting a buddy is what makes Qt report the caption as a label of the field, so the test checks
// both the buddy pointer and the relation a reader sees.
TEST_F(AccessibilityTest, TheFieldCaptionsLabelTheFields) {
    TForm1& f = start();
    const std::vector<std::pair<QLabel*, QWidget*>> pairs = {{f.Label8, f.eK}, {f.Label13, f.e_m}};
    for (const auto& [label, field] : pairs) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(label->buddy(), field);
        bool labelled = false;
        // A field may have several label relations; it is enough that one of them leads back to
        // the caption.
        for (const auto& relation : accessible(field)->relations(QAccessible::Label)) {
            labelled = labelled || relation.first->object() == label;
        }
        EXPECT_TRUE(labelled);
    }
    // The captions keep their look: a buddy adds no mnemonic or other text.
    EXPECT_EQ(f.Label8->text(), QStringLiteral("Studsfaktor ="));
    EXPECT_EQ(f.Label13->text(), QStringLiteral("Massa ="));
}

TEST_F(AccessibilityTest, ReadoutsGiveTheirReadingWithTheUnitWhenAsked) {
    TForm1& f = start();
    f.Timer->stop();
    // The tick adds 0.01 s, so t becomes 2.08 and reads 2,1. The velocity becomes -0.25 + 9.78 *
    // 0.01 = -0.1522, which the panel shows without its zero, so the spoken form has to differ
    // from the label.
    SimState.t = 2.07L;
    SimState.v = -0.25L;
    f.TimerTimer();
    struct Case {
        QLabel* label;
        QString unit;
    };
    const std::vector<Case> cases = {{f.lbl_t, QStringLiteral("s")},
                                     {f.lbl_v, QStringLiteral("m/s")},
                                     {f.lbl_E, QStringLiteral("J")},
                                     {f.lbl_a, QStringLiteral("m/s²")},
                                     {f.lbl_h, QStringLiteral("m")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->objectName().toStdString());
        QAccessibleInterface* iface = accessible(c.label);
        const QString expected = Accessibility::SpokenNumber(c.label->text()) + " " + c.unit;
        EXPECT_EQ(iface->text(QAccessible::Value), expected);
        // A reader may fetch the reading through the text interface instead of the value, so both
        // routes must give the same string, unit included.
        QAccessibleTextInterface* text = iface->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(0, text->characterCount()), expected);
        // An end offset of -1 stands for the end of the text.
        EXPECT_EQ(text->text(0, -1), expected);
        EXPECT_TRUE(iface->state().readOnly);
    }
    EXPECT_EQ(accessible(f.lbl_t)->text(QAccessible::Value), QStringLiteral("2,1 s"));
    EXPECT_EQ(accessible(f.lbl_a)->text(QAccessible::Value), QStringLiteral("9,8 m/s²"));

    // The value follows the panel without any event in between.
    f.TimerTimer();
    // No SpokenNumber is needed here: at 2.09 s the label already has a digit before the comma.
    EXPECT_EQ(accessible(f.lbl_t)->text(QAccessible::Value), f.lbl_t->text() + " s");
}

// A zero goes in only where the decimal separator, comma or point, has no digit before it, and it
// goes after a minus sign. Whole numbers with digits, inf, nan, a lone minus and the empty string
// come back unchanged.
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
    TForm1& f = start();
    f.Timer->stop();
    f.TogglePause();
    f.Ball->move(240, 190); // (576 - 221) / 20 = 17.75 m above the ground
    // Moving the widget does not move the simulated ball, so the state is set to the same pixel
    // row.
    SimState.y = PTM(190);
    EXPECT_EQ(accessible(f.Ball)->text(QAccessible::Description),
              QStringLiteral("Höjd över marken 17,8 m"));
    // Ticks called directly move the ball without waiting for the real timer. The description must
    // then agree with the height label, apart from the restored zero.
    for (int i = 0; i < 30; ++i) {
        f.TimerTimer();
    }
    EXPECT_EQ(accessible(f.Ball)->text(QAccessible::Description),
              QStringLiteral("Höjd över marken ") + Accessibility::SpokenNumber(f.lbl_h->text()) +
                  QStringLiteral(" m"));
}

// The same press action is used twice, so the test also covers that the button's name changes to
// what the next press will do.
TEST_F(AccessibilityTest, ThePauseButtonsActionPausesAndResumes) {
    TForm1& f = start();
    QAccessibleActionInterface* action = accessible(f.btnPause)->actionInterface();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    ASSERT_TRUE(f.Timer->isActive());
    action->doAction(QAccessibleActionInterface::pressAction());
    // The press may take effect only once events are processed, so this waits with the event loop
    // running instead of checking at once.
    QTRY_VERIFY(!f.Timer->isActive());
    EXPECT_EQ(nameOf(f.btnPause), QStringLiteral("Fortsätt"));
    action->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(f.Timer->isActive());
    EXPECT_EQ(nameOf(f.btnPause), QStringLiteral("Paus"));
}
