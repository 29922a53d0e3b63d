// The "#.0" readout text: the worked table, the edges of the two roundings, locale
// independence, and a comparison with the C library's exact digits.
#include "Simulation.h"
#include "X87Oracle.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <random>
#include <string>

namespace {

struct TextCase {
    Extended x;
    const char* comma;
};

// The panel's table, then the edges around it.
const TextCase textCases[] = {
    {0.0_ext, ",0"},
    {0.04_ext, ",0"},
    {-0.04_ext, ",0"},
    {0.05_ext, ",1"},
    {0.25_ext, ",3"},
    {-0.25_ext, "-,3"},
    {0.95_ext, "1,0"},
    {9.78_ext, "9,8"},
    {12.35_ext, "12,4"},
    {99.95_ext, "100,0"},
    {1234.5_ext, "1234,5"},
    {-0.0_ext, ",0"},
    {-0.05_ext, "-,1"},
    // Within half a unit of the 18th significant digit below 0.05: shown as 0.1.
    {0.04999999999999999996_ext, ",1"},
    {-0.04999999999999999996_ext, "-,1"},
    // Just outside it: the 18 digits stay below 0.05.
    {0.04999999999999999994_ext, ",0"},
    {0.0499999999999999999_ext, ",0"},
    {0.0099999_ext, ",0"},
    {1.0_ext, "1,0"},
    {-1.0_ext, "-1,0"},
    {0.15_ext, ",2"},
    {9.95_ext, "10,0"},
    {-99.95_ext, "-100,0"},
    {2137.25_ext, "2137,3"},
    {-4.85_ext, "-4,9"},
    {1000000.0_ext, "1000000,0"},
    {123456789012345678.0_ext, "123456789012345678,0"},
    // 17 integer digits: the 18th significant digit is the decimal, after a half-even tie
    // test on the digits below it.
    {12345678901234567.75_ext, "12345678901234567,8"},
    {12345678901234567.25_ext, "12345678901234567,2"},
    // 18 integer digits: the fraction goes in the first rounding.
    {123456789012345678.5_ext, "123456789012345678,0"},
    {123456789012345679.5_ext, "123456789012345680,0"},
    {999999999999999999.5_ext, "1000000000000000000,0"},
    // Beyond the panel's range: 18 significant digits, then zeros, never an exponent.
    {1e18_ext, "1000000000000000000,0"},
    {1e20_ext, "100000000000000000000,0"},
    {-123456789012345678901.0_ext, "-123456789012345679000,0"},
    {std::numeric_limits<Extended>::denorm_min(), ",0"},
    {-std::numeric_limits<Extended>::denorm_min(), ",0"},
    {std::numeric_limits<Extended>::infinity(), "inf"},
    {-std::numeric_limits<Extended>::infinity(), "-inf"},
    {std::numeric_limits<Extended>::quiet_NaN(), "nan"},
};

std::string withPoint(const char* comma) {
    std::string s = comma;
    for (char& c : s) {
        if (c == ',') {
            c = '.';
        }
    }
    return s;
}

TEST(ReadoutText, TableWithCommaAndWithPoint) {
    for (const TextCase& c : textCases) {
        EXPECT_EQ(FormatReadout(c.x, ","), c.comma) << static_cast<double>(c.x);
        EXPECT_EQ(FormatReadout(c.x, "."), withPoint(c.comma)) << static_cast<double>(c.x);
    }
    EXPECT_EQ(FormatReadout(0.25_ext, "."), ".3");
}

TEST(ReadoutText, SumOfFiveHundredthsIsShownAsOneTenth) {
    const Extended dt = DtFromInterval(10);
    Extended t = 0;
    for (int i = 0; i < 5; ++i) {
        t = t + dt;
    }
    // About 2.7e-21 below the decimal 0.05 (0.05_ext itself lies above it).
    ASSERT_LT(t, 0.05_ext);
    char exact[64];
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t old = uselocale(cLocale);
    std::snprintf(exact, sizeof exact, "%.25Le", ToX87(t));
    uselocale(old);
    freelocale(cLocale);
    EXPECT_STREQ(exact, "4.9999999999999999997289495e-02");
    EXPECT_EQ(FormatReadout(t, ","), ",1");
}

TEST(ReadoutText, SeparatorIsTakenAsGiven) {
    EXPECT_EQ(FormatReadout(-12.35_ext, "\u066b"), "-12\u066b4"); // Arabic decimal separator
    EXPECT_EQ(FormatReadout(0.0_ext, "\u066b"), "\u066b0");
}

TEST(ReadoutText, HugeValuesDoNotBreak) {
    const std::string max = FormatReadout(std::numeric_limits<Extended>::max(), ",");
    EXPECT_EQ(max.size(), 4933U + 2U); // 4933 digits, separator, decimal
    EXPECT_EQ(max.substr(0, 18), "118973149535723177");
    EXPECT_EQ(max.substr(max.size() - 4), "00,0");
}

// Locales that write a decimal comma, if one is installed.
const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "sv_SE.UTF-8", "sv_SE.utf8",
                                    "fr_FR.UTF-8", "de_DE",      "sv_SE"};

