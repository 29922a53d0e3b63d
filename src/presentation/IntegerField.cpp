/*
 * Reads the text of a number field as a 32-bit integer, writes it back in decimal, and works out
 * what the field holds after it is settled or stepped. Everything passes through one reader, so
 * settling and stepping agree on what counts as a number. The functions keep no state: text and
 * bounds come in and new text goes out, with an empty string or no value for the cases without a
 * number.
 */
#include "IntegerField.h"

#include <algorithm>
#include <limits>

namespace presentation {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

} // namespace

// Takes leading spaces, one sign, then hex digits after $, x or 0x, or else decimal digits.
// Whatever follows the digits, even a space, makes the whole text unreadable.
std::optional<std::int32_t> ReadInteger(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    bool hex = false;
    if (pos < text.size() && (text[pos] == '$' || text[pos] == 'x' || text[pos] == 'X')) {
        hex = true;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == '0' &&
               (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        hex = true;
        pos += 2;
    }
    if (pos == text.size()) {
        return std::nullopt; // nothing, or a sign or prefix without digits
    }
    // Accumulate in 64 bits and stop as soon as the value leaves the admissible range, so no
    // length of digits can overflow.
    std::uint64_t magnitude = 0;
    if (hex) {
        for (; pos < text.size(); ++pos) {
            const int digit = hexDigit(text[pos]);
            if (digit < 0) {
                return std::nullopt;
            }
            magnitude = magnitude * 16 + static_cast<std::uint64_t>(digit);
            // Hex may fill all 32 bits and is then read as a signed pattern: $FFFFFFFF gives -1
            // and $80000000 gives -2147483648.
            if (magnitude > 0xFFFFFFFFu) {
                return std::nullopt;
            }
        }
        std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
        if (negative) {
            bits = 0u - bits; // modulo 2^32, no signed overflow
        }
        return static_cast<std::int32_t>(bits); // two's complement (well defined since C++20)
    }
    // The negative side reaches one further, so -2147483648 is read but 2147483648 is refused.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    if (negative) {
        // Negated in 64 bits because 2147483648 itself does not fit in 32.
        return static_cast<std::int32_t>(0 - static_cast<std::int64_t>(magnitude));
    }
    return static_cast<std::int32_t>(magnitude);
}

std::string IntegerText(std::int32_t value) {
    // Work on the magnitude in 64 bits so that -2147483648 needs no special case.
    std::int64_t wide = value;
    const bool negative = wide < 0;
    std::uint64_t magnitude = static_cast<std::uint64_t>(negative ? -wide : wide);
    // The longest text, -2147483648, takes 11 characters. The digits are filled in from the end,
    // lowest first.
    char buffer[16];
    char* end = buffer + sizeof buffer;
    char* p = end;
    // The body runs at least once, so that 0 gives "0" and not an empty text.
    do {
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) {
        *--p = '-';
    }
    return std::string(p, end);
}

// Only the top bound limits a number that can be read; min merely replaces unreadable text. With
// bounds 1 to 100, "250" gives "100", "abc" gives "1" and "0" stays "0". Empty text gives no
// value.
std::optional<std::string> SettledFieldText(std::string_view text, std::int32_t min,
                                            std::int32_t max) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> value = ReadInteger(text);
    // No integer gives the bottom bound, itself kept within the top one.
    return IntegerText(std::min(value.value_or(min), max));
}

std::string FieldStepText(std::string_view text, bool up) {
    const std::optional<std::int32_t> value = ReadInteger(text);
    if (!value) {
        return {};
    }
    // Widened before the step so that 2147483647 plus one cannot overflow; the clamp then leaves
    // it where it was. The field's own bounds play no part here.
    const std::int64_t next = std::clamp<std::int64_t>(std::int64_t{*value} + (up ? 1 : -1),
                                                       std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    return IntegerText(static_cast<std::int32_t>(next));
}

// Gives the bound when the number already lies beyond it in the step's direction: with max 100,
// 105 stepped up gives "100", while stepped down it gives no value. Unreadable text gives an empty
// string, which is not the same as no value.
std::optional<std::string> FieldStepBoundText(std::string_view shown, bool up, std::int32_t min,
                                              std::int32_t max) {
    const std::optional<std::int32_t> value = ReadInteger(shown);
    if (!value) {
        return std::string();
    }
    if (up && *value > max) {
        return IntegerText(max);
    }
    if (!up && *value < min) {
        return IntegerText(min);
    }
    return std::nullopt;
}

// Must follow the rule of SettledFieldText: a number below the bottom bound counts as kept, and
// empty or unreadable text does not.
bool SettlingKeepsValue(std::string_view text, std::int32_t max) {
    const std::optional<std::int32_t> value = ReadInteger(text);
    return value && *value <= max;
}

// Runs StepField on a string in place of a field. Each assigned text is settled before it can be
// read again, and the result is empty when StepField reports no step.
std::string SteppedFieldText(std::string_view text, bool up, std::int32_t min, std::int32_t max) {
    std::string shown(text);
    const bool stepped = StepField(
        up, min, max, [&] { return shown; },
        [&](const std::string& assigned) {
            shown = SettledFieldText(assigned, min, max).value_or(std::string());
        });
    return stepped ? shown : std::string();
}

} // namespace presentation
