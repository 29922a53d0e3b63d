// Integer conversion between text and 32-bit values: the reading rules of the program's input
// fields and the plain decimal form they are rewritten to.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised by StrToInt for a text that is no 32-bit integer. what() holds, in UTF-8,
// "'<text>' is not a valid integer value".
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const std::string& message) : std::runtime_error(message) {}
};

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
std::optional<std::int32_t> TryStrToInt(std::string_view text);
std::optional<std::int32_t> TryStrToInt(const QString& text);

// As TryStrToInt, but a failure throws EConvertError naming the text.
std::int32_t StrToInt(std::string_view text);
std::int32_t StrToInt(const QString& text);

// Plain signed decimal form: no leading zeros, no '+', "-5", "0", "-2147483648".
std::string IntToDecimal(std::int32_t value);
QString IntToStr(std::int32_t value);
