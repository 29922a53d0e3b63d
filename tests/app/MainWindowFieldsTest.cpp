/*
 * Tests the window's bounce and mass fields, their refusals and context menu, and the dialog that
 * sets the scale. The tests type, paste or press keys in a field, then compare its text, the
 * simulation's k, m or ppm and the message boxes that were recorded. Single tests cover the
 * special paths, while tables of cases run the same steps over many inputs. The fixture clears the
 * start question first, so a count of boxes covers just what the test caused; answers for the
 * scale dialog must be queued before the key that opens it.
 */
#include "MainWindowTestSupport.h"

#include "../controls/FieldActions.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include <map>

namespace {

// Matched against the whole text of a box, so a change of wording in the window has to be made
// here too.
const QString kMessage = QStringLiteral("Orimligt värde. Studsfaktorn måste vara mer än eller "
                                        "lika med 0 %.");
const QString mMessage = QStringLiteral("Orimligt värde. Massan måste vara mer än 0 kg.");

// Selecting everything first makes the first key replace the old text. The keys arrive one at a
// time, so the field also passes through the texts in between: 150 is seen as 1, 15 and 150.
void replaceText(TIntegerEdit* field, const QString& typed) {
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, typed);
}

} // namespace

class FieldsTest : public MainWindowTest {
protected:
    // Hides the fixture's version that takes a flag: the window here is started running, with the
    // list of messages emptied.
    MainWindow& startStill() {
        MainWindow& f = MainWindowTest::startStill(true);
        dialogs.messages.clear();
        return f;
    }

    // Counts the boxes with exactly this text and checks the look of those only. Other boxes are
    // passed over, so a test that must rule them out also checks the size of the list. EXPECT is
    // needed here, since ASSERT returns without a value and does not compile in a function that
    // returns int.
    int boxesWith(const QString& text) const {
        int n = 0;
        for (const auto& call : dialogs.messages) {
            if (call.text == text) {
                EXPECT_EQ(call.caption, QStringLiteral("Tyngdlek"));
                EXPECT_EQ(call.buttons, TMsgButtons::Ok);
                EXPECT_EQ(call.icon, TMsgIcon::None);
                ++n;
            }
        }
        return n;
    }
};

// The arrow takes 0 to -1, which is refused. Writing 0 back into the field must not raise a second
// box.
TEST_F(FieldsTest, DownArrowBelowZeroIsRefusedOnceAndResetsTheBounceFactor) {
    MainWindow& f = startStill();
    replaceText(f.panel->bounceField, QStringLiteral("0"));
    ASSERT_EQ(state().k, 0.0L);
    QTest::keyClick(f.panel->bounceField, Qt::Key_Down);
    EXPECT_EQ(boxesWith(kMessage), 1);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(f.panel->bounceField->text(), QStringLiteral("0"));
    EXPECT_EQ(state().k, 0.0L);
}

TEST_F(FieldsTest, APastedNegativeBounceFactorIsRefused) {
    MainWindow& f = startStill();
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    f.panel->bounceField->selectAll();
    f.panel->bounceField->paste();
    EXPECT_EQ(boxesWith(kMessage), 1);
    EXPECT_EQ(f.panel->bounceField->text(), QStringLiteral("0"));
    // The factor was 0.81 before, so a refused value sets it to 0 and does not bring back the last
    // good one.
    EXPECT_EQ(state().k, 0.0L);
}

// Shift+Insert pastes into the field through the window; the pasted value is checked like a
// typed one.
TEST_F(FieldsTest, ShiftInsertPastesIntoTheField) {
    MainWindow& f = startStill();
    QApplication::setActiveWindow(&f);
    // The focus widget is null until the window is active, so the check of the focus below depends
    // on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.panel->bounceField, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), f.panel->bounceField);
    f.panel->bounceField->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("42"));
    // Sent to the window's handle, not to the field, so that the key takes the usual way through
    // shortcut handling before it reaches the focused field.
    QTest::keyClick(f.windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.panel->bounceField->text(), QStringLiteral("42"));
    // Written as a product because the comparison is exact: 42 * 0.01L and 0.42L may differ in
    // their last bits.
    EXPECT_EQ(state().k, 42 * 0.01L);

    f.panel->bounceField->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    QTest::keyClick(f.windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(boxesWith(kMessage), 1);
    EXPECT_EQ(f.panel->bounceField->text(), QStringLiteral("0"));
    EXPECT_EQ(state().k, 0.0L);
}

