// extended-check: runs every operation of the software 80-bit type (SoftExtended) on random
// operands and compares the bits of each result with what the x87 itself gives.
//
//   extended-check [--count N] [--seed S] [--only NAME]
//
// N operations of each kind (default 1000000; the decimal reading and the texts, which cost
// some microseconds each, run N/10). The operands are drawn from every class: normal values
// of any size and near 1, subnormals, values near overflow and near underflow, zeros,
// infinities, NaNs, whole numbers near 2^63, sparse significands (which make exact halfway
// cases), pairs that cancel, and the encodings the x87 refuses. The square root has cases of
// its own besides: exact squares and their neighbours, roots a hair from halfway between two
// neighbours, subnormals and the ends of the range. --only runs the kinds whose name begins
// with NAME ("sqrt": both square root lines). Prints a line per operation
// and the first differences; exit status 0 only when nothing differed. Needs the x87
// (x86 or x86-64 with GCC or Clang); the precision control is set to 64 bits.
#include "SoftExtended.h"
#include "SoftExtendedText.h"
#include "X87Precision.h"

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

static_assert(LDBL_MANT_DIG == 64, "the oracle is the x87's long double");

namespace {

using Random = std::mt19937_64;

long double toHardware(SoftExtended x) {
    long double h = 0;
    const std::uint64_t significand = x.Significand();
    const std::uint16_t signExponent = x.SignExponent();
    std::memcpy(&h, &significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&h) + 8, &signExponent, 2);
    return h;
}

SoftExtended fromHardware(long double h) {
    std::uint64_t significand = 0;
    std::uint16_t signExponent = 0;
    std::memcpy(&significand, &h, 8);
    std::memcpy(&signExponent, reinterpret_cast<const unsigned char*>(&h) + 8, 2);
    return SoftExtended::FromBits(significand, signExponent);
}

bool sameBits(SoftExtended a, SoftExtended b) {
    return a.Significand() == b.Significand() && a.SignExponent() == b.SignExponent();
}

std::string hex(SoftExtended x) {
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.SignExponent(),
                  static_cast<unsigned long long>(x.Significand()));
    return text;
}

std::uint64_t bits(Random& random, int from, int to) { // a number of width in [from, to]
    const int width = std::uniform_int_distribution<int>(from, to)(random);
    return width == 0 ? 0 : random() >> (64 - width);
}

// A significand with its integer bit: random, sparse (few bits set) or all ones.
std::uint64_t significand(Random& random) {
    switch (random() % 6) {
    case 0: { // sparse: products and sums land on exact halves
        std::uint64_t m = SoftExtended::IntegerBit;
        const int n = static_cast<int>(random() % 4);
        for (int i = 0; i < n; ++i) {
            m |= std::uint64_t{1} << (random() % 63);
        }
        return m;
    }
    case 1:
        return ~std::uint64_t{0} << (random() % 64) | SoftExtended::IntegerBit; // runs of ones
    case 2: // whole numbers of few bits: exact products and quotients
        return (random() >> (random() % 64)) << (random() % 64) | SoftExtended::IntegerBit;
    default:
        return random() | SoftExtended::IntegerBit;
    }
}

SoftExtended make(bool negative, int biasedExponent, std::uint64_t m) {
    return SoftExtended::FromBits(
        m, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (biasedExponent & 0x7fff)));
}

