#include "IntegerEdit.h"
#include "IntConvert.h"
#include "IntegerField.h"
#include "QtPrinters.h"

#include "FieldActions.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<QString>;

// A field as the window places it, with a record of the text every changed() sees.
class IntegerEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        edit.setMinimum(0);
        edit.setMaximum(100);
        edit.show();
        edit.setFocus();
        QObject::connect(&edit, &TIntegerEdit::changed, [this] { seen.push_back(edit.text()); });
    }

    // Puts a starting text in place and forgets what it reported.
    void start(const QString& text) {
        edit.setText(text);
        seen.clear();
    }

    TIntegerEdit edit;
    Texts seen;
};

struct EditCase {
    const char* before;
    Qt::Key key;
    const char* left;
    Texts seen;
};

class TypedEdits : public IntegerEditTest, public ::testing::WithParamInterface<EditCase> {};

// The text a keystroke makes, what is left of it and every changed() with the text it sees.
TEST_P(TypedEdits, ReportsInNestingOrder) {
    const EditCase& c = GetParam();
    start(QString::fromLatin1(c.before));
    QTest::keyClick(&edit, c.key);
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.left));
    EXPECT_EQ(seen, c.seen);
}

INSTANTIATE_TEST_SUITE_P(
    MinZeroMaxHundred, TypedEdits,
    ::testing::Values(
        EditCase{"", Qt::Key_5, "5", {"5"}}, EditCase{"50", Qt::Key_0, "100", {"100", "100"}},
        EditCase{"0", Qt::Key_5, "5", {"5", "5"}}, EditCase{"5", Qt::Key_Period, "0", {"0", "0"}},
        EditCase{"5", Qt::Key_Backspace, "", {}}, EditCase{"12", Qt::Key_Backspace, "1", {"1"}},
        // Filtered: nothing changes and nothing is reported.
        EditCase{"5", Qt::Key_Minus, "5", {}}, EditCase{"5", Qt::Key_Comma, "5", {}},
        EditCase{"5", Qt::Key_Space, "5", {}}, EditCase{"5", Qt::Key_A, "5", {}},
        EditCase{"5", Qt::Key_Plus, "5", {}}, EditCase{"5", Qt::Key_Dollar, "5", {}},
        EditCase{"5", Qt::Key_Return, "5", {}}, EditCase{"5", Qt::Key_Escape, "5", {}}));

struct StepCase {
    const char* before;
    Qt::Key key;
    Texts seen;
    const char* left;
    bool selected;
};

class ArrowSteps : public IntegerEditTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ArrowSteps, StepClampAndSelectAtKeyUp) {
    const StepCase& c = GetParam();
    start(QString::fromLatin1(c.before));
    Texts keyDownSaw;
    QObject::connect(&edit, &TIntegerEdit::keyDown, [&](int key, Qt::KeyboardModifiers) {
        EXPECT_EQ(key, c.key);
        keyDownSaw.push_back(edit.text());
        // The key-down report comes after every changed() of the step.
        EXPECT_EQ(seen, c.seen);
    });
    QTest::keyPress(&edit, c.key);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(keyDownSaw, Texts{QString::fromLatin1(c.left)});
    EXPECT_EQ(TIntegerEdit::Stepped(), c.selected);
    EXPECT_FALSE(edit.hasSelectedText());
    QTest::keyRelease(&edit, c.key);
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.left));
    EXPECT_EQ(edit.hasSelectedText(), c.selected);
    if (c.selected) {
        EXPECT_EQ(edit.selectedText(), edit.text());
    }
}

INSTANTIATE_TEST_SUITE_P(MinZeroMaxHundred, ArrowSteps,
                         ::testing::Values(StepCase{"5", Qt::Key_Up, {"6"}, "6", true},
                                           StepCase{"100", Qt::Key_Up, {"100", "100"}, "100", true},
                                           StepCase{"0", Qt::Key_Down, {"-1", "0"}, "0", true},
                                           StepCase{"50", Qt::Key_Down, {"49"}, "49", true},
                                           StepCase{"", Qt::Key_Up, {}, "", false},
                                           StepCase{"", Qt::Key_Down, {}, "", false}));

