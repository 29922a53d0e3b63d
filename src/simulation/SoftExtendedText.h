// Decimal texts of a SoftExtended value, worked out exactly from its bits: what the C
// library's printf writes for an x87 long double, for builds whose long double is another
// format. Plain C++, no Qt.
#pragma once

#include "SoftExtended.h"

#include <iosfwd>
#include <string>

// printf("%.*Lf", decimals, x) in the "C" locale: nearest, ties to even, "-" for every
// negative value (also one that rounds to zero, and -0), "inf", "-inf", "nan", "-nan".
std::string FixedText(SoftExtended x, int decimals);
// printf("%.*Lg", significant, x) in the "C" locale (significant 0 counts as 1).
std::string GeneralText(SoftExtended x, int significant);
// Writes GeneralText(x, 21), the digits that tell the value apart from its neighbours (for
// messages; a long double's stream output shows fewer).
std::ostream& operator<<(std::ostream& out, SoftExtended x);
