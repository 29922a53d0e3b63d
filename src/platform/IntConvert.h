// Reading a 32-bit integer from a field's or a question's text, with the program's input
// fields' rules.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Reads a 32-bit signed integer with the fields' rules (presentation::ReadInteger):
//   - leading blanks (' ') are skipped;
//   - then an optional '-' or '+';
//   - then either decimal digits, or a hexadecimal prefix "$", "x" or "0x" (x in either case)
//     followed by hexadecimal digits (either case).
// Anything else gives nothing: an empty text, a sign or prefix without digits, a '.', a trailing
// blank, any other character, a decimal value outside -2147483648..2147483647.
// Hexadecimal digits are read as an unsigned 32-bit pattern: values up to 0xFFFFFFFF are
// accepted and taken as the two's-complement 32-bit value ("$FFFFFFFF" is -1, "$80000000" is
// -2147483648), a leading '-' negates that value modulo 2^32 ("-$1" is -1, "-$80000000" is
// -2147483648); a pattern wider than 32 bits fails. Leading zeros never count towards a width.
std::optional<std::int32_t> ReadInteger(const QString& text);

// What the error report says of a text that is no 32-bit integer:
// "'<text>' is not a valid integer value".
QString NotAnIntegerText(const QString& text);