struct AnsweredStepCase {
    const char* before;
    Qt::Key key;
    // What the owner does with the step's first value: assigns this text instead.
    const char* refused;
    const char* reset;
    Texts seen;
    const char* left;
    bool selected;
};

class IntegerEditAnsweredSteps : public IntegerEditTest,
                                 public ::testing::WithParamInterface<AnsweredStepCase> {};

// The step reads the field again once its owner has answered the first value: a reset the
// owner made stands, and only a text still past the bound is given the bound.
TEST_P(IntegerEditAnsweredSteps, ReadTheFieldAgainAfterTheOwner) {
    const AnsweredStepCase& c = GetParam();
    start(QString::fromLatin1(c.before));
    QObject::connect(&edit, &TIntegerEdit::changed, [&] {
        if (edit.text() == QLatin1String(c.refused)) {
            edit.setText(QString::fromLatin1(c.reset));
        }
    });
    QTest::keyClick(&edit, c.key);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.left));
    EXPECT_EQ(edit.hasSelectedText(), c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    MinZeroMaxHundred, IntegerEditAnsweredSteps,
    ::testing::Values(
        // As the window refuses a bounce factor below 0 %: reset to 0, nothing more.
        AnsweredStepCase{"0", Qt::Key_Down, "-1", "0", {"-1", "0"}, "0", true},
        // A reset above the bottom bound stays, it is not taken down to the bound.
        AnsweredStepCase{"0", Qt::Key_Down, "-1", "10", {"-1", "10"}, "10", true},
        // A reset the step moved past its bound gets the bound.
        AnsweredStepCase{"50", Qt::Key_Down, "49", "-3", {"49", "-3", "0"}, "0", true},
        // Up reads again too, but only against the top bound.
        AnsweredStepCase{"5", Qt::Key_Up, "6", "-3", {"6", "-3"}, "-3", true},
        // An owner that empties the field: the step has nothing to read back.
        AnsweredStepCase{"5", Qt::Key_Up, "6", "", {"6"}, "", false}));

TEST_F(IntegerEditTest, ArrowsStepWhateverModifiersAreHeldAndStayInTheField) {
    start("5");
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "6");
    // Consumed: a parent never sees them.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&edit, &down);
    EXPECT_TRUE(down.isAccepted());
    EXPECT_EQ(edit.text(), "5");
}

TEST_F(IntegerEditTest, KeyDownReportsEveryKeyAndPrecedesTheCharacterFilter) {
    start("5");
    std::vector<int> keys;
    std::vector<QChar> typed;
    QObject::connect(&edit, &TIntegerEdit::keyDown, [&](int key, Qt::KeyboardModifiers) {
        keys.push_back(key);
        EXPECT_EQ(typed.size() + 1, keys.size()) << "key-down after the character";
    });
    QObject::connect(&edit, &TIntegerEdit::keyPressed, [&](QChar& ch) {
        typed.push_back(ch);
        EXPECT_EQ(typed.size(), keys.size());
    });
    QTest::keyClick(&edit, Qt::Key_Minus);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Left); // types nothing
    ASSERT_EQ(keys, (std::vector<int>{Qt::Key_Minus, Qt::Key_Return, Qt::Key_Left}));
    EXPECT_EQ(typed, (std::vector<QChar>{QLatin1Char('-'), QChar(0x0D)}));
}

TEST_F(IntegerEditTest, KeyPressHandlerMayReplaceTheCharacter) {
    start("1");
    QObject::connect(&edit, &TIntegerEdit::keyPressed, [](QChar& ch) {
        if (ch == QLatin1Char('a')) {
            ch = QLatin1Char('2');
        } else if (ch == QLatin1Char('3')) {
            ch = QChar(); // discard
        }
    });
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text(), "12");
    QTest::keyClick(&edit, Qt::Key_3);
    EXPECT_EQ(edit.text(), "12");
}