// One operand of a random class.
SoftExtended operand(Random& random) {
    const bool negative = (random() & 1) != 0;
    constexpr int bias = SoftExtended::ExponentBias;
    switch (random() % 16) {
    case 0:
    case 1: // any normal
        return make(negative, std::uniform_int_distribution<int>(1, 0x7ffe)(random),
                    significand(random));
    case 2:
    case 3:
    case 4: // normal, near 1 (what a simulation meets)
        return make(negative, bias + std::uniform_int_distribution<int>(-70, 70)(random),
                    significand(random));
    case 5: // subnormal
        return make(negative, 0, bits(random, 1, 63));
    case 6: // near overflow
        return make(negative, 0x7ffe - static_cast<int>(random() % 70), significand(random));
    case 7: // near underflow
        return make(negative, 1 + static_cast<int>(random() % 70), significand(random));
    case 8: // whole numbers near 2^63 and small ones
    {
        const std::int64_t delta = std::uniform_int_distribution<std::int64_t>(-4096, 4096)(random);
        const long double near = 0x1p63L + static_cast<long double>(delta) +
                                 static_cast<long double>(random() % 4) * 0.25L;
        return fromHardware(negative ? -near : near);
    }
    case 9:
        return SoftExtended(static_cast<std::int64_t>(random() % 2001) - 1000);
    case 10: // halves of whole numbers: the ties of floor and Round
        return fromHardware(
            static_cast<long double>(static_cast<std::int64_t>(random() % 2001) - 1000) + 0.5L);
    case 11: // zeros, infinities
        return random() % 2 == 0 ? make(negative, 0, 0)
                                 : make(negative, 0x7fff, SoftExtended::IntegerBit);
    case 12: // NaNs, quiet and signalling
        return make(negative, 0x7fff,
                    SoftExtended::IntegerBit | (random() >> 1) | (random() % 2 == 0 ? 1 : 0));
    case 13: { // encodings the x87 refuses or reads specially
        switch (random() % 4) {
        case 0: // pseudo-subnormal
            return make(negative, 0, SoftExtended::IntegerBit | bits(random, 0, 63));
        case 1: // unnormal
            return make(negative, std::uniform_int_distribution<int>(1, 0x7ffe)(random),
                        bits(random, 0, 63));
        default: // pseudo-infinity, pseudo-NaN
            return make(negative, 0x7fff, bits(random, 0, 63));
        }
    }
    default: // doubles, as the program converts them
        return SoftExtended(std::bit_cast<double>(random()));
    }
}

// A second operand related to the first: same or nearby exponent (aligned halves), the
// negated value a few units of the last place away (cancellation), or independent.
SoftExtended partner(Random& random, SoftExtended a) {
    const int e = a.SignExponent() & 0x7fff;
    switch (random() % 4) {
    case 0: {
        const int shift = std::uniform_int_distribution<int>(-70, 70)(random);
        const int near = std::min(std::max(e + shift, 0), 0x7ffe);
        return make((random() & 1) != 0, near,
                    near == 0 ? bits(random, 1, 63) : significand(random));
    }
    case 1: {
        const std::int64_t step = std::uniform_int_distribution<std::int64_t>(-8, 8)(random);
        return make(!a.SignBit() != ((random() & 3) == 0), e,
                    a.Significand() + static_cast<std::uint64_t>(step));
    }
    default:
        return operand(random);
    }
}

__extension__ typedef unsigned __int128 Uint128;

// An odd x with x^2 = a modulo 2^66, for a = 1 modulo 8 (bit by bit: of x and x + 2^(i-1),
// one squares to a modulo 2^(i+1) when x does modulo 2^i).
Uint128 oddRootModulo2to66(Uint128 a) {
    const Uint128 mask = (Uint128{1} << 66) - 1;
    Uint128 x = 1;
    for (int i = 3; i < 66; ++i) {
        if ((((x * x - a) & mask) >> i & 1) != 0) {
            x += Uint128{1} << (i - 1);
        }
    }
    return x & mask;
}

