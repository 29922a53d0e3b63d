// The x87 unit's precision control: how many significand bits each long double operation
// keeps (bits 8-9 of the control word). The simulation is exact only with all 64 of them.
//
// Linux and MinGW's start-up code leave the control at 64 bits, but Windows and some
// libraries set it to 53 (the double's width), and a DLL loaded while the program runs may do
// so behind our back. The hosts of the step therefore set it at start and, before each step,
// check it and put it back if something changed it: reading the control word costs a few
// cycles. Plain C++, no Qt.
#pragma once

#include <cstdint>

enum class X87Precision : std::uint16_t {
    Single = 0,   // 24-bit significand
    Double = 2,   // 53-bit significand
    Extended = 3, // 64-bit significand, what the simulation needs
};

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))

inline std::uint16_t ReadX87ControlWord() {
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

inline void WriteX87ControlWord(std::uint16_t word) {
    __asm__ volatile("fldcw %0" : : "m"(word) : "memory");
}

inline constexpr std::uint16_t X87PrecisionMask = 0x0300;
inline constexpr int X87PrecisionShift = 8;

inline X87Precision GetX87Precision() {
    return static_cast<X87Precision>((ReadX87ControlWord() & X87PrecisionMask) >>
                                     X87PrecisionShift);
}

// Sets the precision only; rounding direction and exception masks stay as they are.
inline void SetX87Precision(X87Precision precision) {
    const auto bits =
        static_cast<std::uint16_t>(static_cast<std::uint16_t>(precision) << X87PrecisionShift);
    WriteX87ControlWord(
        static_cast<std::uint16_t>((ReadX87ControlWord() & ~X87PrecisionMask) | bits));
}

// Puts the precision back to the 64-bit significand when it is not; true when it had to.
inline bool EnsureX87ExtendedPrecision() {
    if (GetX87Precision() == X87Precision::Extended) {
        return false;
    }
    SetX87Precision(X87Precision::Extended);
    return true;
}

#else
#error "Tyngdlek's simulation needs the x87 unit (x86 or x86-64 with GCC or Clang)"
#endif