TEST_F(IntegerEditTest, PeriodGivesTheTextOfMin) {
    edit.setMinimum(3);
    start("5");
    QTest::keyClick(&edit, Qt::Key_Period);
    EXPECT_EQ(edit.text(), "3");
    EXPECT_EQ(seen, (Texts{"3", "3"}));
}

TEST_F(IntegerEditTest, ThirtyTwoBitLimits) {
    edit.setMaximum(1000000000);
    edit.setMaxLength(10);
    start("");
    QTest::keyClicks(&edit, "2147483647");
    EXPECT_EQ(edit.text(), "1000000000");
    start("");
    QTest::keyClicks(&edit, "2147483648");
    EXPECT_EQ(edit.text(), "0");
    // The length limit holds for typing.
    start("100000000");
    QTest::keyClicks(&edit, "00");
    EXPECT_EQ(edit.text(), "1000000000");
    EXPECT_EQ(seen, (Texts{"1000000000"}));
}

TEST_F(IntegerEditTest, StepsSaturateAtTheThirtyTwoBitRange) {
    edit.setMinimum(std::numeric_limits<int>::min());
    edit.setMaximum(std::numeric_limits<int>::max());
    start("2147483647");
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), "2147483647");
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(edit.hasSelectedText());
    start("-2147483648");
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.text(), "-2147483648");
    EXPECT_TRUE(seen.empty());
}

TEST_F(IntegerEditTest, AssignmentsRunChangeAndEqualTextsDoNothing) {
    edit.setText("007");
    EXPECT_EQ(edit.text(), "7");
    EXPECT_EQ(seen, (Texts{"7", "7"}));
    seen.clear();
    edit.setCursorPosition(0);
    edit.setText("7");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(edit.cursorPosition(), 0) << "an equal text must leave the field alone";
    edit.setText("$1F");
    EXPECT_EQ(edit.text(), "31");
    // The property system takes the same path.
    seen.clear();
    edit.setProperty("text", QStringLiteral("+5"));
    EXPECT_EQ(edit.text(), "5");
    EXPECT_EQ(seen, (Texts{"5", "5"}));
}

TEST_F(IntegerEditTest, AssignmentIsNeverCutToTheLengthLimit) {
    edit.setMinimum(-1000);
    edit.setMaximum(-50);
    edit.setMaxLength(2);
    start("-5");
    edit.setText(".");
    EXPECT_EQ(edit.text(), "-1000");
    edit.setText("7");
    EXPECT_EQ(edit.text(), "-50");
}

TEST_F(IntegerEditTest, MinAndMaxAreNotReappliedToTheText) {
    start("80");
    edit.setMaximum(10);
    edit.setMinimum(90);
    EXPECT_EQ(edit.text(), "80");
    EXPECT_TRUE(seen.empty());
}

TEST(IntegerEditMadeInCode, MinAndMaxStartAtZero) {
    TIntegerEdit edit;
    EXPECT_EQ(edit.minimum(), 0);
    EXPECT_EQ(edit.maximum(), 0);
    edit.show();
    QTest::keyClick(&edit, Qt::Key_7);
    EXPECT_EQ(edit.text(), "0");
    edit.setText("-3");
    EXPECT_EQ(edit.text(), "-3") << "Change does not clamp at Min";
}

TEST_F(IntegerEditTest, ContextMenuPastePassesThroughChange) {
    const struct {
        const char* clip;
        const char* left;
        Texts seen;
    } cases[] = {{"-7", "-7", {"-7"}},
                 {"500", "100", {"100", "100"}},
                 {"abc", "0", {"0", "0"}},
                 {"0x1F", "31", {"31", "31"}},
                 {"", "", {}}};
    for (const auto& c : cases) {
        start("");
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        // The context menu's Paste action calls QLineEdit's own slot.
        static_cast<QLineEdit&>(edit).paste();
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.left)) << c.clip;
        EXPECT_EQ(seen, c.seen) << c.clip;
    }
}