TEST(ReadoutText, IndependentOfTheCLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* found = nullptr;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            found = name;
            break;
        }
    }
    if (found == nullptr) {
        std::setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    for (const TextCase& c : textCases) {
        EXPECT_EQ(FormatReadout(c.x, "."), withPoint(c.comma)) << found << " " << probe;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

// An independent way to the same text: glibc's exact "%.17Le" gives the 18 significant
// digits (nearest, ties to even); the half-up rounding to one decimal is then done on them.
std::string referenceText(Extended x) {
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const locale_t old = uselocale(cLocale);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(ToX87(x)));
    uselocale(old);
    // buf: d.ddddddddddddddddde[+-]XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 17);
    const int exp10 = std::atoi(buf + 20);
    // value = digits x 10^(exp10 - 17); point position from the left of digits:
    int intDigits = exp10 + 1;
    if (intDigits < 0) {
        std::string padded(static_cast<std::size_t>(-intDigits), '0');
        padded += digits;
        digits = padded;
        intDigits = 0;
    }
    // Keep the integer digits and one decimal; look at the next.
    std::string kept = "0";
    kept += digits.substr(0, static_cast<std::size_t>(intDigits) + 1);
    const char next = static_cast<std::size_t>(intDigits) + 1 < digits.size()
                          ? digits[static_cast<std::size_t>(intDigits) + 1]
                          : '0';
    if (next >= '5') {
        for (std::size_t i = kept.size(); i-- > 0;) {
            if (kept[i] == '9') {
                kept[i] = '0';
            } else {
                ++kept[i];
                break;
            }
        }
    }
    std::string intPart = kept.substr(0, kept.size() - 1);
    intPart.erase(0, intPart.find_first_not_of('0'));
    if (intPart.empty() && kept.back() == '0') {
        return ".0";
    }
    std::string text = ext::signbit(x) ? "-" : "";
    text += intPart;
    text += '.';
    text += kept.back();
    return text;
}

TEST(ReadoutText, AgreesWithExactLibraryDigits) {
    std::mt19937_64 random(20240229);
    std::uniform_real_distribution<double> magnitude(-3.0, 7.0);
    std::uniform_int_distribution<int> lowBits(-2048, 2048);
    for (int i = 0; i < 20000; ++i) {
        // Random values, and values a few units of the last place from a tie at the
        // hundredths, where the two roundings matter.
        long double h = std::pow(10.0L, static_cast<long double>(magnitude(random)));
        if (i % 2 == 1) {
            h = (std::round(h * 100.0L) + 0.5L) / 100.0L;
            h = h + static_cast<long double>(lowBits(random)) *
                        std::numeric_limits<long double>::epsilon() * h / 1024.0L;
        }
        if (i % 3 == 0) {
            h = -h;
        }
        const Extended x = FromX87(h);
        ASSERT_EQ(FormatReadout(x, "."), referenceText(x)) << std::hexfloat << h;
    }
}

} // namespace
