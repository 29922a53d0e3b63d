// The whole-number fields' rules, which the desktop field and the browser page both follow.
// The table of what a pupil does and sees (field-cases.json) is run here through the rules
// alone, and by the desktop field's, the window's and the page's tests through each of them.
#include "IntegerField.h"

#include "FieldCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t Int32Max = 2147483647;
constexpr std::int32_t Int32Min = -Int32Max - 1;

TEST(IntegerField, SettlesATextAsTheFieldRewritesIt) {
    struct Case {
        const char* text;
        std::int32_t min;
        std::int32_t max;
        std::optional<std::string> settled;
    };
    const Case cases[] = {
        {"", 0, 100, std::nullopt}, // an empty field reports nothing
        {"81", 0, 100, "81"},       // as typed
        {"007", 0, 100, "7"},       // plain decimal form
        {"$1F", 0, 100, "31"},      // hexadecimal is read, and rewritten in decimal
        {"150", 0, 100, "100"},     // above the top bound: the bound
        {"-5", 0, 100, "-5"},       // below the bottom bound is left to the refusal
        {"1.5", 0, 1000, "0"},      // no integer: the bottom bound
        {"1.", 0, 1000, "0"},       //
        {"2147483648", 0, 9, "0"},  // past 32 bits is no integer
        {" 12", 0, 100, "12"},      // leading blanks are skipped
        {"12 ", 0, 100, "0"},       // trailing ones are not
        {"+0", 0, 100, "0"},        //
        {"x", 3, 100, "3"},         // a prefix without digits
        {".", 90, 10, "10"},        // crossed bounds: never above the top one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presentation::SettledFieldText(c.text, c.min, c.max), c.settled)
            << '"' << c.text << '"';
    }
}

TEST(IntegerField, StepsWithinTheBoundsAndThe32BitRange) {
    struct Case {
        const char* text;
        bool up;
        std::int32_t min;
        std::int32_t max;
        const char* stepped;
    };
    const Case cases[] = {
        {"5", true, 0, 100, "6"},
        {"5", false, 0, 100, "4"},
        {"100", true, 0, 100, "100"},                    // at the top bound
        {"0", false, 0, 100, "0"},                       // at the bottom bound
        {"150", false, 0, 100, "100"},                   // 149 is settled to the bound
        {"-7", true, 0, 100, "-6"},                      // below the bound is left to the refusal
        {"abc", true, 0, 100, ""},                       // no integer: the field is emptied
        {"", false, 0, 100, ""},                         //
        {"2147483647", true, 0, Int32Max, "2147483647"}, // saturates, no overflow
        {"-2147483648", false, Int32Min, 0, "-2147483648"},
        {"$10", true, 0, 100, "17"},
        {"5", false, 90, 10, "10"}, // crossed bounds: never above the top one
        {"5", true, 90, 10, "6"},   //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presentation::SteppedFieldText(c.text, c.up, c.min, c.max), c.stepped)
            << '"' << c.text << '"' << (c.up ? " up" : " down");
    }
}

// The two assignments of a step apart: the first is the neighbouring value, unsettled, the
// second comes only where the text read back is past the bound the step moves towards.
TEST(IntegerField, StepsInTwoAssignments) {
    struct First {
        const char* text;
        bool up;
        const char* first;
    };
    const First firsts[] = {
        {"0", false, "-1"},                 // below the bottom bound: for the owner to hear of
        {"100", true, "101"},               // above the top bound: the field's change settles it
        {"$10", true, "17"},                //
        {" 7", false, "6"},                 //
        {"abc", true, ""},                  // no integer: the field is emptied
        {"", false, ""},                    //
        {"2147483647", true, "2147483647"}, // saturates, no overflow
        {"-2147483648", false, "-2147483648"},
    };
    for (const First& c : firsts) {
        EXPECT_EQ(presentation::FieldStepText(c.text, c.up), c.first)
            << '"' << c.text << '"' << (c.up ? " up" : " down");
    }

    struct Second {
        const char* shown;
        bool up;
        std::int32_t min;
        std::int32_t max;
        std::optional<std::string> second;
    };
    const Second seconds[] = {
        {"-1", false, 0, 100, "0"},
        {"0", false, 0, 100, std::nullopt},   // an owner's reset stands
        {"10", false, 0, 100, std::nullopt},  //
        {"101", true, 0, 100, "100"},         // an owner that raised it past the bound
        {"100", true, 0, 100, std::nullopt},  //
        {"-1", true, 0, 100, std::nullopt},   // Up does not look at the bottom bound
        {"150", false, 0, 100, std::nullopt}, // nor Down at the top one
        {"5", false, 90, 10, "90"},           // the assignment settles it to 10 in turn
        {"", true, 0, 100, ""},               // emptied meanwhile: it stays empty
    };
    for (const Second& c : seconds) {
        EXPECT_EQ(presentation::FieldStepBoundText(c.shown, c.up, c.min, c.max), c.second)
            << '"' << c.shown << '"' << (c.up ? " up" : " down");
    }
}

