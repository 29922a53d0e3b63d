// The measuring scripts' view of a running window (bench/window-perf.sh and the others): when
// the program is started with TYNGDLEK_STATE_PROBE=FILE in its environment, it keeps a copy of
// its simulation state in FILE, written to after every change through a shared mapping of the
// file, so that a script reads the state as often as it likes without stopping the program or
// costing it a system call. Without the variable nothing is opened and nothing is written.
//
// FILE holds StateProbe::Size bytes, the TSimState as an x86-64 program keeps it: y at byte 0,
// t at 16, a at 32, v at 48, m at 64, k at 80, dt at 96 (each an x87 80-bit number, little
// endian, in the first 10 of its 16 bytes), then ppm at 112 (32-bit signed, little endian).
// bench/read-state.py reads one field of it.
#pragma once

#include "Simulation.h"

#include <QFile>

#include <cstddef>
#include <memory>

class StateProbe final {
public:
    // The name of the environment variable that names the file.
    static constexpr const char* Variable = "TYNGDLEK_STATE_PROBE";
    static constexpr std::size_t Size = 128;

    // The probe the environment asks for, or nothing when TYNGDLEK_STATE_PROBE is unset or
    // empty. A file that cannot be made or mapped is said on standard error and the program
    // runs without it.
    static std::unique_ptr<StateProbe> FromEnvironment();

    explicit StateProbe(const QString& path);
    StateProbe(const StateProbe&) = delete;
    StateProbe& operator=(const StateProbe&) = delete;

    // The file is made and mapped.
    bool isOpen() const { return bytes_ != nullptr; }
    // Copies the state into the file.
    void write(const TSimState& state);

private:
    QFile file_;
    uchar* bytes_ = nullptr;
};