// Ctrl+V types a control character, which the filter swallows; Shift+Insert types nothing and
// is the edit's own paste, which passes through Change like the context menu's.
TEST_F(IntegerEditTest, ShiftInsertPastesThroughChangeAndCtrlVPastesNothing) {
    const struct {
        const char* clip;
        const char* left;
        Texts seen;
    } cases[] = {{"42", "42", {"42"}},
                 {"-7", "-7", {"-7"}},
                 {"500", "100", {"100", "100"}},
                 {"abc", "0", {"0", "0"}}};
    for (const auto& c : cases) {
        start("5");
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clip));
        edit.selectAll();
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), "5") << c.clip;
        EXPECT_TRUE(seen.empty()) << c.clip;
        QTest::keyClick(&edit, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(edit.text(), QString::fromLatin1(c.left)) << c.clip;
        EXPECT_EQ(seen, c.seen) << c.clip;
    }
    // Cut by control character is swallowed as well.
    start("5");
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(edit.text(), "5");
}

TEST_F(IntegerEditTest, OwnerAssignmentNestsAnotherLevel) {
    // An owner that refuses values above 50 by resetting the field to "10".
    Texts entered;
    Texts left;
    QObject::connect(&edit, &TIntegerEdit::changed, [&] {
        entered.push_back(edit.text());
        if (ReadInteger(edit.text()).value_or(0) > 50) {
            edit.setText("10");
        }
        left.push_back(edit.text());
    });
    start("50");
    entered.clear();
    left.clear();
    QTest::keyClick(&edit, Qt::Key_0);
    EXPECT_EQ(edit.text(), "10");
    EXPECT_EQ(entered, (Texts{"100", "10", "10"}));
    EXPECT_EQ(left, (Texts{"10", "10", "10"}));
}

TEST(IntegerEditShared, SteppedIsOneFlagForAllFields) {
    QWidget window;
    TIntegerEdit first(&window);
    TIntegerEdit second(&window);
    first.setMaximum(100);
    second.setMaximum(100);
    first.setText("5");
    second.setText("7");
    window.show();
    QTest::keyPress(&first, Qt::Key_Up);
    EXPECT_TRUE(TIntegerEdit::Stepped());
    // Released after the focus moved on: the second field's text is selected.
    QTest::keyRelease(&second, Qt::Key_Up);
    EXPECT_EQ(second.selectedText(), "7");
    EXPECT_FALSE(first.hasSelectedText());
    // Any other key-down in any field clears the flag; key-up does not.
    QTest::keyClick(&second, Qt::Key_Left);
    EXPECT_FALSE(TIntegerEdit::Stepped());
    QTest::keyClick(&first, Qt::Key_Down);
    EXPECT_TRUE(TIntegerEdit::Stepped());
}

TEST_F(IntegerEditTest, FailureInChangeAssignmentsGivesMin) {
    QObject::connect(&edit, &TIntegerEdit::changed, [this] {
        if (edit.text() == "100") {
            throw std::runtime_error("refused");
        }
    });
    start("50");
    EXPECT_NO_THROW(QTest::keyClick(&edit, Qt::Key_0));
    EXPECT_EQ(edit.text(), "0");
    EXPECT_EQ(seen, (Texts{"100", "0", "0"}));
}

