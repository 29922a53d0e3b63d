// The C library's numbers in the "C" locale on the calling thread, for code that writes a file
// format with printf (libxlsxwriter writes the workbook's numbers, widths and chart sizes that
// way). The desktop program runs in the user's locale (Qt takes it from the environment on
// start), whose printf writes "172,25" under Swedish settings, which no spreadsheet reads as a
// number. Other threads, and the program's own texts, keep the user's locale.
#pragma once

namespace workbook {

class CNumbersOnThisThread {
public:
    CNumbersOnThisThread();
    ~CNumbersOnThisThread();
    CNumbersOnThisThread(const CNumbersOnThisThread&) = delete;
    CNumbersOnThisThread& operator=(const CNumbersOnThisThread&) = delete;

    // False when the C library could not give this thread a locale of its own (out of memory):
    // the numbers would then follow the program's locale, so nothing should be written. Always
    // true on Windows, where the workbook's numbers do not depend on the locale.
    bool holds() const { return holds_; }

private:
    bool holds_ = false;
#ifdef _WIN32
    int previousMode_ = 0;
    char previousNumeric_[64] = {};
#else
    void* c_ = nullptr;   // locale_t
    void* old_ = nullptr; // locale_t
#endif
};

} // namespace workbook
