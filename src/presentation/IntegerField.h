// The rules of the program's whole-number fields ("Studsfaktor", "Massa") apart from any
// toolkit: which typed characters they take, how a text is read as a 32-bit integer, how a
// changed text is settled (clamped to the top bound and rewritten in plain decimal form, a text
// that is no integer becoming the bottom bound), and how Up and Down step the value. The
// desktop field (TIntegerEdit) and the browser page both call these, so the two answer a pupil
// alike; tests/presentation/field-cases.json is the table of cases all their tests play.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace presentation {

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

// Whether settling a non-empty text keeps the value it was typed with: only its form may change
// ("07" becomes "7"). False for a text that is no integer or lies above max, which the settling
// gave another value; a front end tells the pupil that such a key did not type what it said.
bool SettlingKeepsValue(std::string_view text, std::int32_t max);

// An Up (or Down) in a field is two assignments with a reading of the field between them, so
// that the field's owner hears of the first value and may refuse it:
//   1. FieldStepText: the field is given the value one higher (lower), which its change then
//      settles like any other (SettledFieldText: Up past max shows max) and reports;
//   2. once that report has been answered (an owner may have refused the value and reset the
//      field), the field is read again and FieldStepBoundText says what it is given next.
// So Down at a bottom bound of 0 first reports -1, which the owner refuses or the second
// assignment takes back to 0.

// The step's first text: the value one higher (lower), saturating at the 32-bit range, in plain
// decimal form and not yet settled. A text that is no integer steps to nothing: the field is
// emptied (an empty text is returned).
std::string FieldStepText(std::string_view text, bool up);

// The step's second text, from the text the field shows after the first assignment: after Down
// a value below min becomes min, after Up a value above max becomes max (either is settled in
// turn, so a min above max ends as max). A value within the bound needs nothing more (nothing is
// returned). A field that shows no integer then is emptied (an empty text is returned).
std::optional<std::string> FieldStepBoundText(std::string_view shown, bool up, std::int32_t min,
                                              std::int32_t max);

// A whole step on a field, both assignments: read() gives the text the field shows now, and
// assign(text) gives the field a text, which the field's change settles and reports and its
// owner may answer before assign returns. Returns false where the field is to be emptied
// instead (it showed no integer to step from, or no integer when read again); nothing more has
// been assigned then. What assign or read throws goes through unchanged.
template <typename Read, typename Assign>
bool StepField(bool up, std::int32_t min, std::int32_t max, Read&& read, Assign&& assign) {
    const std::string first = FieldStepText(read(), up);
    if (first.empty()) {
        return false;
    }
    assign(first);
    const std::optional<std::string> second = FieldStepBoundText(read(), up, min, max);
    if (!second) {
        return true;
    }
    if (second->empty()) {
        return false;
    }
    assign(*second);
    return true;
}

// Both assignments of a step, for an owner that changes nothing: the text the field ends with.
std::string SteppedFieldText(std::string_view text, bool up, std::int32_t min, std::int32_t max);

} // namespace presentation
