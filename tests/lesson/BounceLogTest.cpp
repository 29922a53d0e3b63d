// The bounce log against values worked out here: the bounces found from the recorded
// velocities turning upward, the highest recorded point between them, and the ideal
// h_0·k^n from the drop height of the layout.
#include "LessonRun.h"
#include "MeasurementTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using lessontest::LessonRun;

namespace {

struct Bounce {
    std::int64_t tick;
    Extended t;
    Extended hTop;
    bool comesDown = false;
};

// Bounces as the ball's motion shows them: a tick whose velocity points up after one whose
// velocity pointed down. The highest point is the largest h up to the next bounce.
std::vector<Bounce> bouncesOf(const lesson::Recording& recording, std::size_t from) {
    std::vector<Bounce> bounces;
    for (std::size_t i = from; i < recording.size(); ++i) {
        const lesson::TickRecord r = recording.tick(i);
        const bool turnsUp = i > 0 && recording.tick(i - 1).v > 0 && r.v < 0;
        if (turnsUp) {
            bounces.push_back({r.tick, r.t, r.h});
        } else if (!bounces.empty()) {
            bounces.back().hTop = std::max(bounces.back().hTop, r.h);
            bounces.back().comesDown = bounces.back().comesDown || r.v > 0;
        }
    }
    return bounces;
}

void expectLogMatches(const lesson::Recording& recording, std::size_t from, Extended h0,
                      Extended k) {
    const std::vector<Bounce> expected = bouncesOf(recording, from);
    const std::vector<lesson::BounceRow>& rows = recording.series().rows;
    ASSERT_EQ(rows.size(), expected.size());
    Extended ideal = h0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bounce " << i + 1);
        ideal *= k;
        EXPECT_EQ(rows[i].n, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i].tick, expected[i].tick);
        EXPECT_EQ(rows[i].t, expected[i].t);
        EXPECT_EQ(rows[i].hTop, expected[i].hTop);
        EXPECT_NEAR(static_cast<double>(rows[i].hIdeal), static_cast<double>(ideal),
                    1e-13 * static_cast<double>(h0));
        EXPECT_NEAR(static_cast<double>(rows[i].ratio),
                    static_cast<double>(expected[i].hTop / ideal * 100), 1e-9);
        EXPECT_EQ(rows[i].reachedTop, expected[i].comesDown);
    }
}

// Dropped from the start position: the top at 0 px, the lower edge 606 - 30 - 31 px above
// the ground line at 20 px/m, so 27.25 m.
TEST(BounceLog, DropFromTheStartOnTellus) {
    LessonRun run;
    run.steps(5000); // 50 s: the ball has come to rest on the floor
    const lesson::BounceSeries& series = run.recording.series();
    EXPECT_EQ(series.h0, 27.25_ext);
    EXPECT_EQ(series.firstTick, 1);
    expectLogMatches(run.recording, 0, 27.25_ext, 0.81_ext);

    const std::vector<lesson::BounceRow>& rows = series.rows;
    ASSERT_GE(rows.size(), 10u);
    EXPECT_TRUE(rows.back().reachedTop);
    // A free fall of 27.25 m at 9.78 m/s² takes sqrt(2·27.25/9.78) s; the step notices the
    // ground within the pixel it is rounded to and one tick late at most.
    EXPECT_NEAR(static_cast<double>(rows[0].t), std::sqrt(2 * 27.25 / 9.78), 0.03);
    // Each bounce keeps 81 % of the energy: the heights fall off geometrically, and the
    // time-stepped model stays within a few per cent of the ideal for the big bounces.
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(rows[i].ratio, 90);
        EXPECT_LT(rows[i].ratio, 105);
    }
    // No rows for the ball lying on the floor, though it touches it every tick.
    const lesson::TickRecord lastTick = run.recording.tick(run.recording.size() - 1);
    EXPECT_TRUE(lastTick.bounced);
    EXPECT_FALSE(lastTick.rebound);
    EXPECT_EQ(lastTick.h, 0);
}

struct FactorCase {
    int percent;
    bool bounces;
};

// The log follows every bounce factor the field accepts, from no bounce at all to keeping
// all the energy.
TEST(BounceLog, FollowsTheBounceFactor) {
    for (const FactorCase c : {FactorCase{0, false}, FactorCase{50, true}, FactorCase{100, true}}) {
        SCOPED_TRACE(c.percent);
        LessonRun run;
        run.state.k = c.percent * 0.01_ext;
        run.recording.bounceFactorChanged(run.state, run.scene);
        run.steps(1500);
        EXPECT_EQ(run.recording.series().rows.empty(), !c.bounces);
        expectLogMatches(run.recording, 0, 27.25_ext, c.percent * 0.01_ext);
    }
}

// After a drag the log starts over from the release height.
TEST(BounceLog, StartsOverAfterADrag) {
    LessonRun run;
    run.steps(700);
    ASSERT_FALSE(run.recording.series().rows.empty());
    run.drag(200);
    const std::size_t from = run.recording.size();
    run.steps(1500);
    EXPECT_EQ(run.recording.series().h0, 17.25_ext); // (606 - 30 - 31 - 200) / 20
    expectLogMatches(run.recording, from, 17.25_ext, 0.81_ext);
}

// The copy of the log: a header and one line per bounce, with the user's separator.
TEST(BounceLog, TextForTheClipboard) {
    LessonRun run;
    run.steps(900);
    const std::vector<lesson::BounceRow>& rows = run.recording.series().rows;
    ASSERT_GE(rows.size(), 2u);
    const std::string text = lesson::BounceLogText(run.recording, {lesson::TableFormat::Tab, ","});
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), rows.size() + 1);
    EXPECT_EQ(lines[0], "n\tt (s)\th_n (m)\th_0·k^n (m)\tkvot (%)");
    // Second bounce: ideally 27.25 · 0.81² = 17.878725 m.
    EXPECT_EQ(lines[2].substr(0, 2), "2\t");
    EXPECT_NE(lines[2].find("\t17,879\t"), std::string::npos) << lines[2];
    for (const std::string& line : lines) {
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 4) << line;
        EXPECT_EQ(line.find('.'), std::string::npos) << line;
    }
}

} // namespace

// A ball lying on the ground touches it at every tick. When the body changes under it, the
// first tick may send it up by a fraction of a millimetre; that is the ball settling to the
// new gravity, not a bounce of a ball in flight, and the log stays empty.
TEST(BounceLog, AChangeOfBodyUnderABallAtRestIsNoBounce) {
    for (const int body : {0, 1, 3, 4, 5, 6, 7, 8, 9}) {
        SCOPED_TRACE(body);
        LessonRun run;
        run.steps(10000); // 100 s: the ball has come to rest on Tellus
        ASSERT_TRUE(run.last.bounced);
        ASSERT_LT(run.last.h, 0.001_ext);
        const std::size_t before = run.recording.size();
        run.chooseBody(body, std::string(Bodies[static_cast<std::size_t>(body)].Name));
        run.steps(500);
        EXPECT_TRUE(run.recording.series().rows.empty());
        const std::vector<std::size_t> marks = run.recording.bounceMarks();
        EXPECT_TRUE(marks.empty() || marks.back() < before) << "a bounce mark after the change";
    }
}
