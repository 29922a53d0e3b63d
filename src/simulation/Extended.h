// The simulation's number type: the x87 80-bit extended format, one rounding per operation.
//
// Where the compiler's long double is that format (GCC, Clang and MinGW on x86-64 and i386)
// the hardware does the work. Elsewhere (ARM, WebAssembly, where long double is a 128-bit or a
// 64-bit type) SoftExtended does the same in software, bit for bit; the build option
// TYNGDLEK_SOFT_EXTENDED forces it on x86 too, so that it can be checked against the x87.
//
// Code that has to build both ways writes its constants with the suffix _ext (9.78_ext: the
// extended value nearest 9.78, read from the decimal digits themselves, so not through a
// long double of another format) and the functions below instead of <cmath>'s. Plain C++.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if !defined(TYNGDLEK_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__)) &&              \
    LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define TYNGDLEK_X87_EXTENDED 1
using Extended = long double;
#else
#define TYNGDLEK_X87_EXTENDED 0
#include "SoftExtended.h"
#include "SoftExtendedText.h"
using Extended = SoftExtended;
#endif

#if TYNGDLEK_X87_EXTENDED

// The compiler reads the literal into the x87 format itself.
consteval Extended operator""_ext(long double value) {
    return value;
}
consteval Extended operator""_ext(unsigned long long value) {
    return static_cast<Extended>(value);
}

#else

consteval Extended operator""_ext(const char* text) {
    SoftExtended value{};
    if (!SoftExtended::Parse(text, value)) {
        throw "not a number literal";
    }
    return value;
}

#endif

namespace ext {

// The ten bytes of an x87 value as it lies in memory: significand, then sign and exponent.
struct Bits {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0; // sign in bit 15, exponent biased by 16383
};

#if TYNGDLEK_X87_EXTENDED

inline Extended floor(Extended x) {
    return std::floor(x);
}
inline Extended sqrt(Extended x) {
    return std::sqrt(x);
}
inline Extended fabs(Extended x) {
    return std::fabs(x);
}
inline bool isnan(Extended x) {
    return std::isnan(x);
}
inline bool isinf(Extended x) {
    return std::isinf(x);
}
inline bool signbit(Extended x) {
    return std::signbit(x);
}
// For a whole number x: whether it is odd (fmodl is exact on whole numbers).
inline bool isOddWhole(Extended x) {
    return std::fmod(x, 2.0L) != 0.0L;
}
inline Bits bitsOf(Extended x) {
    Bits bits;
    std::memcpy(&bits.significand, &x, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
    return bits;
}
inline Extended fromBits(Bits bits) {
    Extended x = 0;
    std::memcpy(&x, &bits.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&x) + 8, &bits.signExponent, 2);
    return x;
}

#else

constexpr Extended floor(Extended x) {
    return x.Floor();
}
constexpr Extended sqrt(Extended x) {
    return x.Sqrt();
}
constexpr Extended fabs(Extended x) {
    return x.Abs();
}
constexpr bool isnan(Extended x) {
    return x.IsNaN();
}
constexpr bool isinf(Extended x) {
    return x.IsInf();
}
constexpr bool signbit(Extended x) {
    return x.SignBit();
}
constexpr bool isOddWhole(Extended x) {
    return x.IsOddWhole();
}
constexpr Bits bitsOf(Extended x) {
    return {x.Significand(), x.SignExponent()};
}
constexpr Extended fromBits(Bits bits) {
    return SoftExtended::FromBits(bits.significand, bits.signExponent);
}

#endif

} // namespace ext
