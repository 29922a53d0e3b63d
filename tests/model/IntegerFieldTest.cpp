// The whole-number fields' rules as the browser page uses them; the desktop field's own tests
// (tests/controls) check the same rules through the widget.
#include "IntegerField.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::SettledFieldText(c.text, c.min, c.max), c.settled) << '"' << c.text << '"';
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(model::SteppedFieldText(c.text, c.up, c.min, c.max), c.stepped)
            << '"' << c.text << '"' << (c.up ? " up" : " down");
    }
}

TEST(IntegerField, TakesOnlyDigitsBackspaceAndThePoint) {
    for (char32_t c = 0; c < 0x250; ++c) {
        const bool expected = (c >= U'0' && c <= U'9') || c == U'\b' || c == U'.';
        EXPECT_EQ(model::IsFieldCharacter(c), expected) << static_cast<std::uint32_t>(c);
    }
}

} // namespace
