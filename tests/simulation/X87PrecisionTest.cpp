// The x87 precision control: the guard puts the 64-bit significand back whatever set it, and
// leaves the rest of the control word alone; the simulation does need it.
#include "X87Precision.h"
#include "ProgramModel.h"
#include "Simulation.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint16_t RoundingMask = 0x0c00;
constexpr std::uint16_t RoundToNearest = 0x0000;
constexpr std::uint16_t RoundTowardZero = 0x0c00;

// Every test leaves the control word as it found it, so that the other tests of this process
// run with the precision the program has.
class X87PrecisionTest : public ::testing::Test {
protected:
    void TearDown() override { WriteX87ControlWord(saved_); }

private:
    std::uint16_t saved_ = ReadX87ControlWord();
};

TEST_F(X87PrecisionTest, TheGuardRestoresExtendedPrecisionAndKeepsTheRestOfTheControlWord) {
    struct Case {
        X87Precision start;
        std::uint16_t rounding;
        bool changes;
    };
    const Case cases[] = {
        {X87Precision::Single, RoundToNearest, true},
        {X87Precision::Double, RoundToNearest, true},
        {X87Precision::Double, RoundTowardZero, true},
        {X87Precision::Extended, RoundToNearest, false},
        {X87Precision::Extended, RoundTowardZero, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "precision " << static_cast<int>(c.start) << ", rounding " << c.rounding);
        WriteX87ControlWord(
            static_cast<std::uint16_t>((ReadX87ControlWord() & ~RoundingMask) | c.rounding));
        SetX87Precision(c.start);
        ASSERT_EQ(GetX87Precision(), c.start);
        const std::uint16_t others = ReadX87ControlWord() & ~X87PrecisionMask;

        EXPECT_EQ(EnsureX87ExtendedPrecision(), c.changes);
        EXPECT_EQ(GetX87Precision(), X87Precision::Extended);
        EXPECT_EQ(ReadX87ControlWord() & ~X87PrecisionMask, others);
        EXPECT_FALSE(EnsureX87ExtendedPrecision()); // nothing left to mend
    }
}

// 1 + 2^-60 exists with a 64-bit significand and rounds to 1 with a 53-bit one.
TEST_F(X87PrecisionTest, LongDoubleArithmeticFollowsThePrecisionControl) {
    volatile Extended one = 1;
    volatile Extended tiny = 0x1p-60L;
    SetX87Precision(X87Precision::Double);
    const Extended rounded = one + tiny;
    EnsureX87ExtendedPrecision();
    const Extended exact = one + tiny;
    EXPECT_EQ(rounded, 1.0L);
    EXPECT_EQ(exact - 1.0L, 0x1p-60L);
}

// The state after a fall with bounces on the window's layout, stepped with the given precision.
TSimState fallWith(X87Precision precision) {
    TSimState state = model::StartState();
    SceneGeometry scene{606, 640, 72, 240, 31, -176, 871};
    SetX87Precision(precision);
    for (int tick = 0; tick < 500; ++tick) {
        scene.BallTop = SimStep(state, scene).top;
    }
    EnsureX87ExtendedPrecision();
    return state;
}

// Why the hosts guard the precision at all: with 53 bits the same fall ends elsewhere.
TEST_F(X87PrecisionTest, TheSimulationDiffersWithA53BitSignificand) {
    const TSimState extended = fallWith(X87Precision::Extended);
    const TSimState doubled = fallWith(X87Precision::Double);
    EXPECT_NE(extended.t, doubled.t);
    EXPECT_NE(extended.v, doubled.v);
    EXPECT_NE(extended.y, doubled.y);
}

} // namespace
