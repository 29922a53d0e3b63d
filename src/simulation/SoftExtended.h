// The x87 80-bit extended type in software, for processors whose long double is another
// format (ARM, WebAssembly, ...). Plain C++, no Qt.
//
// The format is the x87's: a 64-bit significand with its integer bit written out, a 15-bit
// exponent (bias 16383) and a sign; subnormals, signed zeros, infinities and NaNs. Every
// operation rounds its exact result once, to nearest with ties to even, as the x87 does with
// its precision control at 64 bits. NaNs come out as the x87 makes them (the "indefinite" for
// an invalid operation, the larger payload of two), and encodings the x87 refuses (unnormals,
// pseudo-infinities, pseudo-NaNs) give the indefinite as well, so that the bits of every
// result are the hardware's; tools/extended-check compares them with the x87 itself.
//
// The value is kept as the x87 keeps it in memory on a little-endian machine: the significand
// in the first eight bytes, sign and exponent in the next two. A copy of the first ten bytes
// (the lesson recording packs ticks so) holds the whole value.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <type_traits>

namespace soft_extended_detail {
// std::bit_cast, which some standard libraries (Emscripten's libc++ 14) do not have yet.
template <typename To, typename From> constexpr To bitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

template <typename T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

__extension__ typedef unsigned __int128 Uint128;

// The 128-bit product of two 64-bit numbers from four 32-bit products.
constexpr Uint128 wideProductByHalves(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t mask = 0xffffffff;
    const std::uint64_t low = (a & mask) * (b & mask);
    const std::uint64_t middleA = (a >> 32) * (b & mask);
    const std::uint64_t middleB = (a & mask) * (b >> 32);
    const std::uint64_t high = (a >> 32) * (b >> 32);
    // Bits 32 to 95, less than 3 x 2^32: no carry is lost.
    const std::uint64_t middle = (low >> 32) + (middleA & mask) + (middleB & mask);
    return (static_cast<Uint128>(high + (middleA >> 32) + (middleB >> 32) + (middle >> 32)) << 64) |
           ((middle << 32) | (low & mask));
}

// The same. Where the processor multiplies so itself (x86-64, ARM64) the compiler does it;
// WebAssembly has no such instruction and would call a library function for a product of
// 128 by 128 bits, so there it is made of the four halves.
constexpr Uint128 wideProduct(std::uint64_t a, std::uint64_t b) {
#if defined(__wasm__)
    return wideProductByHalves(a, b);
#else
    return static_cast<Uint128>(a) * b;
#endif
}
} // namespace soft_extended_detail

class SoftExtended {
public:
    static constexpr int ExponentBias = 16383;
    static constexpr std::uint16_t MaxBiasedExponent = 0x7fff;
    static constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;

    SoftExtended() = default;
    // Every integer of up to 64 bits is exact, so the conversion is implicit, as it is for the
    // hardware type.
    template <soft_extended_detail::Integer Integer> constexpr SoftExtended(Integer value) {
        if constexpr (std::is_signed_v<Integer>) {
            const auto wide = static_cast<std::int64_t>(value);
            const bool negative = wide < 0;
            const std::uint64_t magnitude =
                negative ? ~static_cast<std::uint64_t>(wide) + 1 : static_cast<std::uint64_t>(wide);
            *this = fromInteger(negative, magnitude);
        } else {
            *this = fromInteger(false, static_cast<std::uint64_t>(value));
        }
    }
    // A double is exact in the 64-bit significand; written out so that 0.1 is never taken
    // for the extended value nearest 0.1 by accident.
    constexpr explicit SoftExtended(double value) { *this = fromDouble(value); }

    static constexpr SoftExtended FromBits(std::uint64_t significand, std::uint16_t signExponent) {
        SoftExtended x{};
        x.significand_ = significand;
        x.signExponent_ = signExponent;
        return x;
    }
    constexpr std::uint64_t Significand() const { return significand_; }
    constexpr std::uint16_t SignExponent() const { return signExponent_; }