// The field's context menu shows beside an entry only a shortcut that does that in the field:
// the control characters (Ctrl+V, Ctrl+A, ...) are swallowed there, so they are not offered.
TEST_F(FieldsTest, TheContextMenuShowsOnlyShortcutsThatWork) {
    MainWindow& f = startStill();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.panel->bounceField, Qt::RightButton, {}, QPoint(10, 10));
    // The menu must already be open when the click returns. One run with its own event loop would
    // hold the test inside the click.
    QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no context menu";

    std::map<QString, QString> shortcuts; // entry without its accelerator mark -> shortcut
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        // Qt keeps the shortcut shown in a menu behind a tab in the entry's text. An entry without
        // a tab gets an empty string, which makes an empty key sequence, and the loop over the
        // keys below then has nothing to check.
        const QStringList parts = action->text().split(QLatin1Char('\t'));
        QString name = parts.first();
        name.remove(QLatin1Char('&'));
        shortcuts[name] = parts.size() > 1 ? parts.at(1) : QString();
    }
    // The texts have been copied to the map, so the popup can go before the first check that might
    // leave the test.
    menu->close();

    ASSERT_EQ(shortcuts.count(QStringLiteral("Klistra in")), 1u) << "menu in Swedish";
    // Both sides are turned into Qt's portable spelling, so the platform's own names for the keys
    // do not matter.
    EXPECT_EQ(
        QKeySequence(shortcuts[QStringLiteral("Klistra in")], QKeySequence::NativeText).toString(),
        QKeySequence(Qt::SHIFT | Qt::Key_Insert).toString());
    // A missing entry is caught here as well: the map's [] adds it with an empty shortcut, which
    // does not equal the expected one.
    EXPECT_EQ(
        QKeySequence(shortcuts[QStringLiteral("Kopiera")], QKeySequence::NativeText).toString(),
        QKeySequence(Qt::CTRL | Qt::Key_Insert).toString());
    EXPECT_EQ(
        QKeySequence(shortcuts[QStringLiteral("Klipp ut")], QKeySequence::NativeText).toString(),
        QKeySequence(Qt::SHIFT | Qt::Key_Delete).toString());
    // No Ctrl with a letter: each of those types a control character, which is swallowed.
    for (const auto& [name, shortcut] : shortcuts) {
        const QKeySequence sequence(shortcut, QKeySequence::NativeText);
        for (int i = 0; i < sequence.count(); ++i) {
            const QKeyCombination key = sequence[i];
            const bool ctrlLetter = (key.keyboardModifiers() & Qt::ControlModifier) &&
                                    key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z;
            EXPECT_FALSE(ctrlLetter) << name.toStdString() << ": " << shortcut.toStdString();
            // Nor keys that ordinary keyboards lack.
            EXPECT_FALSE(key.key() >= Qt::Key_F13 && key.key() <= Qt::Key_F35)
                << name.toStdString() << ": " << shortcut.toStdString();
        }
    }
}

// One row of typed text. Both k and m are given whichever field is typed in, so each row also
// shows that the other value stays put.
struct TypedCase {
    const char* field;
    const char* typed;
    const char* shown;
    Extended k;
    Extended m;
    int boxes;
};

class TypedFieldTest : public FieldsTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedFieldTest, TypedTextSetsTheValueOrIsRefused) {
    MainWindow& f = startStill();
    // Found by object name, so the names in the table must be those set on the window's fields.
    TIntegerEdit* field = f.findChild<TIntegerEdit*>(QLatin1String(GetParam().field));
    ASSERT_NE(field, nullptr);
    replaceText(field, QString::fromUtf8(GetParam().typed));
    EXPECT_EQ(field->text(), QString::fromUtf8(GetParam().shown));
    EXPECT_EQ(state().k, GetParam().k);
    EXPECT_EQ(state().m, GetParam().m);
    // The total is compared first and the matching boxes afterwards. When both equal the same
    // number, no box with another text has appeared.
    EXPECT_EQ(static_cast<int>(dialogs.messages.size()), GetParam().boxes);
    if (GetParam().boxes > 0) {
        EXPECT_EQ(boxesWith(field == f.panel->bounceField ? kMessage : mMessage), GetParam().boxes);
    }
}

// Too large a value is brought down to the maximum without a box: 150 becomes 100, and 2147483647
// becomes 1000000000. A lone point counts as 0, which is a valid bounce factor but not a valid
// mass, so the mass goes back to 10 with one box.
INSTANTIATE_TEST_SUITE_P(
    Fields, TypedFieldTest,
    ::testing::Values(TypedCase{"bounceField", "150", "100", 1.0L, 10.0L, 0},
                      TypedCase{"bounceField", "45", "45", 45 * 0.01L, 10.0L, 0},
                      TypedCase{"bounceField", ".", "0", 0.0L, 10.0L, 0},
                      TypedCase{"massField", "0", "10", 0.81L, 10.0L, 1},
                      TypedCase{"massField", ".", "10", 0.81L, 10.0L, 1},
                      TypedCase{"massField", "250", "250", 0.81L, 250.0L, 0},
                      TypedCase{"massField", "2147483647", "1000000000", 0.81L, 1e9L, 0}));

