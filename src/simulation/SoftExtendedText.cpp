// Decimal texts of a SoftExtended value.
//
// A finite value is m x 2^e with a 64-bit m: the whole number m x 2^e (e >= 0), or
// m x 5^-e divided by 10^-e (e < 0). That whole number is formed in base 10^9, written out
// as decimal digits, and rounded once where the format cuts it.
#include "SoftExtendedText.h"

#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t LimbBase = 1000000000U;

// The exact decimal digits of |x| (finite): digits without leading zeros ("0" for zero), and
// how many of them stand before the decimal point (may be negative or exceed the count).
struct Digits {
    std::string text; // '0'..'9'
    int point = 0;
};

void multiplySmall(std::vector<std::uint32_t>& limbs, std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % LimbBase);
        carry = product / LimbBase;
    }
    while (carry != 0) {
        limbs.push_back(static_cast<std::uint32_t>(carry % LimbBase));
        carry /= LimbBase;
    }
}

Digits exactDigits(SoftExtended x) {
    std::uint64_t m = x.Significand();
    const int biased = x.SignExponent() & 0x7fff;
    int e = (biased == 0 ? 1 : biased) - SoftExtended::ExponentBias - 63;
    if (m == 0) {
        return {std::string(1, '0'), 1};
    }
    while (e < 0 && (m & 1) == 0) {
        m >>= 1;
        ++e;
    }
    std::vector<std::uint32_t> limbs;
    for (std::uint64_t rest = m; rest != 0; rest /= LimbBase) {
        limbs.push_back(static_cast<std::uint32_t>(rest % LimbBase));
    }
    int scale = 0; // value = whole x 10^-scale
    if (e >= 0) {
        for (; e >= 29; e -= 29) {
            multiplySmall(limbs, 1U << 29);
        }
        if (e > 0) {
            multiplySmall(limbs, 1U << e);
        }
    } else {
        scale = -e;
        for (int k = -e; k > 0; k -= 12) {
            std::uint32_t factor = 1;
            for (int j = 0; j < (k < 12 ? k : 12); ++j) {
                factor *= 5;
            }
            multiplySmall(limbs, factor);
        }
    }
    std::string text = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
        const std::string part = std::to_string(limbs[i]);
        text.append(9 - part.size(), '0');
        text += part;
    }
    const int point = static_cast<int>(text.size()) - scale;
    return {std::move(text), point};
}

// Keeps the first keep digits (keep >= 0), rounding to nearest with ties to even on what is
// dropped; a carry out of the front adds a digit and moves the point. keep may exceed the
// count: zeros are added.
void roundTo(Digits& d, int keep) {
    const int count = static_cast<int>(d.text.size());
    if (keep >= count) {
        d.text.append(static_cast<std::size_t>(keep - count), '0');
        return;
    }
    const char first = d.text[static_cast<std::size_t>(keep)];
    bool restNonZero = false;
    for (int i = keep + 1; i < count && !restNonZero; ++i) {
        restNonZero = d.text[static_cast<std::size_t>(i)] != '0';
    }
    const bool lastOdd = keep > 0 && ((d.text[static_cast<std::size_t>(keep - 1)] - '0') & 1) != 0;
    const bool up = first > '5' || (first == '5' && (restNonZero || lastOdd));
    d.text.resize(static_cast<std::size_t>(keep));
    if (!up) {
        return;
    }
    int i = keep - 1;
    while (i >= 0 && d.text[static_cast<std::size_t>(i)] == '9') {
        d.text[static_cast<std::size_t>(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++d.text[static_cast<std::size_t>(i)];
    } else {
        std::string carried(1, '1');
        carried += d.text;
        d.text.swap(carried);
        ++d.point;
    }
}

std::string special(SoftExtended x) {
    const char* word = x.IsNaN() ? "nan" : "inf";
    return x.SignBit() ? std::string("-") + word : std::string(word);
}

// digits rounded so that `decimals` of them follow the point; written out.
std::string fixedFromDigits(bool negative, Digits d, int decimals) {
    const int keep = d.point + decimals;
    if (keep < 0) {
        d.text.clear(); // below half a unit of the last place
        d.point = -decimals;
    } else {
        roundTo(d, keep);
    }
    std::string text = negative ? "-" : "";
    if (d.point <= 0) {
        text += '0';
    } else {
        text.append(d.text, 0, static_cast<std::size_t>(d.point));
    }
    if (decimals > 0) {
        text += '.';
        for (int i = 0; i < decimals; ++i) {
            const int index = d.point + i;
            text += index >= 0 && index < static_cast<int>(d.text.size())
                        ? d.text[static_cast<std::size_t>(index)]
                        : '0';
        }
    }
    return text;
}

} // namespace

std::string FixedText(SoftExtended x, int decimals) {
    if (x.IsNaN() || x.IsInf()) {
        return special(x);
    }
    return fixedFromDigits(x.SignBit(), exactDigits(x), decimals);
}

std::string GeneralText(SoftExtended x, int significant) {
    if (x.IsNaN() || x.IsInf()) {
        return special(x);
    }
    const int precision = significant == 0 ? 1 : significant;
    Digits d = exactDigits(x);
    int exponent = 0; // X of the %e form after rounding
    const bool zero = d.text == "0";
    if (!zero) {
        roundTo(d, precision);
        exponent = d.point - 1;
    }
    std::string text;
    if (zero || (exponent < precision && exponent >= -4)) {
        text = zero ? fixedFromDigits(x.SignBit(), d, precision - 1)
                    : fixedFromDigits(x.SignBit(), d, precision - 1 - exponent);
    } else {
        text = x.SignBit() ? "-" : "";
        text += d.text[0];
        if (precision > 1) {
            text += '.';
            text.append(d.text, 1, static_cast<std::size_t>(precision - 1));
        }
    }
    // No trailing zeros after the point, and no point without digits after it.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    if (!zero && !(exponent < precision && exponent >= -4)) {
        text += exponent < 0 ? "e-" : "e+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) {
            text += '0';
        }
        text += std::to_string(magnitude);
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, SoftExtended x) {
    return out << GeneralText(x, 21);
}
