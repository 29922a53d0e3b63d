/*
 * Checks which texts ReadInteger turns into a 32-bit integer and which it refuses with an empty
 * optional, and how NotAnIntegerText words a refusal. Three tables, for decimal, hexadecimal and
 * refused texts, feed one parameterised test, so a new case is one more row. A last test sends
 * random numbers through QString::number and back.
 */
#include "IntConvert.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

struct ReadCase {
    const char* text;
    std::optional<std::int32_t> value;
};

class ReadIntegerTable : public ::testing::TestWithParam<ReadCase> {};

// Optionals are compared whole, so a refusal never passes for a read 0.
TEST_P(ReadIntegerTable, ReadsOrRefuses) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(ReadInteger(QString::fromUtf8(c.text)), c.value) << "text: '" << c.text << "'";
}

// Leading spaces and zeros do not count towards the range: twenty-one digits still read as kMax.
// One step past either limit is refused, not wrapped or clamped.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ReadIntegerTable,
    ::testing::Values(ReadCase{"0", 0}, ReadCase{"5", 5}, ReadCase{"007", 7}, ReadCase{"-5", -5},
                      ReadCase{"+5", 5}, ReadCase{"-0", 0}, ReadCase{"   42", 42},
                      ReadCase{" -42", -42}, ReadCase{"2147483647", kMax},
                      ReadCase{"-2147483648", kMin}, ReadCase{"000000000002147483647", kMax},
                      ReadCase{"2147483648", std::nullopt}, ReadCase{"-2147483649", std::nullopt},
                      ReadCase{"99999999999999999999999999", std::nullopt}));

// The sign is applied to the 32-bit pattern: $FFFFFFFF is -1, so -$FFFFFFFF is 1, while negating
// kMin wraps back to kMin. $100000000 needs a 33rd bit and is refused.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ReadIntegerTable,
    ::testing::Values(ReadCase{"$FF", 255}, ReadCase{"$ff", 255}, ReadCase{"x1A", 26},
                      ReadCase{"X1a", 26}, ReadCase{"0x10", 16}, ReadCase{"0X10", 16},
                      ReadCase{"-$10", -16}, ReadCase{"+$10", 16}, ReadCase{"  $7FFFFFFF", kMax},
                      // Patterns up to 32 bits are two's complement values.
                      ReadCase{"$80000000", kMin}, ReadCase{"$FFFFFFFF", -1},
                      ReadCase{"-$80000000", kMin}, ReadCase{"-$FFFFFFFF", 1},
                      ReadCase{"$0000000000FFFFFFFF", -1}, ReadCase{"$100000000", std::nullopt},
                      ReadCase{"$FFFFFFFFFFFFFFFFFFFF", std::nullopt}));

// One sign at most, before the prefix and directly followed by it or a digit. Spaces may lead but
// not trail, and a tab is not taken for a space.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReadIntegerTable,
    ::testing::Values(
        ReadCase{"", std::nullopt}, ReadCase{" ", std::nullopt}, ReadCase{"-", std::nullopt},
        ReadCase{"+", std::nullopt}, ReadCase{"$", std::nullopt}, ReadCase{"x", std::nullopt},
        ReadCase{"0x", std::nullopt}, ReadCase{"-$", std::nullopt}, ReadCase{".", std::nullopt},
        ReadCase{"5.", std::nullopt}, ReadCase{"5.0", std::nullopt}, ReadCase{"5 ", std::nullopt},
        ReadCase{"1,5", std::nullopt}, ReadCase{"1e3", std::nullopt}, ReadCase{"5a", std::nullopt},
        ReadCase{"$G", std::nullopt}, ReadCase{"- 5", std::nullopt}, ReadCase{"--5", std::nullopt},
        ReadCase{"+-5", std::nullopt}, ReadCase{"$-5", std::nullopt},
        ReadCase{"0x-5", std::nullopt}, ReadCase{"\t5", std::nullopt},
        ReadCase{"abc", std::nullopt},
        // Digits of other scripts are no digits here.
        ReadCase{"\xD9\xA5", std::nullopt}, ReadCase{"\xEF\xBC\x95", std::nullopt}));

TEST(NotAnIntegerText, NamesTheTextAsTyped) {
    EXPECT_EQ(NotAnIntegerText(QStringLiteral("12,5")),
              QStringLiteral("'12,5' is not a valid integer value"));
    EXPECT_EQ(NotAnIntegerText(QStringLiteral("fem kilo \u00e5")),
              QStringLiteral("'fem kilo \u00e5' is not a valid integer value"));
    EXPECT_EQ(NotAnIntegerText(QString()), QStringLiteral("'' is not a valid integer value"));
}

TEST(ReadInteger, ReadsThePlainDecimalFormBack) {
    // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::int32_t> any(kMin, kMax);
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t value = any(random);
        ASSERT_EQ(ReadInteger(QString::number(value)), value);
    }
}

} // namespace
