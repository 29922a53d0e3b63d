// Units, rounding, body table and start-up constants of the simulation core.
#include "Simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// A state where only the scale is set, which is enough for the conversions between pixels and
// metres.
TSimState scaleState(std::int32_t ppm) {
    TSimState state;
    state.ppm = ppm;
    return state;
}

// 545 / 20 = 27.25 is exact in binary, so both directions can be compared for equality. 72 / 20 =
// 3.6 is not, so the way back goes through Round before it is compared with 72.
TEST(Units, WorkedConversionsAtTwentyPixelsPerMetre) {
    const TSimState state = scaleState(20);
    EXPECT_EQ(PTM(state, 545.0_ext), 27.25_ext);
    EXPECT_EQ(MTP(state, 27.25_ext), 545.0_ext);
    EXPECT_EQ(PTM(state, 72.0_ext), 3.6_ext); // the 80-bit value nearest 3.6
    EXPECT_EQ(Round(MTP(state, PTM(state, 72.0_ext))), 72);
}

// The const object has no initialiser, so this compiles only while the type itself gives its
// members their starting values.
TEST(Units, AStateStartsAllZero) {
    // A window's state before start-up, default-initialised as a member is.
    const TSimState state;
    EXPECT_EQ(state.y, 0.0_ext);
    EXPECT_EQ(state.t, 0.0_ext);
    EXPECT_EQ(state.a, 0.0_ext);
    EXPECT_EQ(state.v, 0.0_ext);
    EXPECT_EQ(state.m, 0.0_ext);
    EXPECT_EQ(state.k, 0.0_ext);
    EXPECT_EQ(state.dt, 0.0_ext);
    EXPECT_EQ(state.ppm, 0);
}

// One row of the rounding table, which is run both in the default rounding mode and under the
// other three.
struct RoundCase {
    Extended x;
    std::int64_t expected;
};

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();

// Ties go to the even neighbour: 575.5 and 576.5 both give 576. The rows a hair below and above
// 0.5 differ only in extended precision, as a double would read both as 0.5. Values beyond the
// 64-bit range stop at its ends, and NaN gives 0.
const RoundCase roundCases[] = {
    {0.5_ext, 0},
    {1.5_ext, 2},
    {-0.5_ext, 0},
    {2.5_ext, 2},
    {3.5_ext, 4},
    {-1.5_ext, -2},
    {-2.5_ext, -2},
    {0.49999999999999999995_ext, 0},
    {0.50000000000000000005_ext, 1},
    {575.5_ext, 576},
    {576.5_ext, 576},
    {-0.0_ext, 0},
    {4611686018427387903.5_ext, 4611686018427387904LL},
    // Just under 2^63 the tie would round up to 2^63, which no longer fits.
    {9223372036854775807.5_ext, Int64Max},
    {9223372036854775808.0_ext, Int64Max},
    {-9223372036854775808.0_ext, Int64Min},
    {-9223372036854775807.5_ext, Int64Min},
    {1e30_ext, Int64Max},
    {-1e30_ext, Int64Min},
    {std::numeric_limits<Extended>::infinity(), Int64Max},
    {-std::numeric_limits<Extended>::infinity(), Int64Min},
    {std::numeric_limits<Extended>::quiet_NaN(), 0},
};

TEST(Rounding, NearestTiesToEvenSaturating) {
    for (const RoundCase& c : roundCases) {
        EXPECT_EQ(Round(c.x), c.expected) << "x = " << static_cast<double>(c.x);
    }
}

TEST(Rounding, DoesNotFollowTheCurrentRoundingMode) {
    for (int mode : {FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO}) {
        // The mode belongs to the whole thread, so it must be set back before the next test. The
        // checks inside are EXPECT, which lets a failing row still reach the reset.
        ASSERT_EQ(std::fesetround(mode), 0);
        for (const RoundCase& c : roundCases) {
            EXPECT_EQ(Round(c.x), c.expected)
                << "mode " << mode << ", x = " << static_cast<double>(c.x);
        }
        std::fesetround(FE_TONEAREST);
    }
}