    // --- Arithmetic: one rounding each -----------------------------------------------------
    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
        return add(a, b, false);
    }
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
        return add(a, b, true);
    }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
        return multiply(a, b);
    }
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) { return divide(a, b); }
    // The sign alone changes, NaNs included (the x87's fchs).
    constexpr SoftExtended operator-() const {
        return FromBits(significand_, static_cast<std::uint16_t>(signExponent_ ^ 0x8000));
    }
    constexpr SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    constexpr SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    constexpr SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    constexpr SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

    // --- Comparisons: NaNs are unordered, -0 equals +0 --------------------------------------
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return compare(a, b) == 0; }
    friend constexpr bool operator<(SoftExtended a, SoftExtended b) { return compare(a, b) == -1; }
    friend constexpr bool operator>(SoftExtended a, SoftExtended b) { return compare(a, b) == 1; }
    friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
        const int c = compare(a, b);
        return c == -1 || c == 0;
    }
    friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
        const int c = compare(a, b);
        return c == 1 || c == 0;
    }

    // --- Conversions ------------------------------------------------------------------------
    // Toward zero, as C++ converts; outside the range (and NaN) gives the x87's "integer
    // indefinite", the smallest integer.
    constexpr explicit operator std::int64_t() const { return toInt64(); }
    constexpr explicit operator std::int32_t() const {
        const std::int64_t wide = toInt64();
        return wide < std::numeric_limits<std::int32_t>::min() ||
                       wide > std::numeric_limits<std::int32_t>::max()
                   ? std::numeric_limits<std::int32_t>::min()
                   : static_cast<std::int32_t>(wide);
    }
    // Toward zero, for 0 <= x < 2^64.
    constexpr explicit operator std::uint64_t() const { return toUint64(); }
    // Nearest double, ties to even; subnormal doubles, overflow to infinity.
    constexpr explicit operator double() const { return toDouble(); }

    // --- Classification and exact functions -------------------------------------------------
    constexpr bool IsNaN() const { return kind() == Kind::NaN || kind() == Kind::Invalid; }
    constexpr bool IsInf() const { return kind() == Kind::Infinity; }
    constexpr bool SignBit() const { return (signExponent_ & 0x8000) != 0; }
    constexpr SoftExtended Abs() const {
        return FromBits(significand_, static_cast<std::uint16_t>(signExponent_ & 0x7fff));
    }
    // The largest whole number not above x (floorl).
    constexpr SoftExtended Floor() const;
    // The square root, rounded once (fsqrt).
    constexpr SoftExtended Sqrt() const;
    // x is a whole number and odd (what fmodl(x, 2) != 0 tells of a whole x).
    constexpr bool IsOddWhole() const;

    // The value nearest the decimal (or hexadecimal) number written in text, as a C++
    // literal: digits with an optional point, an optional exponent (e or p), digit
    // separators ('). Exact, ties to even, as the compiler converts a long double literal.
    // Returns false for text it does not read.
    static constexpr bool Parse(std::string_view text, SoftExtended& out);

    static constexpr SoftExtended Infinity(bool negative = false) {
        return FromBits(IntegerBit,
                        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | MaxBiasedExponent));
    }
    // The NaN the x87 makes for an invalid operation.
    static constexpr SoftExtended Indefinite() { return FromBits(IntegerBit | QuietBit, 0xffff); }

