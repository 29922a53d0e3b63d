// Thinning for "Visa allt": per column the lowest and highest value, nothing else, in time
// order, so a bounce's peak never gets lost.
#include "Decimate.h"
#include "LessonRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using lesson::Quantity;
using lessontest::LessonRun;

namespace {

// Fifty ticks against 25 columns is exactly two per column, the most that a lowest and a highest
// value can fill, so nothing may be dropped. The ticks span only about half of the 0 to 1 s axis,
// four to a column, so thinning by column would lose points here.
TEST(Decimate, KeepsEveryTickWhenThereIsRoom) {
    LessonRun run;
    run.steps(100);
    const lesson::Curves curves = lesson::Decimate(run.recording, 10, 60, 0, 1, 25);
    for (std::size_t q = 0; q < lesson::QuantityCount; ++q) {
        // Stops the test on a wrong size, since the loop below indexes all 50 points.
        ASSERT_EQ(curves[q].size(), 50u);
        for (std::size_t i = 0; i < 50; ++i) {
            const lesson::PlotValues values = run.recording.plotValues(10 + i);
            EXPECT_EQ(curves[q][i].t, values.t);
            EXPECT_EQ(curves[q][i].value, lesson::ValueOf(values, static_cast<Quantity>(q)));
        }
    }
}

// Ticks run from first up to but not including last; t0 and t1 are the axis in seconds and need
// not match the ticks' own times.
struct RangeCase {
    std::size_t first;
    std::size_t last;
    double t0;
    double t1;
    int columns;
};

// Each column of the output holds exactly the extremes of its ticks, found here by brute
// force.
TEST(Decimate, KeepsTheExtremesOfEachColumn) {
    LessonRun run;
    run.steps(6000); // bounces and rest: steep and flat stretches
    // Every case has more than two ticks per column, so thinning really takes place: 3000 ticks on
    // 640 columns is the closest.
    const RangeCase cases[] = {
        {0, 6000, 0.0, 60.0, 300},
        {0, 6000, 0.0, 60.0, 7},
        {1000, 4000, 5.0, 45.0, 640}, // ticks outside the axis go to the edge columns
        {0, 6000, 0.0, 60.0, 1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " on " << c.columns);
        const lesson::Curves curves =
            lesson::Decimate(run.recording, c.first, c.last, c.t0, c.t1, c.columns);
        for (std::size_t q = 0; q < lesson::QuantityCount; ++q) {
            SCOPED_TRACE(q);
            const Quantity quantity = static_cast<Quantity>(q);
            std::map<long, std::pair<double, double>> extremes;
            // With 300 columns over 60 s there are 5 per second, so t = 12.34 gives floor(61.7) =
            // 61. A time equal to t1 gives c.columns, one past the end, and the clamp puts it in
            // the last column.
            const auto columnOf = [&](double t) {
                const double at = std::floor((t - c.t0) * (c.columns / (c.t1 - c.t0)));
                return std::clamp(static_cast<long>(at), 0L, static_cast<long>(c.columns) - 1);
            };
            for (std::size_t i = c.first; i < c.last; ++i) {
                const lesson::PlotValues values = run.recording.plotValues(i);
                const double value = lesson::ValueOf(values, quantity);
                // The first value in a column seeds both extremes; later ones find the entry and
                // only widen it.
                auto [it, fresh] = extremes.try_emplace(columnOf(values.t), value, value);
                it->second.first = std::min(it->second.first, value);
                it->second.second = std::max(it->second.second, value);
            }
            std::map<long, std::vector<double>> written;
            double previousT = -1e300;
            for (const lesson::PlotPoint& point : curves[q]) {
                // Equal times are allowed, going backwards is not.
                EXPECT_GE(point.t, previousT);
                previousT = point.t;
                written[columnOf(point.t)].push_back(point.value);
            }
            // Equal sizes, together with at() throwing for an unknown column, prove that both maps
            // hold the same columns.
            ASSERT_EQ(written.size(), extremes.size());
            for (const auto& [column, values] : written) {
                const auto [low, high] = extremes.at(column);
                // One point is enough where the lowest and highest value coincide, as on a flat
                // stretch.
                ASSERT_LE(values.size(), 2u);
                EXPECT_EQ(*std::min_element(values.begin(), values.end()), low);
                EXPECT_EQ(*std::max_element(values.begin(), values.end()), high);
            }
        }
    }
}

TEST(Decimate, EmptyAndOutOfRangeGiveNothing) {
    LessonRun run;
    run.steps(10);
    // An empty range, one starting past the 10 recorded ticks, and one whose first lies after
    // last, where an unsigned last - first would wrap to a huge count.
    for (const RangeCase& c :
         {RangeCase{5, 5, 0, 1, 10}, RangeCase{20, 30, 0, 1, 10}, RangeCase{8, 2, 0, 1, 10}}) {
        const lesson::Curves curves =
            lesson::Decimate(run.recording, c.first, c.last, c.t0, c.t1, c.columns);
        for (const auto& curve : curves) {
            EXPECT_TRUE(curve.empty());
        }
    }
}

} // namespace