// A positive value for the square root, of the classes where a root goes wrong: exact squares
// and their neighbours; values whose root lies a hair from halfway between two neighbours of
// the format (remainder r + d beside a root r, |d| small); subnormals, the smallest and the
// largest values; or any operand at all.
SoftExtended rootOperand(Random& random) {
    constexpr int bias = SoftExtended::ExponentBias;
    // An even number of binades up or down keeps the root's bits.
    const auto scaled = [&](SoftExtended x) {
        const int e = x.SignExponent() & 0x7fff;
        const int shift =
            2 * std::uniform_int_distribution<int>(-((e - 1) / 2), (0x7ffe - e) / 2)(random);
        return make(false, e + shift, x.Significand());
    };
    switch (random() % 8) {
    case 0:
    case 1: { // a square of up to 32 bits, or a unit or two of the last place beside it
        const std::uint64_t q = bits(random, 1, 32);
        const SoftExtended square = scaled(SoftExtended(q * q));
        const std::uint64_t m =
            square.Significand() +
            static_cast<std::uint64_t>(static_cast<std::int64_t>(random() % 5) - 2);
        return (m & SoftExtended::IntegerBit) != 0 ? make(false, square.SignExponent(), m) : square;
    }
    case 2:
    case 3: { // n = r^2 + r + d with n a multiple of 2^64 (or of 2^63): then 2r + 1 is a root
              // of 1 - 4d modulo 2^66 (or 2^65)
        const std::int64_t d = 2 * std::uniform_int_distribution<std::int64_t>(-500, 500)(random);
        const Uint128 x = oddRootModulo2to66(Uint128{1} - Uint128{4} * static_cast<Uint128>(d));
        const Uint128 twiceRootPlusOne = random() % 2 == 0 ? x : (Uint128{1} << 66) - x;
        const std::uint64_t r = static_cast<std::uint64_t>((twiceRootPlusOne - 1) / 2) ^
                                (random() % 2 == 0 ? 0 : std::uint64_t{1} << 63);
        const Uint128 n = Uint128{r} * r + r + static_cast<Uint128>(d);
        // n = m x 2^64 (an even exponent) or m x 2^63 (an odd one), m with its top bit set.
        if ((r >> 63) != 0 && (n >> 127) != 0 && static_cast<std::uint64_t>(n) == 0) {
            return scaled(make(false, bias + 1, static_cast<std::uint64_t>(n >> 64)));
        }
        if ((r >> 63) != 0 && (n >> 127) == 0 && (static_cast<std::uint64_t>(n) << 1) == 0) {
            return scaled(make(false, bias, static_cast<std::uint64_t>(n >> 63)));
        }
        return rootOperand(random);
    }
    case 4: { // subnormal (an exact square now and then), pseudo-subnormal
        const std::uint64_t q = bits(random, 1, 31);
        return make(false, 0, random() % 4 == 0 ? (q * q) << 1 : bits(random, 1, 64));
    }
    case 5: { // the smallest and the largest binades
        const int e = random() % 2 == 0 ? 1 + static_cast<int>(random() % 4)
                                        : 0x7ffe - static_cast<int>(random() % 4);
        const std::uint64_t m = random() % 2 == 0 ? ~std::uint64_t{0} - random() % 16
                                                  : SoftExtended::IntegerBit + random() % 16;
        return make(false, e, random() % 4 == 0 ? significand(random) : m);
    }
    default:
        return operand(random);
    }
}

struct Tally {
    std::string name;
    std::uint64_t count = 0;
    std::uint64_t differences = 0;
};

constexpr int MaxReports = 8;

void report(Tally& tally, const std::string& what) {
    if (++tally.differences <= MaxReports) {
        std::printf("  DIFFERS %s: %s\n", tally.name.c_str(), what.c_str());
    }
}

template <typename Soft, typename Hard>
void binary(Tally& tally, Random& random, std::uint64_t count, Soft soft, Hard hard) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const SoftExtended a = operand(random);
        const SoftExtended b = partner(random, a);
        const SoftExtended got = soft(a, b);
        const SoftExtended want = fromHardware(hard(toHardware(a), toHardware(b)));
        ++tally.count;
        if (!sameBits(got, want)) {
            report(tally, hex(a) + " , " + hex(b) + " -> " + hex(got) + ", x87 " + hex(want));
        }
    }
}