private:
    __extension__ typedef unsigned __int128 Uint128;
    template <typename To, typename From> static constexpr To bitCast(const From& from) {
        return soft_extended_detail::bitCast<To>(from);
    }

    enum class Kind { Zero, Finite, Infinity, NaN, Invalid };

    // A finite non-zero value as m x 2^(exponent - 63), m with its top bit set.
    struct Unpacked {
        bool negative;
        std::int32_t exponent;
        std::uint64_t m;
    };

    constexpr int biased() const { return signExponent_ & MaxBiasedExponent; }

    constexpr Kind kind() const {
        const int e = biased();
        if (e == MaxBiasedExponent) {
            if ((significand_ & IntegerBit) == 0) {
                return Kind::Invalid; // pseudo-infinity or pseudo-NaN
            }
            return (significand_ << 1) == 0 ? Kind::Infinity : Kind::NaN;
        }
        if (e == 0) {
            return significand_ == 0 ? Kind::Zero : Kind::Finite; // subnormal or pseudo-subnormal
        }
        return (significand_ & IntegerBit) != 0 ? Kind::Finite : Kind::Invalid; // unnormal
    }

    constexpr Unpacked unpack() const {
        const int e = biased();
        if (e == 0) {
            const int shift = std::countl_zero(significand_);
            return {SignBit(), 1 - ExponentBias - shift, significand_ << shift};
        }
        return {SignBit(), e - ExponentBias, significand_};
    }

    // Finite and normal, the integer bit set: most operands, which need no classifying.
    constexpr bool normal() const {
        return static_cast<unsigned>(biased() - 1) < MaxBiasedExponent - 1 &&
               (significand_ & IntegerBit) != 0;
    }

    // 128-bit shifts by a count known only at run time are made of 64-bit ones: WebAssembly
    // has no such shift and calls a library function for each.
    static constexpr Uint128 fromHalves(std::uint64_t high, std::uint64_t low) {
        return (static_cast<Uint128>(high) << 64) | low;
    }
    static constexpr std::uint64_t highHalf(Uint128 s) {
        return static_cast<std::uint64_t>(s >> 64);
    }
    static constexpr std::uint64_t lowHalf(Uint128 s) { return static_cast<std::uint64_t>(s); }

    // s x 2^count, for 0 <= count < 128.
    static constexpr Uint128 shiftLeft(Uint128 s, int count) {
        const std::uint64_t high = highHalf(s);
        const std::uint64_t low = lowHalf(s);
        if (count == 0) {
            return s;
        }
        if (count < 64) {
            return fromHalves((high << count) | (low >> (64 - count)), low << count);
        }
        return fromHalves(low << (count - 64), 0);
    }

    // s / 2^count, the lowest bit set when anything set falls out (the "sticky" bit).
    static constexpr Uint128 shiftRightJam(Uint128 s, int count) {
        const std::uint64_t high = highHalf(s);
        const std::uint64_t low = lowHalf(s);
        if (count <= 0) {
            return s;
        }
        if (count < 64) {
            const std::uint64_t lost = low << (64 - count);
            return fromHalves(high >> count,
                              (high << (64 - count)) | (low >> count) | (lost != 0 ? 1 : 0));
        }
        if (count < 128) {
            const std::uint64_t lost = count == 64 ? low : low | (high << (128 - count));
            return fromHalves(0, (count == 64 ? high : high >> (count - 64)) | (lost != 0 ? 1 : 0));
        }
        return s != 0 ? 1 : 0;
    }

    // The value s x 2^(exponent - 127), s with its top bit set, rounded to the format.
    // This and the arithmetic of two unpacked values are always inlined: in WebAssembly a call
    // passes the structures and the 128-bit value through memory, which costs as much again as
    // the arithmetic.
    [[gnu::always_inline]] static constexpr SoftExtended
    roundPack(bool negative, std::int32_t exponent, Uint128 s) {
        const std::uint16_t sign = negative ? 0x8000 : 0;
        std::int32_t e = exponent + ExponentBias;
        if (e <= 0) {
            // Below the normal range: onto the subnormals' grid (exponent field 0 stands for
            // the same scale as 1, without the integer bit).
            s = shiftRightJam(s, 1 - e);
            e = 0;
        }
        std::uint64_t sig = static_cast<std::uint64_t>(s >> 64);
        const auto rest = static_cast<std::uint64_t>(s);
        constexpr std::uint64_t half = std::uint64_t{1} << 63;
        // Up when above half a unit, or at half with an odd last bit. Worked out without a
        // branch: which way a result rounds cannot be foreseen, and a wrong guess of the
        // processor's costs more than the arithmetic.
        const std::uint64_t up = static_cast<std::uint64_t>(rest > half) |
                                 (static_cast<std::uint64_t>(rest == half) & sig & 1);
        const std::uint64_t rounded = sig + up;
        if (rounded < sig) { // carried out of the top: 2^64
            sig = IntegerBit;
            ++e;
        } else {
            sig = rounded;
        }
        if (e == 0 && (sig & IntegerBit) != 0) {
            e = 1; // a subnormal rounded up to the smallest normal
        }
        if (e >= MaxBiasedExponent) {
            return Infinity(negative);
        }
        return FromBits(sig, static_cast<std::uint16_t>(sign | e));
    }

    static constexpr SoftExtended zero(bool negative) { return FromBits(0, negative ? 0x8000 : 0); }

    static constexpr SoftExtended quiet(SoftExtended x) {
        return FromBits(x.significand_ | QuietBit, x.signExponent_);
    }

    // The x87's choice between NaN operands: a quiet one over a signalling one, else the
    // larger significand, else the positive one; quietened.
    static constexpr SoftExtended propagateNaN(SoftExtended a, SoftExtended b) {
        const bool aNaN = a.kind() == Kind::NaN;
        const bool bNaN = b.kind() == Kind::NaN;
        if (!bNaN) {
            return quiet(a);
        }
        if (!aNaN) {
            return quiet(b);
        }
        const bool aQuiet = (a.significand_ & QuietBit) != 0;
        const bool bQuiet = (b.significand_ & QuietBit) != 0;
        if (aQuiet != bQuiet) {
            return aQuiet ? a : b;
        }
        if (a.significand_ != b.significand_) {
            return quiet(a.significand_ > b.significand_ ? a : b);
        }
        return quiet(a.SignBit() ? b : a);
    }

    static constexpr SoftExtended fromInteger(bool negative, std::uint64_t magnitude) {
        if (magnitude == 0) {
            return zero(false);
        }
        const int shift = std::countl_zero(magnitude);
        return FromBits(
            magnitude << shift,
            static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (ExponentBias + 63 - shift)));
    }

    static constexpr SoftExtended fromDouble(double value) {
        const auto bits = bitCast<std::uint64_t>(value);
        const bool negative = (bits >> 63) != 0;
        const int e = static_cast<int>((bits >> 52) & 0x7ff);
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
        const std::uint16_t sign = negative ? 0x8000 : 0;
        if (e == 0x7ff) {
            if (fraction == 0) {
                return Infinity(negative);
            }
            return FromBits(IntegerBit | QuietBit | (fraction << 11),
                            static_cast<std::uint16_t>(sign | MaxBiasedExponent));
        }
        if (e == 0) {
            if (fraction == 0) {
                return zero(negative);
            }
            const int shift = std::countl_zero(fraction);
            return FromBits(
                fraction << shift,
                static_cast<std::uint16_t>(sign | (ExponentBias - 1023 + 1 - (shift - 11))));
        }
        return FromBits(IntegerBit | (fraction << 11),
                        static_cast<std::uint16_t>(sign | (e - 1023 + ExponentBias)));
    }

    static constexpr SoftExtended add(SoftExtended a, SoftExtended b, bool subtract) {
        if (a.normal() && b.normal()) {
            return addUnpacked(
                {a.SignBit(), a.biased() - ExponentBias, a.significand_},
                {b.SignBit() != subtract, b.biased() - ExponentBias, b.significand_});
        }
        const Kind ka = a.kind();
        const Kind kb = b.kind();
        if (ka == Kind::Invalid || kb == Kind::Invalid) {
            return Indefinite();
        }
        if (ka == Kind::NaN || kb == Kind::NaN) {
            return propagateNaN(a, b);
        }
        const bool bNegative = b.SignBit() != subtract;
        if (ka == Kind::Infinity || kb == Kind::Infinity) {
            if (ka == Kind::Infinity && kb == Kind::Infinity && a.SignBit() != bNegative) {
                return Indefinite();
            }
            return ka == Kind::Infinity ? a : Infinity(bNegative);
        }
        if (kb == Kind::Zero) {
            if (ka == Kind::Zero) {
                return zero(a.SignBit() && bNegative);
            }
            return a.biased() == 0 ? canonical(a) : a;
        }
        if (ka == Kind::Zero) {
            const SoftExtended r = b.biased() == 0 ? canonical(b) : b;
            return subtract ? -r : r;
        }
        Unpacked y = b.unpack();
        y.negative = bNegative;
        return addUnpacked(a.unpack(), y);
    }

    // x + y, both finite and non-zero.
    [[gnu::always_inline]] static constexpr SoftExtended addUnpacked(Unpacked x, Unpacked y) {
        if (x.exponent < y.exponent || (x.exponent == y.exponent && x.m < y.m)) {
            const Unpacked t = x;
            x = y;
            y = t;
        }
        const Uint128 big = static_cast<Uint128>(x.m) << 64;
        // y.m x 2^64 moved down to x's scale: nothing falls out of the 128 bits below a shift
        // of 64, which is the usual case.
        const int apart = x.exponent - y.exponent;
        const Uint128 small = apart == 0   ? fromHalves(y.m, 0)
                              : apart < 64 ? fromHalves(y.m >> apart, y.m << (64 - apart))
                                           : shiftRightJam(fromHalves(y.m, 0), apart);
        if (x.negative == y.negative) {
            Uint128 sum = big + small;
            std::int32_t exponent = x.exponent;
            if (sum < big) { // carried out of the top
                sum = shiftRightJam(sum, 1) | (static_cast<Uint128>(1) << 127);
                ++exponent;
            }
            return roundPack(x.negative, exponent, sum);
        }
        const Uint128 difference = big - small;
        if (difference == 0) {
            return zero(false); // x - x is +0 when rounding to nearest
        }
        const int shift = countlZero(difference);
        return roundPack(x.negative, x.exponent - shift, shiftLeft(difference, shift));
    }

    // A subnormal operand passes through an addition of zero as the x87 writes it: a
    // pseudo-subnormal (integer bit set, exponent field 0) becomes the normal it stands for.
    static constexpr SoftExtended canonical(SoftExtended x) {
        if ((x.significand_ & IntegerBit) != 0) {
            return FromBits(x.significand_, static_cast<std::uint16_t>(x.signExponent_ | 1));
        }
        return x;
    }

    static constexpr int countlZero(Uint128 s) {
        const auto high = static_cast<std::uint64_t>(s >> 64);
        return high != 0 ? std::countl_zero(high)
                         : 64 + std::countl_zero(static_cast<std::uint64_t>(s));
    }

    static constexpr SoftExtended multiply(SoftExtended a, SoftExtended b) {
        if (a.normal() && b.normal()) {
            return multiplyUnpacked(a.SignBit() != b.SignBit(), a.unpack(), b.unpack());
        }
        const Kind ka = a.kind();
        const Kind kb = b.kind();
        if (ka == Kind::Invalid || kb == Kind::Invalid) {
            return Indefinite();
        }
        if (ka == Kind::NaN || kb == Kind::NaN) {
            return propagateNaN(a, b);
        }
        const bool negative = a.SignBit() != b.SignBit();
        if (ka == Kind::Infinity || kb == Kind::Infinity) {
            if (ka == Kind::Zero || kb == Kind::Zero) {
                return Indefinite();
            }
            return Infinity(negative);
        }
        if (ka == Kind::Zero || kb == Kind::Zero) {
            return zero(negative);
        }
        return multiplyUnpacked(negative, a.unpack(), b.unpack());
    }

    [[gnu::always_inline]] static constexpr SoftExtended multiplyUnpacked(bool negative, Unpacked x,
                                                                          Unpacked y) {
        Uint128 product = soft_extended_detail::wideProduct(x.m, y.m);
        std::int32_t exponent = x.exponent + y.exponent + 1;
        if ((product >> 127) == 0) {
            product <<= 1;
            --exponent;
        }
        return roundPack(negative, exponent, product);
    }

    static constexpr SoftExtended divide(SoftExtended a, SoftExtended b) {
        if (a.normal() && b.normal()) {
            return divideUnpacked(a.SignBit() != b.SignBit(), a.unpack(), b.unpack());
        }
        const Kind ka = a.kind();
        const Kind kb = b.kind();
        if (ka == Kind::Invalid || kb == Kind::Invalid) {
            return Indefinite();
        }
        if (ka == Kind::NaN || kb == Kind::NaN) {
            return propagateNaN(a, b);
        }
        const bool negative = a.SignBit() != b.SignBit();
        if (ka == Kind::Infinity) {
            return kb == Kind::Infinity ? Indefinite() : Infinity(negative);
        }
        if (kb == Kind::Infinity) {
            return zero(negative);
        }
        if (kb == Kind::Zero) {
            return ka == Kind::Zero ? Indefinite() : Infinity(negative);
        }
        if (ka == Kind::Zero) {
            return zero(negative);
        }
        return divideUnpacked(negative, a.unpack(), b.unpack());
    }

    static constexpr SoftExtended divideUnpacked(bool negative, Unpacked x, Unpacked y) {
        // x.m / y.m lies in (1/2, 2): 65 or 64 whole bits of the quotient of x.m x 2^64,
        // then the bits the remainder still gives, and whether anything is left.
        const Uint128 numerator = static_cast<Uint128>(x.m) << 64;
        const Uint128 quotient = numerator / y.m;
        // The remainder is below y.m, so it is what the low 64 bits of the numerator (zero)
        // less those of quotient x y.m leave: one 64-bit product rather than a second division.
        const std::uint64_t remainder = 0 - static_cast<std::uint64_t>(quotient) * y.m;
        const std::int32_t exponent = x.exponent - y.exponent;
        if ((quotient >> 64) != 0) {
            // 65 bits: the top one goes to bit 127, the rest is sticky.
            return roundPack(negative, exponent, (quotient << 63) | (remainder != 0 ? 1 : 0));
        }
        // 64 bits (top bit 63): one more from the remainder, then what is left is sticky.
        const Uint128 twice = static_cast<Uint128>(remainder) << 1;
        const bool bit = twice >= y.m;
        const Uint128 left = bit ? twice - y.m : twice;
        return roundPack(negative, exponent - 1,
                         (quotient << 64) | (static_cast<Uint128>(bit) << 63) |
                             (left != 0 ? 1 : 0));
    }

    static constexpr int compare(SoftExtended a, SoftExtended b) {
        // -1, 0, 1; 2 for unordered.
        if (a.normal() && b.normal()) {
            // Same sign: the magnitudes in the order of exponent, then significand.
            if (a.SignBit() != b.SignBit()) {
                return a.SignBit() ? -1 : 1;
            }
            const int magnitude = a.biased() != b.biased()
                                      ? (a.biased() < b.biased() ? -1 : 1)
                                      : (a.significand_ == b.significand_
                                             ? 0
                                             : (a.significand_ < b.significand_ ? -1 : 1));
            return a.SignBit() ? -magnitude : magnitude;
        }
        const Kind ka = a.kind();
        const Kind kb = b.kind();
        if (ka == Kind::NaN || kb == Kind::NaN || ka == Kind::Invalid || kb == Kind::Invalid) {
            return 2;
        }
        if (ka == Kind::Zero && kb == Kind::Zero) {
            return 0;
        }
        const int sa = ka == Kind::Zero ? 0 : (a.SignBit() ? -1 : 1);
        const int sb = kb == Kind::Zero ? 0 : (b.SignBit() ? -1 : 1);
        if (sa != sb) {
            return sa < sb ? -1 : 1;
        }
        // Same sign, both non-zero: compare magnitudes.
        int magnitude = 0;
        if (ka == Kind::Infinity || kb == Kind::Infinity) {
            magnitude = ka == kb ? 0 : (ka == Kind::Infinity ? 1 : -1);
        } else {
            const Unpacked x = a.unpack();
            const Unpacked y = b.unpack();
            if (x.exponent != y.exponent) {
                magnitude = x.exponent < y.exponent ? -1 : 1;
            } else if (x.m != y.m) {
                magnitude = x.m < y.m ? -1 : 1;
            }
        }
        return sa < 0 ? -magnitude : magnitude;
    }

    constexpr std::int64_t toInt64() const {
        constexpr std::int64_t indefinite = std::numeric_limits<std::int64_t>::min();
        const Kind k = kind();
        if (k == Kind::Zero) {
            return 0;
        }
        if (k != Kind::Finite) {
            return indefinite;
        }
        const Unpacked x = unpack();
        if (x.exponent < 0) {
            return 0;
        }
        if (x.exponent > 63) {
            return indefinite;
        }
        const std::uint64_t magnitude = x.m >> (63 - x.exponent);
        if (x.negative) {
            return magnitude > (std::uint64_t{1} << 63) ? indefinite
                                                        : static_cast<std::int64_t>(~magnitude + 1);
        }
        return magnitude >= (std::uint64_t{1} << 63) ? indefinite
                                                     : static_cast<std::int64_t>(magnitude);
    }

    constexpr std::uint64_t toUint64() const {
        if (kind() != Kind::Finite || SignBit()) {
            return 0;
        }
        const Unpacked x = unpack();
        if (x.exponent < 0 || x.exponent > 63) {
            return 0;
        }
        return x.m >> (63 - x.exponent);
    }

    constexpr double toDouble() const {
        const Kind k = kind();
        const std::uint64_t sign = SignBit() ? std::uint64_t{1} << 63 : 0;
        constexpr std::uint64_t exponentMask = std::uint64_t{0x7ff} << 52;
        if (k == Kind::Zero) {
            return bitCast<double>(sign);
        }
        if (k == Kind::Infinity) {
            return bitCast<double>(sign | exponentMask);
        }
        if (k == Kind::Invalid) {
            return bitCast<double>(std::uint64_t{0xfff8} << 48);
        }
        if (k == Kind::NaN) {
            const std::uint64_t payload =
                ((significand_ | QuietBit) >> 11) & ((std::uint64_t{1} << 52) - 1);
            return bitCast<double>(sign | exponentMask | payload);
        }
        const Unpacked x = unpack();
        // The double's exponent field, and how many of the 64 bits its significand keeps.
        std::int32_t e = x.exponent + 1023;
        int dropped = 11;
        if (e <= 0) {
            dropped += 1 - e;
            e = 0;
        }
        if (e >= 0x7ff) {
            return bitCast<double>(sign | exponentMask); // overflow
        }
        if (dropped >= 64 + 2) {
            return bitCast<double>(sign); // below a quarter of the smallest subnormal
        }
        std::uint64_t kept = dropped >= 64 ? 0 : x.m >> dropped;
        // The dropped bits, with the weight of half the last kept bit at the top.
        const Uint128 tail = static_cast<Uint128>(x.m) << (128 - dropped);
        constexpr Uint128 half = static_cast<Uint128>(1) << 127;
        if (tail > half || (tail == half && (kept & 1) != 0)) {
            ++kept; // may carry into the exponent field: that is the next binade
        }
        std::uint64_t bits = kept;
        if (e > 0) {
            bits = (static_cast<std::uint64_t>(e) << 52) + (kept - (std::uint64_t{1} << 52));
        }
        if (bits >= exponentMask) {
            bits = exponentMask; // rounded up past the largest double
        }
        return bitCast<double>(sign | bits);
    }

    // Little-endian x87 layout: see the head of this file. Left uninitialised by default, as
    // a long double is: the type is trivial, so its bytes may be copied like the hardware's.
    std::uint64_t significand_;
    std::uint16_t signExponent_;
};