// A whole step against a field whose owner may answer the first assignment: what is assigned,
// in order, what the field ends with, and whether it is to be emptied instead.
TEST(IntegerField, StepFieldReadsTheFieldAgainAfterTheOwnerAnswered) {
    struct Case {
        const char* what;
        const char* start;
        bool up;
        std::int32_t min;
        std::int32_t max;
        // The owner's answer to the first value it hears: the text it gives the field.
        std::optional<std::string> answer;
        std::vector<std::string> assigned;
        const char* shown;
        bool stepped;
    };
    const Case cases[] = {
        {"Down at the bottom bound, no owner",
         "0",
         false,
         0,
         100,
         std::nullopt,
         {"-1", "0"},
         "0",
         true},
        {"Down at the bottom bound, the owner refuses and resets",
         "0",
         false,
         0,
         100,
         "0",
         {"-1"},
         "0",
         true},
        {"the mass's owner refuses 0 and gives the start",
         "1",
         false,
         0,
         1000000000,
         "10",
         {"0"},
         "10",
         true},
        {"Up past the top bound is settled by the field",
         "100",
         true,
         0,
         100,
         std::nullopt,
         {"101"},
         "100",
         true},
        {"the owner raises it past the top bound",
         "5",
         true,
         0,
         100,
         "150",
         {"6", "100"},
         "100",
         true},
        {"the owner empties the field", "5", true, 0, 100, "", {"6"}, "", false},
        {"no integer to step from", "abc", true, 0, 100, std::nullopt, {}, "abc", false},
        {"an empty field", "", false, 0, 100, std::nullopt, {}, "", false},
    };
    for (const Case& c : cases) {
        std::string shown = c.start;
        std::vector<std::string> assigned;
        bool answered = false;
        const bool stepped = presentation::StepField(
            c.up, c.min, c.max, [&] { return shown; },
            [&](const std::string& text) {
                assigned.push_back(text);
                // The field brings what it is given down to max, as its settling does (every
                // case gives plain decimal texts); the owner's answer stands as it is given.
                shown = text;
                if (!shown.empty() && std::stoll(shown) > c.max) {
                    shown = std::to_string(c.max);
                }
                if (c.answer && !answered) {
                    answered = true;
                    shown = *c.answer;
                }
            });
        EXPECT_EQ(assigned, c.assigned) << c.what;
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(stepped, c.stepped) << c.what;
    }
}

// A typed key whose text the settling gave another value did not type what it said.
TEST(IntegerField, SettlingKeepsTheValueOfAnIntegerWithinTheTopBound) {
    struct Case {
        const char* text;
        std::int32_t max;
        bool kept;
    };
    const Case cases[] = {
        {"81", 100, true},  {"007", 100, true},  {"$1F", 100, true}, // only the form changes
        {"-5", 100, true},                                           // left to the refusal
        {"100", 100, true}, {"101", 100, false}, {"1.", 100, false},
        {".", 100, false},  {"12 ", 100, false}, {"2147483648", 1000000000, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presentation::SettlingKeepsValue(c.text, c.max), c.kept) << '"' << c.text << '"';
    }
}

TEST(IntegerField, TakesOnlyDigitsBackspaceAndThePoint) {
    for (const char32_t c : U"0123456789\b.") {
        if (c != U'\0') {
            EXPECT_TRUE(presentation::IsFieldCharacter(c)) << static_cast<std::uint32_t>(c);
        }
    }
    // Signs, blanks, the decimal comma, hexadecimal prefixes and letters, the control
    // characters of Enter, Escape and Ctrl+V, and digits and minus signs of other scripts.
    for (const char32_t c : U"-+ ,$xXae/:\r\x1b\x16\u0660\uFF10\u00B2\u2212\u00BD") {
        if (c != U'\0') {
            EXPECT_FALSE(presentation::IsFieldCharacter(c)) << static_cast<std::uint32_t>(c);
        }
    }
}

