// The panel's "#.0" readout text.
//
// The text is built from the exact binary value of x, not through printf: the C library's
// numeric locale changes as soon as the GUI asks for the user's settings, and the panel's
// separator is its own choice anyway. An 80-bit value is M x 2^e with a 64-bit M, so it is the
// whole number M x 2^e (e >= 0) or M x 5^-e divided by 10^-e (e < 0); that whole number is
// formed in base 10^9 and its decimal digits are then rounded in two steps: first to 18
// significant digits, nearest with ties to even, then to one decimal, half up. Doing both
// roundings on exact digits is what makes the sum of five steps of 0.01 (a hair below 0.05)
// come out as 0.1. Values far from such a tie take a short way first (quickTenths).
#include "Simulation.h"

#include <array>

namespace {

constexpr std::uint64_t LimbBase = 1000000000ULL; // 10^9
constexpr int LimbDigits = 9;
// 2^16384 has 4933 decimal digits, which is 549 limbs; 5^70 x 2^64 needs far fewer.
constexpr int MaxLimbs = 552;
// Digits of the largest whole number, plus the zeros that pad a huge value to one decimal
// after it lost all but 18 significant digits, plus spare slots in front for the carries of
// the two roundings.
constexpr int MaxDigits = MaxLimbs * LimbDigits + 8;
constexpr int SpareFront = 2;

struct BigNumber {
    std::array<std::uint32_t, MaxLimbs> limb; // little-endian, each below 10^9; size used
    int size = 0;

    void set(std::uint64_t value) {
        size = 0;
        do {
            limb[size++] = static_cast<std::uint32_t>(value % LimbBase);
            value /= LimbBase;
        } while (value != 0);
    }

    // *this *= factor, factor <= 10^9, so that every product fits in 64 bits.
    void multiply(std::uint64_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t product = limb[i] * factor + carry;
            limb[i] = static_cast<std::uint32_t>(product % LimbBase);
            carry = product / LimbBase;
        }
        while (carry != 0) {
            limb[size++] = static_cast<std::uint32_t>(carry % LimbBase);
            carry /= LimbBase;
        }
    }

    void multiplyByPower(std::uint64_t base, int exponent) {
        // The largest power of base that stays at or below 10^9.
        std::uint64_t chunk = 1;
        int chunkExponent = 0;
        while (chunk <= LimbBase / base) {
            chunk *= base;
            ++chunkExponent;
        }
        for (; exponent >= chunkExponent; exponent -= chunkExponent) {
            multiply(chunk);
        }
        std::uint64_t rest = 1;
        for (; exponent > 0; --exponent) {
            rest *= base;
        }
        if (rest != 1) {
            multiply(rest);
        }
    }

    // Number of decimal digits, without leading zeros.
    int digitCount() const {
        int n = LimbDigits * (size - 1);
        for (std::uint32_t top = limb[size - 1]; top != 0; top /= 10) {
            ++n;
        }
        return n;
    }

    // Writes the leading decimal digits (values 0..9, most significant first, no leading
    // zeros) to out: those of the top three limbs, which are all the digits of a number of at
    // most 18 digits and at least 19 of any longer one. Returns how many it wrote; sticky
    // tells whether any digit after them is non-zero.
    int leadingDigits(unsigned char* out, bool& sticky) const {
        int n = 0;
        std::uint32_t top = limb[size - 1];
        unsigned char head[LimbDigits];
        int headCount = 0;
        do {
            head[headCount++] = static_cast<unsigned char>(top % 10);
            top /= 10;
        } while (top != 0);
        while (headCount > 0) {
            out[n++] = head[--headCount];
        }
        const int lowest = size > 3 ? size - 3 : 0;
        sticky = false;
        for (int i = 0; i < lowest && !sticky; ++i) {
            sticky = limb[i] != 0;
        }
        for (int i = size - 2; i >= lowest; --i) {
            std::uint32_t value = limb[i];
            for (int d = LimbDigits - 1; d >= 0; --d) {
                out[n + d] = static_cast<unsigned char>(value % 10);
                value /= 10;
            }
            n += LimbDigits;
        }
        return n;
    }
};

// Adds one unit to the last of the count digits starting at first. Returns true when the
// carry ran out of the front (all digits were 9 and are now 0).
bool incrementDigits(unsigned char* first, int count) {
    for (int i = count - 1; i >= 0; --i) {
        if (first[i] < 9) {
            ++first[i];
            return false;
        }
        first[i] = 0;
    }
    return true;
}

std::string zeroText(std::string_view sep) {
    std::string text(sep);
    text += '0';
    return text;
}

// The text of tenths / 10 (tenths > 0).
std::string tenthsText(bool negative, std::uint64_t tenths, std::string_view sep) {
    char digits[24];
    int n = 0;
    for (std::uint64_t whole = tenths / 10; whole != 0; whole /= 10) {
        digits[n++] = static_cast<char>('0' + whole % 10);
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(n) + sep.size() + 2);
    if (negative) {
        text += '-';
    }
    while (n > 0) {
        text += digits[--n];
    }
    text += sep;
    text += static_cast<char>('0' + tenths % 10);
    return text;
}

