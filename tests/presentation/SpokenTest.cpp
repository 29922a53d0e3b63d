/*
 * Checks the readings put into words: a number drawn without its leading zero gets one, after any
 * minus sign, and other texts stay as they are.
 */
#include "Spoken.h"

#include <gtest/gtest.h>

namespace {

TEST(Spoken, AReadingBelowOneGetsItsZeroAfterItsSign) {
    const struct {
        const char* drawn;
        const char* said;
    } cases[] = {
        {",4", "0,4"},
        {"-,4", "-0,4"},
        {".4", "0.4"},
        {"-.1", "-0.1"},
        {"12,3", "12,3"},
        {"-9,8", "-9,8"},
        {"0,0", "0,0"},
        {"", ""},
        {"-", "-"},
        {"INF", "INF"},
        {"-INF", "-INF"},
        {"NAN", "NAN"},
        {"1234567,8", "1234567,8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(presentation::SpokenNumber(c.drawn), c.said) << c.drawn;
    }
}

TEST(Spoken, AStepSaysEachReadingWithItsZero) {
    // Separators are kept reading by reading: below, ".4" among comma readings becomes "0.4", not
    // "0,4".
    EXPECT_EQ(presentation::StepAnnouncement({",0", ",1", ",4", "13,2"}),
              "Tid 0,0 s, hastighet 0,1 m/s, rörelseenergi 0,4 J, höjd 13,2 m");
    EXPECT_EQ(presentation::StepAnnouncement({"1,4", "-13,7", "938,5", ".4"}),
              "Tid 1,4 s, hastighet -13,7 m/s, rörelseenergi 938,5 J, höjd 0.4 m");
}

} // namespace
