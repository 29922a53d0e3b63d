// The regional settings a test program runs under (see tests/LocaleRuns.cmake): where the run
// names a decimal point, the C library's locale is taken from the environment as the desktop
// program's is (Qt calls setlocale(LC_ALL, "") on start) and must give that point; a locale
// that is not installed ends the run instead of letting it pass in "C".
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lessontest {

// False (after saying why) when the run's locale cannot be had.
inline bool TakeTestLocale() {
    const char* point = std::getenv("TYNGDLEK_TEST_DECIMAL_POINT");
    if (!point) {
        return true;
    }
    const char* lang = std::getenv("LANG");
    if (!std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "the locale %s is not installed (scripts/install-deps.sh makes it)\n",
                     lang ? lang : "(LANG unset)");
        return false;
    }
    const char* got = std::localeconv()->decimal_point;
    if (std::strcmp(got, point) != 0) {
        std::fprintf(stderr,
                     "under %s the C library writes \"%s\" as its decimal point, not \"%s\"\n",
                     lang ? lang : "(LANG unset)", got, point);
        return false;
    }
    std::fprintf(stderr, "running under %s, the C library's decimal point \"%s\"\n",
                 lang ? lang : "(LANG unset)", got);
    return true;
}

} // namespace lessontest
