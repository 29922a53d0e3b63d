/*
 * Keeps a file-backed copy of the simulation state: the constructor sizes and maps the file, and
 * each write copies the whole struct into that mapping. A null mapping marks failure, which
 * FromEnvironment turns into a message and no probe.
 */
#include "StateProbe.h"

#include <QtGlobal>

#include <cstdio>
#include <cstring>

// The layout the measuring scripts read, checked where the program is built.
static_assert(sizeof(TSimState) == StateProbe::Size);
static_assert(offsetof(TSimState, y) == 0 && offsetof(TSimState, t) == 16 &&
              offsetof(TSimState, a) == 32 && offsetof(TSimState, v) == 48 &&
              offsetof(TSimState, m) == 64 && offsetof(TSimState, k) == 80 &&
              offsetof(TSimState, dt) == 96 && offsetof(TSimState, ppm) == 112);

std::unique_ptr<StateProbe> StateProbe::FromEnvironment() {
    const QString path = qEnvironmentVariable(Variable);
    if (path.isEmpty()) {
        return nullptr;
    }
    auto probe = std::make_unique<StateProbe>(path);
    if (!probe->isOpen()) {
        std::fprintf(stderr, "%s: cannot map %s\n", Variable, qPrintable(path));
        return nullptr;
    }
    return probe;
}

StateProbe::StateProbe(const QString& path) : file_(path) {
    // The resize must come before the mapping: truncation leaves the file empty, and the 128 bytes
    // mapped have to exist in it.
    if (!file_.open(QIODevice::ReadWrite | QIODevice::Truncate) ||
        !file_.resize(static_cast<qint64>(Size))) {
        return;
    }
    bytes_ = file_.map(0, static_cast<qint64>(Size));
    if (bytes_ != nullptr) {
        std::memset(bytes_, 0, Size);
    }
}

void StateProbe::write(const TSimState& state) {
    // Without a mapping the call does nothing.
    if (bytes_ != nullptr) {
        std::memcpy(bytes_, &state, Size);
    }
}
