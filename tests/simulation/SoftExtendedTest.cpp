// The software 80-bit type on the cases that explain it; tools/extended-check compares it
// with the x87 on millions of random operands.
#include "SoftExtended.h"
#include "SoftExtendedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The ten value bytes are copied out in two parts: the low eight are the significand with its
// explicit leading bit, the next two hold the sign above a 15-bit exponent. 1.0L gives
// 0x8000000000000000 and 0x3fff. Padding after the tenth byte is not read, so its content cannot
// disturb a comparison.
SoftExtended fromX87(long double h) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &h, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&h) + 8, 2);
    return SoftExtended::FromBits(significand, signExponent);
}

// Compares bits, since operator== would let -0 pass for +0 and would fail on two identical NaNs.
// EXPECT lets both halves be reported for one mismatch.
void expectBits(SoftExtended got, long double want, const std::string& what) {
    const SoftExtended x87 = fromX87(want);
    EXPECT_EQ(got.Significand(), x87.Significand()) << what;
    EXPECT_EQ(got.SignExponent(), x87.SignExponent()) << what;
}

// A refused text is recorded as a failure but does not end the test, so later checks that use the
// returned value may fail as a consequence.
SoftExtended soft(const char* text) {
    SoftExtended x{};
    EXPECT_TRUE(SoftExtended::Parse(text, x)) << text;
    return x;
}

// The lesson recording copies the first ten bytes of a value: they are the x87's bytes.
TEST(SoftExtended, TenBytesInMemoryAreTheX87s) {
    const long double h = 9.78L;
    const SoftExtended x = soft("9.78");
    // Ten, not sizeof: the bytes of a long double past the tenth are padding with no defined
    // content.
    EXPECT_EQ(std::memcmp(&x, &h, 10), 0);
    SoftExtended copy{};
    std::memcpy(static_cast<void*>(&copy), &h, 10);
    EXPECT_TRUE(copy == x);
}

TEST(SoftExtended, LimitsAreTheX87s) {
    using Soft = std::numeric_limits<SoftExtended>;
    using Hard = std::numeric_limits<long double>;
    expectBits(Soft::max(), Hard::max(), "max");
    expectBits(Soft::min(), Hard::min(), "min");
    expectBits(Soft::lowest(), Hard::lowest(), "lowest");
    // With 64 significant bits the step from 1 to its upper neighbour is 2^-63.
    expectBits(Soft::epsilon(), Hard::epsilon(), "epsilon");
    expectBits(Soft::denorm_min(), Hard::denorm_min(), "denorm_min");
    expectBits(Soft::infinity(), Hard::infinity(), "infinity");
    expectBits(Soft::quiet_NaN(), Hard::quiet_NaN(), "quiet_NaN");
    EXPECT_EQ(Soft::digits, Hard::digits);
    EXPECT_EQ(Soft::min_exponent, Hard::min_exponent);
    EXPECT_EQ(Soft::max_exponent, Hard::max_exponent);
}

