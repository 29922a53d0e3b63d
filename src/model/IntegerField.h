// The rules of the program's whole-number fields ("Studsfaktor", "Massa") apart from any
// toolkit: which typed characters they take, how a text is read as a 32-bit integer, how a
// changed text is settled (clamped to the top bound and rewritten in plain decimal form, a text
// that is no integer becoming the bottom bound), and how Up and Down step the value. The
// desktop field (TIntegerEdit) and the browser page both call these, so the two answer a pupil
// alike; tests/model/field-cases.json is the table of cases all their tests play.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// Reads a 32-bit signed integer:
//   - leading blanks (' ') are skipped;
//   - then an optional '-' or '+';
//   - then either decimal digits, or a hexadecimal prefix "$", "x" or "0x" (x in either case)
//     followed by hexadecimal digits (either case).
// Anything else fails: an empty text, a sign or prefix without digits, a '.', a trailing blank,
// any other character, a decimal value outside -2147483648..2147483647.
// Hexadecimal digits are read as an unsigned 32-bit pattern: values up to 0xFFFFFFFF are
// accepted and taken as the two's-complement 32-bit value ("$FFFFFFFF" is -1, "$80000000" is
// -2147483648), a leading '-' negates that value modulo 2^32 ("-$1" is -1, "-$80000000" is
// -2147483648); a pattern wider than 32 bits fails. Leading zeros never count towards a width.
std::optional<std::int32_t> ReadInteger(std::string_view text);

// Plain signed decimal form: no leading zeros, no '+', "-5", "0", "-2147483648".
std::string IntegerText(std::int32_t value);

// The characters a field lets the user type: digits, Backspace and '.'.
constexpr bool IsFieldCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || c == U'\b' || c == U'.';
}

// The text a field shows once a change has been settled: a value above max becomes max, any
// integer is rewritten in plain decimal form, a text that is no integer becomes min (or max,
// should min be the greater: a field never shows more than max). A value below min is left
// for the field's owner to refuse. An empty text stays empty and is reported to nobody
// (nothing is returned).
std::optional<std::string> SettledFieldText(std::string_view text, std::int32_t min,
                                            std::int32_t max);

// Up (or Down) in a field: the value one higher (lower), saturating at the 32-bit range, then
// settled; Down stops at min (kept within max as above). A step never leaves the bounds it
// moves towards, so its owner is told only of the value the field then shows. A text that is
// no integer steps to nothing: the field is emptied (an empty text is returned).
std::string SteppedFieldText(std::string_view text, bool up, std::int32_t min, std::int32_t max);

} // namespace model