template <typename Soft, typename Hard>
void unary(Tally& tally, Random& random, std::uint64_t count, Soft soft, Hard hard,
           SoftExtended (*draw)(Random&) = operand) {
    for (std::uint64_t i = 0; i < count; ++i) {
        const SoftExtended a = draw(random);
        const SoftExtended got = soft(a);
        const SoftExtended want = fromHardware(hard(toHardware(a)));
        ++tally.count;
        if (!sameBits(got, want)) {
            report(tally, hex(a) + " -> " + hex(got) + ", x87 " + hex(want));
        }
    }
}

// A decimal (or hexadecimal) literal of random digits and exponent.
std::string randomLiteral(Random& random) {
    std::string text;
    if (random() % 8 == 0) {
        text = "0x";
        const int digits = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < digits; ++i) {
            text += "0123456789abcdef"[random() % 16];
            if (i == 0 && random() % 2 == 0) {
                text += '.';
            }
        }
        text += 'p';
        text += std::to_string(std::uniform_int_distribution<int>(-16500, 16400)(random));
        return text;
    }
    const int digits = 1 + static_cast<int>(random() % 40);
    const int pointAt = static_cast<int>(random() % static_cast<unsigned>(digits + 1));
    for (int i = 0; i < digits; ++i) {
        if (i == pointAt) {
            text += '.';
        }
        text += static_cast<char>('0' + random() % 10);
    }
    if (random() % 4 != 0) {
        // Mostly exponents a program writes; now and then the whole range.
        const int exponent = random() % 8 == 0
                                 ? std::uniform_int_distribution<int>(-4990, 4950)(random)
                                 : std::uniform_int_distribution<int>(-40, 40)(random);
        text += 'e';
        text += std::to_string(exponent);
    }
    return text;
}

// Values for the texts: mostly of a size the tool writes, now and then any.
SoftExtended textOperand(Random& random) {
    if (random() % 16 == 0) {
        return operand(random);
    }
    const bool negative = (random() & 1) != 0;
    const int e = SoftExtended::ExponentBias + std::uniform_int_distribution<int>(-80, 80)(random);
    if (random() % 4 == 0) { // decimal values as the tool meets them, and their neighbours
        SoftExtended x(0);   // what a cut literal that does not read leaves
        SoftExtended::Parse(randomLiteral(random).substr(0, 12), x);
        return x;
    }
    return make(negative, e, significand(random));
}