// One rounding, to nearest with ties to even, in the cases a reader checks by hand.
TEST(SoftExtended, RoundsTiesToEven) {
    const SoftExtended one(1);
    const SoftExtended half = soft("0x1p-64"); // half a unit of the last place of 1
    expectBits(one + half, 1.0L, "1 + 2^-64 is a tie: stays at the even 1");
    // This is 1.5 steps above 1, midway between 1 + 2^-63, whose last bit is odd, and 1 + 2^-62,
    // whose last bit is even.
    expectBits(one + soft("0x3p-64"), 1.0L + 0x1p-62L, "1 + 3 x 2^-64 is a tie: goes to even");
    // The addend is the next 64-bit value above 2^-64. Its lowest bit lies at 2^-127, far below
    // the last place of the sum, yet the addition has to notice it: dropped, the sum would look
    // like the tie above and stay at 1.
    expectBits(one + soft("0x1.0000000000000002p-64"), 1.0L + 0x1p-63L, "above the tie");
    expectBits(one - half, 1.0L - 0x1p-64L, "below 1 the spacing halves: exact");
    // SoftExtended(0.1) starts from a double, hence the cast on the reference side; 0.1L would be
    // another number. 53 bits times the two bits of 3 fit in 64, so this product is exact.
    expectBits(SoftExtended(0.1) * soft("3"), static_cast<long double>(0.1) * 3.0L, "0.1 x 3");
    expectBits(soft("2").Sqrt(), 1.41421356237309504880L, "sqrt 2");
    expectBits(soft("1") / soft("3"), 1.0L / 3.0L, "1 / 3");
    // Subnormals: the smallest one halved is a tie with zero and goes to even (zero).
    const SoftExtended tiny = std::numeric_limits<SoftExtended>::denorm_min();
    expectBits(tiny * soft("0.5"), 0.0L, "denorm_min / 2");
    // The product needs just two significant bits, so it is the fixed step of the subnormals,
    // 2^-16445, that forces the rounding here.
    expectBits(tiny * soft("1.5"), 2 * std::numeric_limits<long double>::denorm_min(),
               "denorm_min x 1.5 ties to 2 x denorm_min");
}

TEST(SoftExtended, SpecialValuesAsTheX87) {
    const SoftExtended inf = std::numeric_limits<SoftExtended>::infinity();
    const SoftExtended zero(0);
    // The x87 answers an invalid operation with a quiet NaN whose sign bit is set, which is why
    // the positive library NaN is negated.
    expectBits(inf - inf, -std::numeric_limits<long double>::quiet_NaN(), "inf - inf: indefinite");
    expectBits(zero / zero, -std::numeric_limits<long double>::quiet_NaN(), "0 / 0: indefinite");
    expectBits(soft("-1").Sqrt(), -std::numeric_limits<long double>::quiet_NaN(), "sqrt -1");
    expectBits(soft("1") / zero, std::numeric_limits<long double>::infinity(), "1 / 0");
    expectBits(soft("-0") + soft("-0"), -0.0L, "-0 + -0");
    expectBits(soft("1") - soft("1"), 0.0L, "1 - 1 is +0");
    expectBits(std::numeric_limits<SoftExtended>::max() * soft("2"),
               std::numeric_limits<long double>::infinity(), "overflow");
    // Cutting off the fraction would give -0 here; floor has to go down to -1.
    expectBits(soft("-0.5").Floor(), -1.0L, "floor -0.5");
    expectBits(soft("-0").Floor(), -0.0L, "floor -0");
    // Equality is not a comparison of bits: identical NaNs differ, and the two zeros below are
    // equal although their sign bits are not.
    EXPECT_FALSE(std::numeric_limits<SoftExtended>::quiet_NaN() ==
                 std::numeric_limits<SoftExtended>::quiet_NaN());
    EXPECT_TRUE(soft("-0") == zero);
}

