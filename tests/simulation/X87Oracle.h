// The C library's long double beside the simulation's Extended, for tests whose reference is
// worked out by the x87 and the C library (printf's exact digits, powl, roundl). With the
// hardware type the two are one; with the software type on x86 the bits are copied across.
// Tests that include this run on x86 only.
#pragma once

#include "Extended.h"

#include <cstring>

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the reference is the x87's long double");

inline long double ToX87(Extended x) {
#if TYNGDLEK_X87_EXTENDED
    return x;
#else
    long double h = 0;
    const ext::Bits bits = ext::bitsOf(x);
    std::memcpy(&h, &bits.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&h) + 8, &bits.signExponent, 2);
    return h;
#endif
}

inline Extended FromX87(long double h) {
#if TYNGDLEK_X87_EXTENDED
    return h;
#else
    ext::Bits bits;
    std::memcpy(&bits.significand, &h, 8);
    std::memcpy(&bits.signExponent, reinterpret_cast<const unsigned char*>(&h) + 8, 2);
    return ext::fromBits(bits);
#endif
}