// A one-line edit with the field's rules, as each front end applies them: typed characters
// pass the filter and the length limit, a paste only the limit, every change of the text is
// settled and the settled value reported, and Up and Down step.
class RuledEdit {
public:
    RuledEdit(const fieldcases::Bounds& bounds, std::string start, bool select)
        : m_bounds(bounds), m_text(std::move(start)), m_caret(m_text.size()),
          m_anchor(select ? 0 : m_text.size()) {}

    void Do(const fieldcases::Action& action) {
        using Kind = fieldcases::Action::Kind;
        if (action.kind == Kind::Type) {
            for (const char c : action.text) {
                Type(c);
            }
        } else if (action.kind == Kind::Paste) {
            Insert(action.text);
        } else if (action.text == "Backspace") {
            Type('\b');
        } else if (action.text == "Delete") {
            Erase(false);
        } else if (action.text == "Up" || action.text == "Down") {
            // The step as every front end runs it: two assignments, the field read between.
            if (!presentation::StepField(
                    action.text == "Up", m_bounds.min, m_bounds.max, [this] { return m_text; },
                    [this](const std::string& text) { Assign(text); })) {
                Assign("");
            }
            m_anchor = 0;
            m_caret = m_text.size();
        } else {
            FAIL() << "a key the table should not name: " << action.text;
        }
    }

    const std::string& text() const { return m_text; }
    const std::vector<std::string>& reports() const { return m_reports; }

private:
    void Type(char c) {
        if (!presentation::IsFieldCharacter(static_cast<unsigned char>(c))) {
            return;
        }
        if (c == '\b') {
            Erase(true);
        } else {
            Insert(std::string(1, c));
        }
    }
    std::size_t from() const { return std::min(m_caret, m_anchor); }
    std::size_t to() const { return std::max(m_caret, m_anchor); }
    void Insert(const std::string& text) {
        if (m_text.size() - (to() - from()) + text.size() >
            static_cast<std::size_t>(m_bounds.maxLength)) {
            return; // refused whole
        }
        Replace(from(), to(), text);
    }
    void Erase(bool backward) {
        if (from() != to()) {
            Replace(from(), to(), "");
        } else if (backward && m_caret > 0) {
            Replace(m_caret - 1, m_caret, "");
        } else if (!backward && m_caret < m_text.size()) {
            Replace(m_caret, m_caret + 1, "");
        }
    }
    void Replace(std::size_t begin, std::size_t end, const std::string& text) {
        m_text.replace(begin, end - begin, text);
        m_caret = m_anchor = begin + text.size();
        const std::optional<std::string> settled =
            presentation::SettledFieldText(m_text, m_bounds.min, m_bounds.max);
        if (settled && *settled != m_text) {
            m_text = *settled;
            m_caret = m_anchor = m_text.size();
        }
        Report();
    }
    // A text given to the field, settled and reported as a change of the pupil's is.
    void Assign(const std::string& text) {
        if (text != m_text) {
            Replace(0, m_text.size(), text);
        }
    }
    void Report() {
        if (!m_text.empty()) {
            m_reports.push_back(m_text);
        }
    }

    fieldcases::Bounds m_bounds;
    std::string m_text;
    std::size_t m_caret;
    std::size_t m_anchor;
    std::vector<std::string> m_reports;
};

class IntegerFieldCases : public ::testing::TestWithParam<fieldcases::Case> {};

TEST_P(IntegerFieldCases, TheRulesShowAndReportWhatTheTableSays) {
    const fieldcases::Case& c = GetParam();
    RuledEdit edit(c.bounds, c.start, c.select);
    for (const fieldcases::Action& action : c.actions) {
        edit.Do(action);
    }
    EXPECT_EQ(edit.text(), c.shown);
    EXPECT_EQ(fieldcases::NewValues(c.start, edit.reports()), c.reported);
}

INSTANTIATE_TEST_SUITE_P(Table, IntegerFieldCases, ::testing::ValuesIn(fieldcases::All()),
                         [](const ::testing::TestParamInfo<fieldcases::Case>& info) {
                             return fieldcases::TestName(info.param, info.index);
                         });

} // namespace