TEST_F(IntegerEditTest, FailureDuringArrowStepClearsTheField) {
    QObject::connect(&edit, &TIntegerEdit::changed, [this] {
        if (edit.text() == "6") {
            throw std::runtime_error("refused");
        }
    });
    start("5");
    int keyDowns = 0;
    QObject::connect(&edit, &TIntegerEdit::keyDown, [&] { ++keyDowns; });
    EXPECT_NO_THROW(QTest::keyPress(&edit, Qt::Key_Up));
    EXPECT_EQ(edit.text(), "");
    EXPECT_FALSE(TIntegerEdit::Stepped());
    EXPECT_EQ(keyDowns, 1);
    QTest::keyRelease(&edit, Qt::Key_Up);
    EXPECT_FALSE(edit.hasSelectedText());
}

TEST_F(IntegerEditTest, FailureOutsideTheGuardedBlocksPropagates) {
    QObject::connect(&edit, &TIntegerEdit::changed, [this] {
        if (edit.text() == "7") {
            throw std::runtime_error("refused");
        }
    });
    start("");
    EXPECT_THROW(edit.setText("7"), std::runtime_error);
    EXPECT_EQ(edit.text(), "7");
    start("");
    // Typed: it surfaces from the event delivery, where the application's notify catches it.
    EXPECT_THROW(QTest::keyClick(&edit, Qt::Key_7), std::runtime_error);
    EXPECT_EQ(edit.text(), "7");
    // Nothing is left over to surface later.
    start("1");
    EXPECT_NO_THROW(QTest::keyClick(&edit, Qt::Key_2));
    EXPECT_EQ(edit.text(), "12");
}

// Random keys, pastes and assignments in fields of random bounds and length limits: nothing
// crashes, no failure escapes, and the text is always empty or an integer no greater than Max.
TEST(IntegerEditFuzz, RandomInputKeepsTheTextWithinMax) {
    std::mt19937 random(8128);
    const Qt::Key keys[] = {Qt::Key_0,      Qt::Key_1,         Qt::Key_2,      Qt::Key_5,
                            Qt::Key_9,      Qt::Key_Period,    Qt::Key_Minus,  Qt::Key_Plus,
                            Qt::Key_Comma,  Qt::Key_Space,     Qt::Key_A,      Qt::Key_X,
                            Qt::Key_Dollar, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                            Qt::Key_Right,  Qt::Key_Home,      Qt::Key_End,    Qt::Key_Up,
                            Qt::Key_Down,   Qt::Key_Return,    Qt::Key_Escape, Qt::Key_V,
                            Qt::Key_Z,      Qt::Key_Insert};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::NoModifier, Qt::NoModifier,
                                               Qt::ShiftModifier, Qt::ControlModifier};
    const std::int32_t bounds[] = {
        std::numeric_limits<int>::min(), -1000, -1, 0, 1, 7, 100, 1000000000,
        std::numeric_limits<int>::max()};
    const char alphabet[] = "0123456789-+$xX. a,";
    auto pick = [&](auto& array) {
        return array[std::uniform_int_distribution<std::size_t>(0, std::size(array) - 1)(random)];
    };
    auto randomText = [&] {
        QString text;
        const int length = std::uniform_int_distribution<int>(0, 12)(random);
        for (int i = 0; i < length; ++i) {
            text += QLatin1Char(alphabet[std::uniform_int_distribution<int>(0, 18)(random)]);
        }
        return text;
    };

    for (int round = 0; round < 2000; ++round) {
        TIntegerEdit edit;
        edit.setMinimum(pick(bounds));
        edit.setMaximum(pick(bounds));
        const int limits[] = {32767, 1, 2, 3, 10};
        edit.setMaxLength(pick(limits));
        edit.show();
        bool badReport = false;
        QObject::connect(&edit, &TIntegerEdit::changed,
                         [&] { badReport = badReport || edit.text().isEmpty(); });
        for (int action = 0; action < 12; ++action) {
            const int kind = std::uniform_int_distribution<int>(0, 9)(random);
            ASSERT_NO_THROW({
                if (kind == 0) {
                    QGuiApplication::clipboard()->setText(randomText());
                    static_cast<QLineEdit&>(edit).paste();
                } else if (kind == 1) {
                    edit.setText(randomText());
                } else {
                    QTest::keyClick(&edit, pick(keys), pick(modifiers));
                }
            });
            const QString text = edit.text();
            if (!text.isEmpty()) {
                const auto value = ReadInteger(text);
                ASSERT_TRUE(value.has_value()) << text.toStdString();
                ASSERT_LE(*value, edit.maximum()) << text.toStdString();
            }
        }
        EXPECT_FALSE(badReport) << "changed() emitted for an empty text";
    }
}

} // namespace