// The square root on the cases where a fast one goes wrong: exact squares (no rounding at all),
// roots a hair either side of halfway between two neighbours, the subnormals, the ends of the
// range and every class of special value.
TEST(SoftExtended, SquareRootAsFsqrt) {
    // Operands are given as raw bits because some of them, such as the unnormal, cannot be written
    // as literals. A finite value is significand x 2^(exponent - 16383 - 63): 2^63 with 0x3fff is
    // 1, and 0xbfff adds the sign bit for -1.
    struct Case {
        std::uint64_t significand;
        std::uint16_t signExponent;
        const char* what;
    };
    const Case cases[] = {
        {0xc000000000000000, 0x4000, "9 / 4: an exact square"},
        {0x8000000000000000, 0x3fff, "1"},
        {0xfffffffe00000001, 0x403f, "(2^32 - 1)^2"},
        {0xfffffffe00000002, 0x403f, "(2^32 - 1)^2 + 1"},
        {0xfffffffe00000000, 0x403f, "(2^32 - 1)^2 - 1"},
        {0xffffffffffffffff, 0x4000, "(2^64 - 1) x 2^-62: the remainder equals the root"},
        {0x8000000000000001, 0x3fff, "1 + 2^-63: the remainder equals the root"},
        {0xffffffffffffffff, 0x3fff, "just below 2"},
        {0xffffffffffffffff, 0x7ffe, "the largest value"},
        {0x8000000000000000, 0x0001, "the smallest normal"},
        {0x0000000000000001, 0x0000, "the smallest subnormal"},
        {0x0000000000000002, 0x0000, "2 x the smallest subnormal: an exact square"},
        {0x7fffffffffffffff, 0x0000, "the largest subnormal"},
        {0x8000000000000000, 0x0000, "a pseudo-subnormal"},
        {0x0000000000000000, 0x0000, "+0"},
        {0x0000000000000000, 0x8000, "-0"},
        {0x8000000000000000, 0x7fff, "+inf"},
        {0x8000000000000000, 0xffff, "-inf"},
        {0xc000000000000001, 0x7fff, "a quiet NaN"},
        {0x8000000000000001, 0xffff, "a signalling NaN, negative"},
        {0x8000000000000000, 0xbfff, "-1"},
        {0x0000000000000001, 0x8000, "a negative subnormal"},
        {0x4000000000000000, 0x3fff, "an unnormal"},
        {0x0000000000000000, 0x7fff, "a pseudo-infinity"},
    };
    for (const Case& c : cases) {
        const SoftExtended x = SoftExtended::FromBits(c.significand, c.signExponent);
        long double h = 0;
        // The operand is assembled byte by byte, so both square roots start from the same
        // encoding, odd ones included.
        std::memcpy(&h, &c.significand, 8);
        std::memcpy(reinterpret_cast<unsigned char*>(&h) + 8, &c.signExponent, 2);
        expectBits(x.Sqrt(), std::sqrt(h), c.what);
    }
}

// The 128-bit product made of 32-bit halves (WebAssembly's) is the whole product, the carries
// between the halves included.
TEST(SoftExtended, WideProductByHalves) {
    __extension__ typedef unsigned __int128 Wide;
    // Values at the seam between the 32-bit halves. For the largest one squared, each partial
    // product is 0xfffffffe00000001; the two cross products plus the upper half of the low one
    // make 0x1fffffffd00000000, which no longer fits in 64 bits.
    const std::uint64_t edges[] = {0,
                                   1,
                                   2,
                                   0xffffffff,
                                   0x100000000,
                                   0x100000001,
                                   0x8000000000000000,
                                   0xffffffff00000000,
                                   0xfffffffeffffffff,
                                   0xffffffffffffffff};
    for (std::uint64_t a : edges) {
        for (std::uint64_t b : edges) {
            // Wide{a} widens before multiplying; a * b alone would keep just the low 64 bits.
            EXPECT_TRUE(soft_extended_detail::wideProductByHalves(a, b) == Wide{a} * b)
                << a << " x " << b;
        }
    }
    // The seed is fixed, so a failure repeats on the next run. It must not be zero, because
    // xorshift never leaves zero.
    std::uint64_t state = 88172645463325252u; // xorshift: products of every size
    for (int i = 0; i < 100000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // The shift varies the size of a: i = 40 leaves at most 24 bits, i = 63 at most one. b
        // keeps its full width.
        const std::uint64_t a = state >> (i % 64);
        const std::uint64_t b = state * 0x9e3779b97f4a7c15u;
        // ASSERT stops at the first mismatch instead of reporting up to 100000 of them.
        ASSERT_TRUE(soft_extended_detail::wideProductByHalves(a, b) == Wide{a} * b)
            << a << " x " << b;
    }
}

