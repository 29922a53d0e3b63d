#include "CNumbers.h"

#include <clocale>
#include <cstring>

#ifdef _WIN32
#include <locale.h>
#else
#include <locale.h> // newlocale, uselocale (POSIX 2008)
#endif

namespace workbook {

#ifdef _WIN32

// The Microsoft C library keeps one locale for the process unless a thread asks for its own;
// a thread of its own, set to "C" for numbers, is given back as it was.
CNumbersOnThisThread::CNumbersOnThisThread() {
    previousMode_ = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    if (previousMode_ == -1) {
        return;
    }
    if (const char* numeric = std::setlocale(LC_NUMERIC, nullptr)) {
        std::strncpy(previousNumeric_, numeric, sizeof previousNumeric_ - 1);
    }
    holds_ = std::setlocale(LC_NUMERIC, "C") != nullptr;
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