static_assert(std::is_trivial_v<SoftExtended> && sizeof(SoftExtended) >= 10,
              "copied as ten bytes, like the x87's long double");

// --- Exact functions --------------------------------------------------------------------------

constexpr SoftExtended SoftExtended::Floor() const {
    const Kind k = kind();
    if (k == Kind::NaN) {
        return quiet(*this);
    }
    if (k == Kind::Invalid) {
        return Indefinite();
    }
    if (k != Kind::Finite) {
        return *this;
    }
    const Unpacked x = unpack();
    if (x.exponent >= 63) {
        return *this;
    }
    if (x.exponent < 0) {
        return x.negative ? SoftExtended(-1) : zero(false);
    }
    const int fractionBits = 63 - x.exponent;
    const std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
    const std::uint64_t whole = x.m & ~fractionMask;
    if ((x.m & fractionMask) == 0) {
        return *this;
    }
    const std::uint16_t signExponent =
        static_cast<std::uint16_t>((x.negative ? 0x8000 : 0) | (x.exponent + ExponentBias));
    if (!x.negative) {
        return FromBits(whole, signExponent);
    }
    const std::uint64_t next = whole + (std::uint64_t{1} << fractionBits);
    if (next == 0) { // 2^(exponent + 1)
        return FromBits(IntegerBit, static_cast<std::uint16_t>(signExponent + 1));
    }
    return FromBits(next, signExponent);
}