// The fields' shared table through the window's own two fields: the text shown once the
// window has answered, and its refusal where there is one. The page's test plays the same
// table in the browser.
class FieldsTableInTheWindow : public FieldsTest,
                               public ::testing::WithParamInterface<fieldcases::Case> {};

TEST_P(FieldsTableInTheWindow, ShowsWhatThePageShows) {
    const fieldcases::Case& c = GetParam();
    MainWindow& f = startStill();
    // Any name other than bounce selects the mass field, so a third kind of field in the table
    // needs a branch here.
    TIntegerEdit* field = c.field == "bounce" ? f.panel->bounceField : f.panel->massField;
    ASSERT_EQ(field->minimum(), c.bounds.min) << "the table's bounds are the window's";
    ASSERT_EQ(field->maximum(), c.bounds.max);
    ASSERT_EQ(field->maxLength(), c.bounds.maxLength);
    field->setFocus();
    StartFieldCase(*field, c);
    // Boxes raised by the starting text would otherwise be counted as the result of the actions.
    ASSERT_TRUE(dialogs.messages.empty()) << "a starting text the window refuses";
    for (const fieldcases::Action& action : c.actions) {
        DoFieldAction(field, action);
    }
    EXPECT_EQ(field->text().toStdString(), c.windowShown);
    std::vector<std::string> messages;
    for (const auto& call : dialogs.messages) {
        messages.push_back(call.text.toStdString());
    }
    // Comparing whole lists checks number and text together: exactly the one message of the case,
    // or none.
    EXPECT_EQ(messages,
              c.message ? std::vector<std::string>{*c.message} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, FieldsTableInTheWindow, ::testing::ValuesIn(fieldcases::All()),
                         [](const ::testing::TestParamInfo<fieldcases::Case>& info) {
                             // The names must be unique within the suite and made of characters
                             // GoogleTest accepts; the index is passed along with the case.
                             return fieldcases::TestName(info.param, info.index);
                         });

// The mass returns to the fixed value 10, not to the 1 that was valid just before.
TEST_F(FieldsTest, MassDownToZeroIsRefusedAndReset) {
    MainWindow& f = startStill();
    replaceText(f.panel->massField, QStringLiteral("1"));
    QTest::keyClick(f.panel->massField, Qt::Key_Down);
    EXPECT_EQ(boxesWith(mMessage), 1);
    EXPECT_EQ(f.panel->massField->text(), QStringLiteral("10"));
    EXPECT_EQ(state().m, 10.0L);
}

TEST_F(FieldsTest, AnEmptiedFieldKeepsTheLastValue) {
    MainWindow& f = startStill();
    for (TIntegerEdit* field : {f.panel->bounceField, f.panel->massField}) {
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        EXPECT_TRUE(field->text().isEmpty());
    }
    EXPECT_EQ(state().k, 0.81L);
    EXPECT_EQ(state().m, 10.0L);
    EXPECT_TRUE(dialogs.messages.empty());
}

// One answer to the scale dialog. A null report means that the answer is accepted, and icon is
// then not looked at; otherwise ppm is the old scale of 20, which a bad answer leaves in force.
struct ScaleCase {
    const char* answer;
    int ppm;
    const char* report; // error report text, or a refusal box naming the range
    TMsgIcon icon;
};

class ScaleDialogTest : public FieldsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleDialogTest, TheAnswerSetsTheScaleOrIsRefused) {
    MainWindow& f = startStill();
    dialogs.inputAnswers = {QString::fromUtf8(GetParam().answer)};
    QTest::keyClick(f.panel->bounceField, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);

    ASSERT_EQ(dialogs.inputs.size(), 1u);
    EXPECT_EQ(dialogs.inputs[0].caption, QStringLiteral("Tyngdlek"));
    EXPECT_EQ(dialogs.inputs[0].prompt, QStringLiteral("Ange antalet bildpunkter per meter:"));
    EXPECT_EQ(dialogs.inputs[0].defaultText, QStringLiteral("20"));
    EXPECT_EQ(state().ppm, GetParam().ppm);
    if (GetParam().report == nullptr) {
        EXPECT_TRUE(dialogs.messages.empty());
    } else {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(GetParam().report));
        EXPECT_EQ(dialogs.messages[0].icon, GetParam().icon);
        EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("Tyngdlek"));
    }
}

#define RANGE_REFUSAL "Orimligt värde. Skalan måste vara mellan 1 och 100000 bildpunkter per meter."