TEST(Rounding, ClampToInt32Saturates) {
    // Values inside the range pass unchanged, as -176 does, and one step outside stops at the end:
    // 2147483648 gives 2147483647. The lowest value is written as a subtraction because 2147483648
    // on its own does not fit an int.
    const struct {
        std::int64_t in;
        std::int32_t out;
    } cases[] = {
        {0, 0},
        {-176, -176},
        {2147483647LL, 2147483647},
        {2147483648LL, 2147483647},
        {-2147483648LL, -2147483647 - 1},
        {-2147483649LL, -2147483647 - 1},
        {Int64Max, 2147483647},
        {Int64Min, -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClampToInt32(c.in), c.out) << c.in;
    }
}

TEST(Constants, BodyTableHoldsTheNearestExtendedValues) {
    // Same row order as the names in the next test, so row 2 is Tellus with 9.78. Equality is
    // exact: a constant that passed through double on its way would fail for the values with no
    // finite binary form.
    const Extended expected[10] = {3.701_ext, 8.87_ext, 9.78_ext, 1.622_ext, 3.69_ext,
                                   23.12_ext, 8.96_ext, 8.69_ext, 11.0_ext,  0.58_ext};
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(BodyGravity[i], expected[i]) << "row " << i;
    }
    EXPECT_EQ(BodyGravity[2], 9.78_ext); // not 9.81
    EXPECT_EQ(BodyGravity[8], 11.0_ext); // exactly
}

// The one body table: the list texts exactly, and
// each background file name as the window's loadBackground derives it from the list text ("/" to
// "-", " (hypotetiskt)" left out, ".bmp" added).
TEST(Constants, BodyTablePairsListTextsGravityAndBackgrounds) {
    const char* const names[10] = {"Merkurius",
                                   "Venus",
                                   "Tellus",
                                   "Tellus/Månen",
                                   "Mars",
                                   "Jupiter (hypotetiskt)",
                                   "Saturnus (hypotetiskt)",
                                   "Uranus (hypotetiskt)",
                                   "Neptunus (hypotetiskt)",
                                   "Pluto"};
    // Stops the test on another size, since a longer table would make the loop read past the ten
    // names.
    ASSERT_EQ(Bodies.size(), 10U);
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        EXPECT_EQ(Bodies[i].Name, names[i]) << "row " << i;
        std::string file(Bodies[i].Name);
        std::replace(file.begin(), file.end(), '/', '-');
        // The space before the bracket is part of the match, so "Jupiter (hypotetiskt)" becomes
        // "Jupiter" with no blank before ".bmp". "Tellus/Månen" has only its slash changed and
        // gives "Tellus-Månen.bmp".
        for (std::size_t at; (at = file.find(" (hypotetiskt)")) != std::string::npos;) {
            file.erase(at, std::string_view(" (hypotetiskt)").size());
        }
        EXPECT_EQ(Bodies[i].Background, file + ".bmp") << "row " << i;
    }
}

// The interval is in milliseconds: 10 gives 0.01 s. The comparisons are exact, so the product 10 x
// 0.001 must round to the very value that 0.01 is read as, and an interval of 0 gives a step of 0.
TEST(Constants, TimeStepAndBounceFactorAgreeWithTheirDecimals) {
    EXPECT_EQ(DtFromInterval(10), 0.01_ext);
    EXPECT_EQ(DtFromInterval(10), 10.0_ext * 0.001_ext);
    EXPECT_EQ(DtFromInterval(0), 0.0_ext);
    // The bounce-factor field stores per cent x 0.01; "81" gives the start-up 0.81.
    EXPECT_EQ(81.0_ext * 0.01_ext, 0.81_ext);
}

} // namespace