constexpr bool SoftExtended::IsOddWhole() const {
    if (kind() != Kind::Finite) {
        return false;
    }
    const Unpacked x = unpack();
    if (x.exponent < 0 || x.exponent > 63) {
        return false;
    }
    const int fractionBits = 63 - x.exponent;
    if (fractionBits > 0 && (x.m & ((std::uint64_t{1} << fractionBits) - 1)) != 0) {
        return false;
    }
    return ((x.m >> fractionBits) & 1) != 0;
}

namespace soft_extended_detail {

// floor(sqrt(v)), digit by digit: only for the table below, made at compile time.
constexpr std::uint64_t slowWholeRoot(std::uint64_t v) {
    std::uint64_t root = 0;
    std::uint64_t remainder = 0;
    for (int i = 31; i >= 0; --i) {
        remainder = (remainder << 2) | ((v >> (2 * i)) & 3);
        const std::uint64_t trial = (root << 2) | 1;
        root <<= 1;
        if (remainder >= trial) {
            remainder -= trial;
            root |= 1;
        }
    }
    return root;
}

// The first guess at the root of a 64-bit h in [2^62, 2^64), by its top eight bits i: the root
// of the middle of its interval, (i + 1/2) x 2^56, within 2^-8 of the root of h.
struct RootGuesses {
    std::uint32_t root[256 - 64] = {};
    constexpr RootGuesses() {
        for (std::uint64_t i = 64; i < 256; ++i) {
            root[i - 64] = static_cast<std::uint32_t>(slowWholeRoot((2 * i + 1) << 55));
        }
    }
};
inline constexpr RootGuesses RootGuess{};

} // namespace soft_extended_detail

