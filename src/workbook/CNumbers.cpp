#include "CNumbers.h"

#include <clocale>
#include <cstring>

#include <locale.h> // _configthreadlocale on Windows; newlocale and uselocale (POSIX 2008)

namespace workbook {

#ifdef _WIN32

// The Windows build's libxlsxwriter formats its numbers itself, whatever the locale
// (scripts/windows/build-xlsxwriter.sh), and Qt leaves the C library's locale at "C" there.
// For any printf on the way the thread's numbers are made "C" as well where the C library
// keeps a locale per thread (the UCRT does; the older MSVCRT, which MinGW links by default and
// Wine runs, refuses to).
CNumbersOnThisThread::CNumbersOnThisThread() {
    holds_ = true;
    previousMode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    if (previousMode_ == -1) {
        return;
    }
    if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr)) {
        std::strncpy(previousNumeric_, numeric, sizeof previousNumeric_ - 1);
    }
    std::setlocale(LC_NUMERIC, "C");
}

CNumbersOnThisThread::~CNumbersOnThisThread() {
    if (previousMode_ == -1) {
        return;
    }
    if (previousNumeric_[0] != '\0') {
        std::setlocale(LC_NUMERIC, previousNumeric_);
    }
    if (previousMode_ != _ENABLE_PER_THREAD_LOCALE) {
        _configthreadlocale(_DISABLE_PER_THREAD_LOCALE);
    }
}

#else

// The thread's locale: the program's, with "C" for numbers.
CNumbersOnThisThread::CNumbersOnThisThread() {
    const locale_t base = ::duplocale(LC_GLOBAL_LOCALE);
    if (base == locale_t{}) {
        return;
    }
    const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", base);
    if (c == locale_t{}) {
        ::freelocale(base);
        return;
    }
    c_ = c;
    old_ = ::uselocale(c);
    holds_ = true;
}

CNumbersOnThisThread::~CNumbersOnThisThread() {
    if (!holds_) {
        return;
    }
    ::uselocale(static_cast<locale_t>(old_));
    ::freelocale(static_cast<locale_t>(c_));
}

#endif

} // namespace workbook