// Most values lie far from a tie at the hundredths, and then neither the 18-digit rounding
// (it moves a value below 10^15 by at most 10^-17 of itself) nor the one rounding error of
// x * 10 can change which tenth the value rounds to. Only the few near a tie take the exact
// way. Returns false when undecided.
bool quickTenths(Extended magnitude, std::uint64_t& tenths) {
    if (!(magnitude < 1e15_ext)) {
        return false;
    }
    const Extended scaled = magnitude * 10.0_ext;
    const Extended below = ext::floor(scaled);
    const Extended fraction = scaled - below; // exact
    const Extended margin = scaled * 0x1p-50_ext;
    if (ext::fabs(fraction - 0.5_ext) <= margin) {
        return false;
    }
    tenths = static_cast<std::uint64_t>(below) + (fraction > 0.5_ext ? 1 : 0);
    return true;
}

} // namespace

std::string FormatReadout(Extended x, std::string_view decimalSeparator) {
    // Outside the range a readout can reach: plain words, never a crash.
    if (ext::isnan(x)) {
        return "nan";
    }
    if (ext::isinf(x)) {
        return x < 0 ? "-inf" : "inf";
    }
    const bool negative = ext::signbit(x);
    const Extended magnitude = ext::fabs(x);
    // Below 0.01 even the 18-digit rounding stays at or below 0.01, and the one decimal
    // then rounds to zero; this also keeps the exact expansion short.
    if (magnitude < 0.01_ext) {
        return zeroText(decimalSeparator);
    }
    if (std::uint64_t tenths = 0; quickTenths(magnitude, tenths)) {
        return tenths == 0 ? zeroText(decimalSeparator)
                           : tenthsText(negative, tenths, decimalSeparator);
    }

    // magnitude = mantissa x 2^exponent exactly, from the bits (a subnormal's exponent field
    // 0 stands for the scale of 1).
    const ext::Bits bits = ext::bitsOf(magnitude);
    std::uint64_t mantissa = bits.significand;
    const int biased = bits.signExponent & 0x7fff;
    int exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    while (exponent < 0 && (mantissa & 1U) == 0) {
        mantissa >>= 1;
        ++exponent;
    }

    // value = whole x 10^-scale.
    BigNumber whole;
    whole.set(mantissa);
    int scale = 0;
    if (exponent >= 0) {
        whole.multiplyByPower(2, exponent);
    } else {
        whole.multiplyByPower(5, -exponent);
        scale = -exponent;
    }

    // Spare slots in front of the digits take a carry out of the first digit.
    static thread_local std::array<unsigned char, MaxDigits + SpareFront> buffer;
    unsigned char* digits = buffer.data() + SpareFront;
    bool restNonZero = false;
    const int written = whole.leadingDigits(digits, restNonZero);
    int count = whole.digitCount();

    // Step 1: 18 significant digits, nearest, ties to even.
    constexpr int Significant = 18;
    if (count > Significant) {
        const unsigned char firstDropped = digits[Significant];
        for (int i = Significant + 1; i < written && !restNonZero; ++i) {
            restNonZero = digits[i] != 0;
        }
        const bool roundUp = firstDropped > 5 ||
                             (firstDropped == 5 && (restNonZero || (digits[Significant - 1] & 1)));
        scale -= count - Significant;
        count = Significant;
        if (roundUp && incrementDigits(digits, count)) {
            *--digits = 1;
            ++count;
        }
    }

    // Step 2: one decimal, half up.
    if (scale <= 1) {
        // Pad with zeros to exactly one place after the point.
        for (; scale < 1; ++scale) {
            digits[count++] = 0;
        }
    } else {
        const int keep = count - (scale - 1);
        if (keep < 0) {
            count = 0; // the first dropped digit is a leading zero
        } else if (keep == 0) {
            const bool roundUp = digits[0] >= 5;
            digits[0] = roundUp ? 1 : 0;
            count = 1;
        } else {
            const bool roundUp = digits[keep] >= 5;
            count = keep;
            if (roundUp && incrementDigits(digits, count)) {
                *--digits = 1;
                ++count;
            }
        }
        scale = 1;
    }

    int firstNonZero = 0;
    while (firstNonZero < count && digits[firstNonZero] == 0) {
        ++firstNonZero;
    }
    if (firstNonZero == count) {
        return zeroText(decimalSeparator); // zero has no sign
    }

    std::string text;
    text.reserve(static_cast<std::size_t>(count - firstNonZero) + decimalSeparator.size() + 1);
    if (negative) {
        text += '-';
    }
    // Integer part without leading zeros (nothing at all when it is zero), then the decimal.
    for (int i = firstNonZero; i < count - 1; ++i) {
        text += static_cast<char>('0' + digits[i]);
    }
    text += decimalSeparator;
    text += static_cast<char>('0' + digits[count - 1]);
    return text;
}
