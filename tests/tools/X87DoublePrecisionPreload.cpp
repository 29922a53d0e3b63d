// Loaded into tyngdlek-sim with LD_PRELOAD, it does what some libraries (and Windows) do: it
// sets the x87 precision control to a 53-bit significand before the program's main runs. It
// says so on the standard error, so the test knows it was loaded.
#include "X87Precision.h"

#include <cstdio>

namespace {

__attribute__((constructor)) void setDoublePrecision() {
    SetX87Precision(X87Precision::Double);
    std::fputs("preload: x87 precision 53 bit\n", stderr);
}

} // namespace