namespace {

struct RefusalCase {
    const char* what;
    const char* before;
    int cursor; // where the caret is; -1: the whole text selected
    std::vector<Qt::Key> keys;
    const char* left;
    int refusals;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
    *out << c.what;
}

class Refusals : public IntegerEditTest, public ::testing::WithParamInterface<RefusalCase> {};

} // namespace

// A key the field refuses, and an edit that empties it, are reported (and said to a reader);
// what the field shows is the same as without the report. Keys it takes are not reported.
TEST_P(Refusals, AreReportedOncePerRefusedKey) {
    const RefusalCase& c = GetParam();
    edit.setMaxLength(3);
    edit.setBoundMessage(QStringLiteral("Studsfaktorn måste vara mellan 0 och 100 %."));
    start(QString::fromLatin1(c.before));
    if (c.cursor < 0) {
        edit.selectAll();
    } else {
        edit.setCursorPosition(c.cursor);
    }
    int refusals = 0;
    QObject::connect(&edit, &TIntegerEdit::refused, [&refusals] { ++refusals; });
    for (const Qt::Key key : c.keys) {
        QTest::keyClick(&edit, key);
    }
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.left));
    EXPECT_EQ(refusals, c.refusals);
}

INSTANTIATE_TEST_SUITE_P(
    MaxHundredLengthThree, Refusals,
    ::testing::Values(
        RefusalCase{"a fourth digit", "100", 3, {Qt::Key_5}, "100", 1},
        RefusalCase{"a letter", "81", 2, {Qt::Key_A}, "81", 1},
        RefusalCase{"a space", "81", 2, {Qt::Key_Space}, "81", 1},
        RefusalCase{"a number above Max", "10", 2, {Qt::Key_1}, "100", 1},
        RefusalCase{
            "emptied with Backspace", "81", 2, {Qt::Key_Backspace, Qt::Key_Backspace}, "", 1},
        RefusalCase{"emptied with Delete", "81", -1, {Qt::Key_Delete}, "", 1},
        RefusalCase{"digits that fit", "", 0, {Qt::Key_1, Qt::Key_0, Qt::Key_0}, "100", 0},
        RefusalCase{"a digit over the selection", "100", -1, {Qt::Key_7}, "7", 0},
        RefusalCase{"the same digit over the selection", "5", -1, {Qt::Key_5}, "5", 0},
        RefusalCase{"Backspace leaving a digit", "81", 2, {Qt::Key_Backspace}, "8", 0},
        RefusalCase{"keys that type nothing", "81", 2, {Qt::Key_Left, Qt::Key_Home}, "81", 0}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p != '\0'; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

namespace {

class IntegerEditFieldTable : public ::testing::TestWithParam<fieldcases::Case> {};

// The shared table through the desktop field: what it shows and what it reports.
TEST_P(IntegerEditFieldTable, TheFieldShowsAndReportsWhatTheTableSays) {
    const fieldcases::Case& c = GetParam();
    TIntegerEdit edit;
    edit.setMinimum(c.bounds.min);
    edit.setMaximum(c.bounds.max);
    edit.setMaxLength(c.bounds.maxLength);
    edit.show();
    edit.setFocus();
    StartFieldCase(edit, c);
    std::vector<std::string> seen;
    QObject::connect(&edit, &TIntegerEdit::changed,
                     [&] { seen.push_back(edit.text().toStdString()); });
    for (const fieldcases::Action& action : c.actions) {
        DoFieldAction(&edit, action);
    }
    EXPECT_EQ(edit.text().toStdString(), c.shown);
    EXPECT_EQ(fieldcases::NewValues(c.start, seen), c.reported);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerEditFieldTable, ::testing::ValuesIn(fieldcases::All()),
                         [](const ::testing::TestParamInfo<fieldcases::Case>& info) {
                             return fieldcases::TestName(info.param, info.index);
                         });

// The desktop field over texts and bounds beyond the window's two fields, against results
// worked out by hand: an assigned text is settled, and Up and Down step from a text the field
// took under wider bounds, as after the bounds were narrowed.
TEST(IntegerEditBeyondTheWindowsFields, SettlesAndStepsWithinAnyBounds) {
    constexpr int Int32Min = std::numeric_limits<int>::min();
    constexpr int Int32Max = std::numeric_limits<int>::max();
    struct Case {
        const char* text;
        int min;
        int max;
        const char* settled; // the text shown after the assignment
        const char* up;      // after Up from the text (taken under the widest bounds)
        const char* down;    // after Down
    };
    const Case cases[] = {
        {"", 0, 100, "", "", ""},          // empty stays empty; a step empties
        {"007", 0, 100, "7", "8", "6"},    //
        {"$1F", 0, 100, "31", "32", "30"}, //
        {" 12", 0, 100, "12", "13", "11"}, //
        // No integer: Min; the step starts from the widest bounds' Min.
        {"12 ", 0, 100, "0", "-2147483647", "0"},
        {"\u00e5", 0, 100, "0", "-2147483647", "0"},
        {"-5", 0, 100, "-5", "-4", "0"},        // below Min is left to the owner
        {"0", -1000, -50, "-50", "-50", "-50"}, // above Max: Max
        {"-1001", -1000, -50, "-1001", "-1000", "-1000"},
        {"x", -1000, -50, "-1000", "-2147483647", "-1000"},
        {"5", 90, 10, "5", "6", "10"}, // crossed bounds: never above Max
        {".", 90, 10, "10", "-2147483647", "10"},
        {"50", 90, 10, "10", "10", "10"}, //
        {"7", 7, 7, "7", "7", "7"},       //
        {"-0", 7, 7, "0", "1", "7"},      //
        {"$1F", 0, 0, "0", "0", "0"},     //
        {"-$1", 0, 0, "-1", "0", "0"},    //
        {"2147483647", Int32Min, Int32Max, "2147483647", "2147483647", "2147483646"},
        {"-2147483648", Int32Min, Int32Max, "-2147483648", "-2147483647", "-2147483648"},
        {"2147483648", Int32Min, Int32Max, "-2147483648", "-2147483647", "-2147483648"},
        {"99999999999", 0, 1000000000, "0", "-2147483647", "0"},
    };
    for (const Case& c : cases) {
        const QString typed = QString::fromUtf8(c.text);
        TIntegerEdit settled;
        settled.setMinimum(c.min);
        settled.setMaximum(c.max);
        settled.setText(typed);
        EXPECT_EQ(settled.text().toStdString(), c.settled)
            << '"' << c.text << "\" in " << c.min << ".." << c.max;

        for (const bool up : {true, false}) {
            TIntegerEdit stepped;
            stepped.setMinimum(Int32Min);
            stepped.setMaximum(Int32Max);
            stepped.setText(typed);
            stepped.setMinimum(c.min);
            stepped.setMaximum(c.max);
            stepped.show();
            QTest::keyClick(&stepped, up ? Qt::Key_Up : Qt::Key_Down);
            EXPECT_EQ(stepped.text().toStdString(), up ? c.up : c.down)
                << '"' << c.text << '"' << (up ? " up" : " down") << " in " << c.min << ".."
                << c.max;
        }
    }
}

} // namespace