// Two kinds of failure are told apart. Text that is no 32-bit integer, with a trailing blank or
// 99999999999, gives an error report that quotes it; an integer outside 1 to 100000, even
// 2147483647, gives the plain refusal. A dollar sign marks hexadecimal, so $10 is 16.
INSTANTIATE_TEST_SUITE_P(
    Answers, ScaleDialogTest,
    ::testing::Values(ScaleCase{"20", 20, nullptr, TMsgIcon::None}, // Cancel returns the default
                      ScaleCase{"40", 40, nullptr, TMsgIcon::None},
                      ScaleCase{"$10", 16, nullptr, TMsgIcon::None},
                      ScaleCase{"100000", 100000, nullptr, TMsgIcon::None},
                      ScaleCase{"abc", 20, "'abc' is not a valid integer value.", TMsgIcon::Error},
                      ScaleCase{"", 20, "'' is not a valid integer value.", TMsgIcon::Error},
                      ScaleCase{"40 ", 20, "'40 ' is not a valid integer value.", TMsgIcon::Error},
                      ScaleCase{"99999999999", 20, "'99999999999' is not a valid integer value.",
                                TMsgIcon::Error},
                      ScaleCase{"0", 20, RANGE_REFUSAL, TMsgIcon::None},
                      ScaleCase{"-5", 20, RANGE_REFUSAL, TMsgIcon::None},
                      ScaleCase{"100001", 20, RANGE_REFUSAL, TMsgIcon::None},
                      ScaleCase{"2147483647", 20, RANGE_REFUSAL, TMsgIcon::None}));

TEST_F(FieldsTest, ANewScaleDrawsTheBallAtTheSameHeightInMetres) {
    MainWindow& f = startStill();
    // With no acceleration and no speed a tick moves nothing and just redraws the ball from y,
    // here 5 m * 20 = row 100.
    state().a = 0;
    state().v = 0;
    state().y = 5;
    f.onTick();
    EXPECT_EQ(f.ball->y(), 100);

    dialogs.inputAnswers = {QStringLiteral("40")};
    QTest::keyClick(f.panel->bounceField, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier);
    // The position is held in metres, so the new scale leaves it alone. Only the next tick draws
    // the ball at 5 * 40 = row 200.
    EXPECT_EQ(state().y, 5.0L);
    f.onTick();
    EXPECT_EQ(f.ball->y(), 200);
}

struct KeyCase {
    const char* field;
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    bool opens;
};

class ScaleKeyTest : public FieldsTest, public ::testing::WithParamInterface<KeyCase> {};

// Both Enter keys work, and an extra Shift does no harm. Ctrl or Alt alone, another key or the
// mass field must not open anything.
TEST_P(ScaleKeyTest, OnlyCtrlAltEnterInTheBounceFieldOpensTheDialog) {
    MainWindow& f = startStill();
    TIntegerEdit* field = f.findChild<TIntegerEdit*>(QLatin1String(GetParam().field));
    QTest::keyClick(field, GetParam().key, GetParam().modifiers);
    EXPECT_EQ(dialogs.inputs.size(), GetParam().opens ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScaleKeyTest,
    ::testing::Values(
        KeyCase{"bounceField", Qt::ControlModifier | Qt::AltModifier, Qt::Key_Return, true},
        KeyCase{"bounceField", Qt::ControlModifier | Qt::AltModifier, Qt::Key_Enter, true},
        KeyCase{"bounceField", Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier,
                Qt::Key_Return, true},
        KeyCase{"bounceField", Qt::NoModifier, Qt::Key_Return, false},
        KeyCase{"bounceField", Qt::ControlModifier, Qt::Key_Return, false},
        KeyCase{"bounceField", Qt::AltModifier, Qt::Key_Return, false},
        KeyCase{"bounceField", Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space, false},
        KeyCase{"massField", Qt::ControlModifier | Qt::AltModifier, Qt::Key_Return, false}));

// Unlike the question about the drop height, a refusal box does not pause the simulation. The time
// is read twice inside the hook, so ticks from before the box opened do not count.
TEST_F(FieldsTest, TheSimulationGoesOnBehindABoxWhileItRuns) {
    MainWindow& f = start();
    f.tickTimer->start();
    Extended whileOpen = 0;
    Extended before = 0;
    dialogs.whileOpen = [&] {
        before = state().t;
        // Waits while handling events, which the tick timer needs; a plain sleep would let no tick
        // through.
        QTest::qWait(100);
        whileOpen = state().t;
    };
    replaceText(f.panel->massField, QStringLiteral("0"));
    EXPECT_GT(whileOpen, before);
    EXPECT_EQ(state().m, 10.0L);
}