constexpr SoftExtended SoftExtended::Sqrt() const {
    const Kind k = kind();
    if (k == Kind::Invalid) {
        return Indefinite();
    }
    if (k == Kind::NaN) {
        return quiet(*this);
    }
    if (k == Kind::Zero) {
        return *this;
    }
    if (SignBit()) {
        return Indefinite();
    }
    if (k == Kind::Infinity) {
        return *this;
    }
    const Unpacked x = unpack();
    // x = n x 2^(2 half), n a 128-bit whole number in [2^126, 2^128). Its root r in [2^63, 2^64)
    // to the whole number, and the remainder n - r^2, tell the rounded root: the root is never
    // exactly halfway between two whole numbers, and lies above it when the remainder exceeds
    // r. No root is subnormal or overflows, so the exponent needs no care.
    const std::int32_t scale = x.exponent - 63; // x = m x 2^scale
    const bool odd = (scale & 1) != 0;
    const Uint128 n = odd ? fromHalves(x.m >> 1, x.m << 63) : fromHalves(x.m, 0);
    const std::int32_t half = (scale - (odd ? 63 : 64)) / 2;

    // The root of the top half h of n to the whole number, s: a guess from the table, two
    // Newton steps (s + h / s) / 2 in whole numbers, which never fall below the root's whole
    // part and bring the guess within a unit or two of it, then down to it.
    const auto h = static_cast<std::uint64_t>(n >> 64);
    std::uint64_t s = soft_extended_detail::RootGuess.root[(h >> 56) - 64];
    s = (s + h / s) / 2;
    s = (s + h / s) / 2;
    if (s > 0xffffffff) {
        s = 0xffffffff; // the root of h lies below 2^32
    }
    while (s * s > h) {
        --s;
    }
    // The root of n from the tangent at t = s x 2^32: t + (n - t^2) / (2 t), where
    // n - t^2 = (h - s^2) x 2^64 + the low half of n, h - s^2 <= 2 s < 2^33, and the low half
    // is 0 or 2^63, so low >> 33 drops nothing. The tangent lies above the root by less than
    // 4; the division's floor keeps the guess at or above the root's whole part. The loops
    // below make any guess exact; these take at most one step down.
    const std::uint64_t excess = h - s * s;
    const auto low = static_cast<std::uint64_t>(n);
    Uint128 r = (static_cast<Uint128>(s) << 32) + ((excess << 31) + (low >> 33)) / s;
    if (r > ~std::uint64_t{0}) {
        r = ~std::uint64_t{0}; // the root of n lies below 2^64
    }
    // Exactly, with the remainder: down while r^2 > n, up while (r + 1)^2 <= n.
    Uint128 square = soft_extended_detail::wideProduct(static_cast<std::uint64_t>(r),
                                                       static_cast<std::uint64_t>(r));
    while (square > n) {
        square -= 2 * r - 1;
        --r;
    }
    Uint128 remainder = n - square;
    while (remainder > 2 * r) {
        remainder -= 2 * r + 1;
        ++r;
    }
    const std::uint64_t rest =
        remainder > r ? (std::uint64_t{1} << 63) | 1 : (remainder != 0 ? 1 : 0);
    // r.rest x 2^half, r with its top bit set, is (r:rest) x 2^(half + 63 - 127).
    return roundPack(false, half + 63, (r << 64) | rest);
}