// Literals are read exactly: these lie a hair either side of a tie between two neighbours.
TEST(SoftExtended, ReadsLiteralsExactly) {
    expectBits(soft("9.78"), 9.78L, "9.78");
    expectBits(soft("0.001"), 0.001L, "0.001");
    // Halfway between 1 and 1 + 2^-63 lies 1 + 2^-64, which takes 64 decimals to write out. A
    // parser that ignored the last digits could not tell the tie, which goes to the even 1, from a
    // text just above it, which goes up.
    expectBits(soft("1.000000000000000000054210108624275221700372640043497085571289062"),
               1.000000000000000000054210108624275221700372640043497085571289062L, "tie - tiny");
    expectBits(soft("1.0000000000000000000542101086242752217003726400434970855712890625"),
               1.0000000000000000000542101086242752217003726400434970855712890625L, "exact tie");
    expectBits(soft("1.000000000000000000054210108624275221700372640043497085571289063"),
               1.000000000000000000054210108624275221700372640043497085571289063L, "tie + tiny");
    // Out-of-range texts are still accepted: soft() expects Parse to succeed, with infinity here
    // and zero on the next line.
    expectBits(soft("1e4933"), std::numeric_limits<long double>::infinity(), "overflow");
    expectBits(soft("1e-4952"), 0.0L, "below half the smallest subnormal");
    expectBits(soft("0x1.8p+1"), 3.0L, "hexadecimal");
    expectBits(soft("1'000'000.5"), 1000000.5L, "digit separators");
    // Parse must use up the whole text, and a hexadecimal one needs its p exponent, so "0x1" is
    // refused although strtold would take it.
    for (const char* bad : {"", ".", "e5", "1e", "1e+", "0x1", "0x1.8", "1.2.3", "12abc", "--1"}) {
        SoftExtended x{};
        EXPECT_FALSE(SoftExtended::Parse(bad, x)) << '"' << bad << '"';
    }
}

// The texts are printf's, digit for digit; ties of the last digit go to the even one.
TEST(SoftExtended, TextsAsPrintf) {
    for (const char* value :
         {"0", "-0", "0.01", "9.78", "-0.0001", "0.0625", "-2.5", "0.5", "1e21",
          "123456789012345678901234", "1e-5", "1e-4", "1e4932", "0x1p-16445", "1.5e300"}) {
        const SoftExtended x = soft(value);
        const long double h = std::strtold(value, nullptr);
        char general[64];
        // 21 significant digits are enough to tell any two long doubles apart. They also set the
        // switch of notation: 1e21 has decimal exponent 21, not below the precision, so it is
        // written 1e+21.
        std::snprintf(general, sizeof general, "%.21Lg", h);
        EXPECT_EQ(GeneralText(x, 21), general) << value;
        for (int decimals : {0, 1, 3}) {
            // A first call with no buffer measures the text, since 1e4932 needs thousands of
            // digits in fixed notation.
            const int length = std::snprintf(nullptr, 0, "%.*Lf", decimals, h);
            std::string fixed(static_cast<std::size_t>(length), '\0');
            // The size passed includes the terminating null, which lands on the string's own
            // terminator.
            std::snprintf(fixed.data(), fixed.size() + 1, "%.*Lf", decimals, h);
            EXPECT_EQ(FixedText(x, decimals), fixed) << value << " with " << decimals;
        }
    }
    // 0.0625 is exact in binary, so this is a true tie between 0.062 and 0.063.
    EXPECT_EQ(FixedText(soft("0.0625"), 3), "0.062"); // the tie, as printf writes it
    EXPECT_EQ(GeneralText(std::numeric_limits<SoftExtended>::infinity(), 21), "inf");
    // Negation has to flip the sign bit even of a NaN, and the text has to show it.
    EXPECT_EQ(GeneralText(-std::numeric_limits<SoftExtended>::quiet_NaN(), 21), "-nan");
}

} // namespace