bool isCanonical(SoftExtended x) {
    const int e = x.SignExponent() & 0x7fff;
    const bool integerBit = (x.Significand() & SoftExtended::IntegerBit) != 0;
    return e == 0 ? !integerBit : integerBit;
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t count = 1000000;
    std::uint64_t seed = 20261216;
    std::string_view only;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else if ((arg == "--count" || arg == "--seed") && i + 1 < argc) {
            const std::string_view value = argv[++i];
            std::uint64_t number = 0;
            const auto [end, error] =
                std::from_chars(value.data(), value.data() + value.size(), number);
            if (error != std::errc{} || end != value.data() + value.size()) {
                std::fprintf(stderr, "extended-check: not a number: %s\n", argv[i]);
                return 2;
            }
            (arg == "--count" ? count : seed) = number;
        } else {
            std::fprintf(stderr, "usage: extended-check [--count N] [--seed S] [--only NAME]\n");
            return 2;
        }
    }
    SetX87Precision(X87Precision::Extended);
    Random random(seed);
    std::vector<Tally> tallies;
    const auto run = [&](const char* name, const std::function<void(Tally&)>& body) {
        if (!std::string_view(name).starts_with(only)) {
            return;
        }
        tallies.push_back({name});
        body(tallies.back());
        std::printf("%-22s %12llu operations, %llu differences\n", name,
                    static_cast<unsigned long long>(tallies.back().count),
                    static_cast<unsigned long long>(tallies.back().differences));
        std::fflush(stdout);
    };
    const std::uint64_t slow = count / 10 == 0 ? 1 : count / 10;

    run("add", [&](Tally& t) {
        binary(
            t, random, count, [](SoftExtended a, SoftExtended b) { return a + b; },
            [](long double a, long double b) { return a + b; });
    });
    run("subtract", [&](Tally& t) {
        binary(
            t, random, count, [](SoftExtended a, SoftExtended b) { return a - b; },
            [](long double a, long double b) { return a - b; });
    });
    run("multiply", [&](Tally& t) {
        binary(
            t, random, count, [](SoftExtended a, SoftExtended b) { return a * b; },
            [](long double a, long double b) { return a * b; });
    });
    run("divide", [&](Tally& t) {
        binary(
            t, random, count, [](SoftExtended a, SoftExtended b) { return a / b; },
            [](long double a, long double b) { return a / b; });
    });
    run("sqrt", [&](Tally& t) {
        unary(
            t, random, count, [](SoftExtended a) { return a.Sqrt(); },
            [](long double a) { return std::sqrt(a); });
    });
    run("sqrt, hard cases", [&](Tally& t) {
        unary(
            t, random, count, [](SoftExtended a) { return a.Sqrt(); },
            [](long double a) { return std::sqrt(a); }, rootOperand);
    });
    run("floor", [&](Tally& t) {
        unary(
            t, random, count, [](SoftExtended a) { return a.Floor(); },
            [](long double a) { return std::floor(a); });
    });
    run("negate, fabs", [&](Tally& t) {
        unary(
            t, random, count, [](SoftExtended a) { return -a.Abs(); },
            [](long double a) { return -std::fabs(a); });
    });
    run("compare", [&](Tally& t) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const SoftExtended a = operand(random);
            const SoftExtended b = random() % 8 == 0 ? a : partner(random, a);
            const long double x = toHardware(a);
            const long double y = toHardware(b);
            const int got = (a < b) | (a <= b) << 1 | (a == b) << 2 | (a >= b) << 3 | (a > b) << 4 |
                            (!(a == b)) << 5;
            const int want = (x < y) | (x <= y) << 1 | (x == y) << 2 | (x >= y) << 3 |
                             (x > y) << 4 | (x != y) << 5;
            ++t.count;
            if (got != want) {
                report(t, hex(a) + " , " + hex(b) + " -> " + std::to_string(got) + ", x87 " +
                              std::to_string(want));
            }
        }
    });
    run("odd whole (fmodl)", [&](Tally& t) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const SoftExtended a = operand(random).Floor();
            if (!isCanonical(a) || a.IsNaN() || a.IsInf()) {
                continue;
            }
            const bool got = a.IsOddWhole();
            const bool want = std::fmod(toHardware(a), 2.0L) != 0.0L;
            ++t.count;
            if (got != want) {
                report(t, hex(a));
            }
        }
    });
    run("to int64, int32", [&](Tally& t) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const SoftExtended a = operand(random);
            const long double x = toHardware(a);
            // Only inside the range: outside it C++ leaves the result undefined.
            if (!isCanonical(a) || !(x > -0x1p63L - 1.0L && x < 0x1p63L)) {
                continue;
            }
            ++t.count;
            const auto got = static_cast<std::int64_t>(a);
            const auto want = static_cast<std::int64_t>(x);
            bool differs = got != want;
            if (x > -0x1p31L - 1.0L && x < 0x1p31L) {
                differs = differs || static_cast<std::int32_t>(a) != static_cast<std::int32_t>(x);
            }
            if (differs) {
                report(t, hex(a));
            }
        }
    });
    run("to uint64", [&](Tally& t) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const SoftExtended a = operand(random).Abs();
            const long double x = toHardware(a);
            if (!isCanonical(a) || !(x < 0x1p64L)) {
                continue;
            }
            ++t.count;
            if (static_cast<std::uint64_t>(a) != static_cast<std::uint64_t>(x)) {
                report(t, hex(a));
            }
        }
    });
    run("to double", [&](Tally& t) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const SoftExtended a = operand(random);
            const auto got = std::bit_cast<std::uint64_t>(static_cast<double>(a));
            const auto want = std::bit_cast<std::uint64_t>(static_cast<double>(toHardware(a)));
            ++t.count;
            if (got != want) {
                report(t, hex(a));
            }
        }
    });
    run("from int64, uint64", [&](Tally& t) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t u = bits(random, 0, 64);
            const auto s = static_cast<std::int64_t>(u);
            const auto s32 = static_cast<std::int32_t>(u);
            ++t.count;
            if (!sameBits(SoftExtended(s), fromHardware(static_cast<long double>(s))) ||
                !sameBits(SoftExtended(u), fromHardware(static_cast<long double>(u))) ||
                !sameBits(SoftExtended(s32), fromHardware(static_cast<long double>(s32)))) {
                report(t, std::to_string(u));
            }
        }
    });
    run("from double", [&](Tally& t) {
        for (std::uint64_t i = 0; i < count; ++i) {
            const double d = std::bit_cast<double>(random() >> (random() % 2 == 0 ? 0 : 12));
            ++t.count;
            if (!sameBits(SoftExtended(d), fromHardware(static_cast<long double>(d)))) {
                report(t, std::to_string(d));
            }
        }
    });
    run("read literal (strtold)", [&](Tally& t) {
        for (std::uint64_t i = 0; i < slow; ++i) {
            const std::string text = randomLiteral(random);
            SoftExtended got;
            ++t.count;
            if (!SoftExtended::Parse(text, got)) {
                report(t, text + ": not read");
                continue;
            }
            const SoftExtended want = fromHardware(std::strtold(text.c_str(), nullptr));
            if (!sameBits(got, want)) {
                report(t, text + " -> " + hex(got) + ", strtold " + hex(want));
            }
        }
    });
    run("text %.21Lg", [&](Tally& t) {
        for (std::uint64_t i = 0; i < slow; ++i) {
            const SoftExtended a = textOperand(random);
            if (!isCanonical(a)) {
                continue;
            }
            char want[128];
            std::snprintf(want, sizeof want, "%.21Lg", toHardware(a));
            const std::string got = GeneralText(a, 21);
            ++t.count;
            if (got != want) {
                report(t, hex(a) + " -> " + got + ", printf " + want);
            }
        }
    });
    run("text %.*Lf", [&](Tally& t) {
        for (std::uint64_t i = 0; i < slow; ++i) {
            const SoftExtended a = textOperand(random);
            const int decimals = static_cast<int>(random() % 6);
            if (!isCanonical(a) || (a.SignExponent() & 0x7fff) > SoftExtended::ExponentBias + 400) {
                continue; // whole numbers of thousands of digits: slow, and no different
            }
            const int length = std::snprintf(nullptr, 0, "%.*Lf", decimals, toHardware(a));
            std::string want(static_cast<std::size_t>(length), '\0');
            std::snprintf(want.data(), want.size() + 1, "%.*Lf", decimals, toHardware(a));
            const std::string got = FixedText(a, decimals);
            ++t.count;
            if (got != want) {
                report(t, hex(a) + " %." + std::to_string(decimals) + "Lf -> " + got + ", printf " +
                              want);
            }
        }
    });

    std::uint64_t total = 0;
    std::uint64_t differences = 0;
    for (const Tally& t : tallies) {
        total += t.count;
        differences += t.differences;
    }
    std::printf("all                    %12llu operations, %llu differences (seed %llu)\n",
                static_cast<unsigned long long>(total),
                static_cast<unsigned long long>(differences),
                static_cast<unsigned long long>(seed));
    if (tallies.empty()) {
        std::fprintf(stderr, "extended-check: no kind of operation begins with %.*s\n",
                     static_cast<int>(only.size()), only.data());
        return 2;
    }
    return differences == 0 ? 0 : 1;
}
