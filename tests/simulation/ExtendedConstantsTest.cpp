// Every constant the program's plain C++ and its tests write with _ext (9.78_ext, 0.001_ext,
// 0x1p-50_ext, ...) has the bit pattern the compiler gives the same digits as an x87 long
// double. The list is gathered from the sources by CMake, so a new constant is checked too.
// With the software type this checks its reading of decimals; with the hardware type both
// sides come from the compiler.
#include "Simulation.h"
#include "X87Oracle.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

struct Constant {
    const char* digits;
    Extended value;     // as the program has it
    long double oracle; // as the compiler reads it into the x87 format
};

#define TYNGDLEK_CONSTANT(digits) {#digits, digits##_ext, static_cast<long double>(digits##L)},
const Constant constants[] = {
#include "ExtendedConstants.inc"
};
#undef TYNGDLEK_CONSTANT

TEST(ExtendedConstants, EachHasTheX87BitPattern) {
    ASSERT_GT(std::size(constants), 20U); // the list was found
    for (const Constant& c : constants) {
        const ext::Bits got = ext::bitsOf(c.value);
        const ext::Bits want = ext::bitsOf(FromX87(c.oracle));
        EXPECT_EQ(got.significand, want.significand) << c.digits;
        EXPECT_EQ(got.signExponent, want.signExponent) << c.digits;
    }
}

// The body table's gravities, one by one as the x87 holds them (sign and exponent,
// significand): the values the readouts of every lesson follow from.
TEST(ExtendedConstants, BodyGravitiesAreTheX87Patterns) {
    const ext::Bits expected[] = {
        {0xecdd2f1a9fbe76c9ULL, 0x4000}, // 3.701
        {0x8deb851eb851eb85ULL, 0x4002}, // 8.87
        {0x9c7ae147ae147ae1ULL, 0x4002}, // 9.78
        {0xcf9db22d0e560419ULL, 0x3fff}, // 1.622
        {0xec28f5c28f5c28f6ULL, 0x4000}, // 3.69
        {0xb8f5c28f5c28f5c3ULL, 0x4003}, // 23.12
        {0x8f5c28f5c28f5c29ULL, 0x4002}, // 8.96
        {0x8b0a3d70a3d70a3dULL, 0x4002}, // 8.69
        {0xb000000000000000ULL, 0x4002}, // 11
        {0x947ae147ae147ae1ULL, 0x3ffe}, // 0.58
    };
    ASSERT_EQ(std::size(expected), Bodies.size());
    for (std::size_t i = 0; i < Bodies.size(); ++i) {
        const ext::Bits got = ext::bitsOf(Bodies[i].Gravity);
        EXPECT_EQ(got.significand, expected[i].significand) << Bodies[i].Name;
        EXPECT_EQ(got.signExponent, expected[i].signExponent) << Bodies[i].Name;
    }
}

} // namespace