// --- Reading a literal -------------------------------------------------------------------------

namespace soft_extended_detail {

// A whole number of up to Limbs x 32 bits, just enough arithmetic to convert a decimal.
struct BigWhole {
    static constexpr int Limbs = 640; // 800 digits x 10^4933, or 1 / 10^5760, and 68 bits more
    std::uint32_t limb[Limbs] = {};
    int size = 0; // limbs in use, the top one non-zero

    constexpr void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t product = std::uint64_t{limb[i]} * factor + carry;
            limb[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limb[size++] = static_cast<std::uint32_t>(carry);
        }
    }
    constexpr int bitLength() const {
        return size == 0 ? 0 : 32 * (size - 1) + 32 - std::countl_zero(limb[size - 1]);
    }
    constexpr bool bit(int index) const {
        return index >= 0 && index / 32 < size && ((limb[index / 32] >> (index % 32)) & 1) != 0;
    }
    constexpr bool anyBelow(int index) const { // any set bit below index
        for (int i = 0; i < index && i / 32 < size; ++i) {
            if (bit(i)) {
                return true;
            }
        }
        return false;
    }
    constexpr void shiftLeft(int count) {
        const int words = count / 32;
        const int bits = count % 32;
        if (size == 0) {
            return;
        }
        for (int i = size - 1 + words + 1; i >= 0; --i) {
            const int from = i - words;
            std::uint32_t value = 0;
            if (from >= 0 && from < size) {
                value = limb[from] << bits;
            }
            if (bits != 0 && from - 1 >= 0 && from - 1 < size) {
                value |= limb[from - 1] >> (32 - bits);
            }
            if (i < Limbs) {
                limb[i] = value;
            }
        }
        size += words + 1;
        while (size > 0 && limb[size - 1] == 0) {
            --size;
        }
    }
    constexpr void shiftRightOne() {
        for (int i = 0; i < size; ++i) {
            limb[i] = (limb[i] >> 1) | (i + 1 < size ? limb[i + 1] << 31 : 0);
        }
        while (size > 0 && limb[size - 1] == 0) {
            --size;
        }
    }
    // -1, 0, 1
    constexpr int compare(const BigWhole& other) const {
        if (size != other.size) {
            return size < other.size ? -1 : 1;
        }
        for (int i = size - 1; i >= 0; --i) {
            if (limb[i] != other.limb[i]) {
                return limb[i] < other.limb[i] ? -1 : 1;
            }
        }
        return 0;
    }
    constexpr void subtract(const BigWhole& other) { // *this >= other
        std::int64_t borrow = 0;
        for (int i = 0; i < size; ++i) {
            std::int64_t d = std::int64_t{limb[i]} - (i < other.size ? other.limb[i] : 0) - borrow;
            borrow = d < 0 ? 1 : 0;
            limb[i] = static_cast<std::uint32_t>(d + (borrow << 32));
        }
        while (size > 0 && limb[size - 1] == 0) {
            --size;
        }
    }
};

constexpr int digitValue(char c) {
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

} // namespace soft_extended_detail

constexpr bool SoftExtended::Parse(std::string_view text, SoftExtended& out) {
    using soft_extended_detail::BigWhole;
    using soft_extended_detail::digitValue;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // value = digits x base^scale (decimal) or digits x 2^binaryScale (hexadecimal)
    BigWhole digits;
    std::int64_t scale = 0;
    bool any = false;
    bool point = false;
    int significantDigits = 0;
    bool inexactTail = false; // non-zero digits beyond what the whole number holds
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            continue;
        }
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        const int d = digitValue(c);
        if (d < 0 || d >= base) {
            break;
        }
        any = true;
        if (significantDigits < 800) {
            if (digits.size != 0 || d != 0) {
                ++significantDigits;
            }
            digits.multiplyAdd(static_cast<std::uint32_t>(base), static_cast<std::uint32_t>(d));
            if (point) {
                --scale;
            }
        } else {
            inexactTail = inexactTail || d != 0;
            if (!point) {
                ++scale;
            }
        }
    }
    if (!any) {
        return false;
    }
    std::int64_t exponent = 0;
    if (i < text.size() && ((base == 10 && (text[i] == 'e' || text[i] == 'E')) ||
                            (base == 16 && (text[i] == 'p' || text[i] == 'P')))) {
        ++i;
        bool exponentNegative = false;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        bool exponentDigits = false;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            exponentDigits = true;
            if (exponent < 100000) {
                exponent = exponent * 10 + (text[i] - '0');
            }
        }
        if (!exponentDigits) {
            return false;
        }
        if (exponentNegative) {
            exponent = -exponent;
        }
    } else if (base == 16) {
        return false; // a hexadecimal floating literal needs its p exponent
    }
    // A suffix (L, l, f, F) is the compiler's business; anything else is not a number.
    for (; i < text.size(); ++i) {
        if (text[i] != 'L' && text[i] != 'l') {
            return false;
        }
    }
    if (digits.size == 0) {
        out = zero(negative);
        return true;
    }
    // In powers of two for hexadecimal (4 bits a digit), of ten for decimal.
    std::int64_t binaryScale = 0;
    std::int64_t decimalScale = 0;
    if (base == 16) {
        binaryScale = scale * 4 + exponent;
    } else {
        decimalScale = scale + exponent;
    }
    if (decimalScale > 4933 || binaryScale > 16400) {
        out = Infinity(negative);
        return true;
    }
    if (decimalScale < -4960 - 800 || binaryScale < -16500 - 3200) {
        out = zero(negative);
        return true;
    }
    // numerator / denominator x 2^binaryScale, both whole.
    BigWhole numerator = digits;
    BigWhole denominator;
    denominator.limb[0] = 1;
    denominator.size = 1;
    for (std::int64_t k = 0; k < decimalScale; ++k) {
        numerator.multiplyAdd(10, 0);
    }
    for (std::int64_t k = 0; k < -decimalScale; ++k) {
        denominator.multiplyAdd(10, 0);
    }
    // Scale the numerator so that the quotient has 66 to 67 bits.
    const int shift = 66 + denominator.bitLength() - numerator.bitLength();
    if (shift > 0) {
        numerator.shiftLeft(shift);
    } else if (shift < 0) {
        denominator.shiftLeft(-shift);
    }
    Uint128 quotient = 0;
    denominator.shiftLeft(67);
    for (int bit = 67; bit >= 0; --bit) {
        if (numerator.compare(denominator) >= 0) {
            numerator.subtract(denominator);
            quotient |= static_cast<Uint128>(1) << bit;
        }
        denominator.shiftRightOne();
    }
    const bool sticky = numerator.size != 0 || inexactTail;
    // value = (quotient + sticky) x 2^(binaryScale - shift)
    const int lead = countlZero(quotient);
    const Uint128 s = (quotient << lead) | (sticky ? 1 : 0);
    const std::int64_t e = binaryScale - shift + (127 - lead);
    if (e > 20000) {
        out = Infinity(negative);
    } else if (e < -20000) {
        out = zero(negative);
    } else {
        out = roundPack(negative, static_cast<std::int32_t>(e), s);
    }
    return true;
}

template <> struct std::numeric_limits<SoftExtended> {
    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr bool has_signaling_NaN = true;
    static constexpr bool is_iec559 = true;
    static constexpr bool is_bounded = true;
    static constexpr int radix = 2;
    static constexpr int digits = 64;
    static constexpr int digits10 = 18;
    static constexpr int max_digits10 = 21;
    static constexpr int min_exponent = -16381;
    static constexpr int max_exponent = 16384;
    static constexpr float_round_style round_style = round_to_nearest;

    static constexpr SoftExtended min() noexcept {
        return SoftExtended::FromBits(SoftExtended::IntegerBit, 1);
    }
    static constexpr SoftExtended max() noexcept {
        return SoftExtended::FromBits(~std::uint64_t{0}, 0x7ffe);
    }
    static constexpr SoftExtended lowest() noexcept { return -max(); }
    static constexpr SoftExtended epsilon() noexcept {
        return SoftExtended::FromBits(SoftExtended::IntegerBit, SoftExtended::ExponentBias - 63);
    }
    static constexpr SoftExtended infinity() noexcept { return SoftExtended::Infinity(); }
    static constexpr SoftExtended quiet_NaN() noexcept {
        return SoftExtended::FromBits(SoftExtended::IntegerBit | SoftExtended::QuietBit, 0x7fff);
    }
    static constexpr SoftExtended signaling_NaN() noexcept {
        return SoftExtended::FromBits(SoftExtended::IntegerBit | (SoftExtended::QuietBit >> 1),
                                      0x7fff);
    }
    static constexpr SoftExtended denorm_min() noexcept { return SoftExtended::FromBits(1, 0); }
};
