#include "EndedWhileSaving.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include <limits.h>
#include <signal.h>
#include <unistd.h>

namespace {

// What the signal handler may touch: fixed buffers and lock-free atomics only.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX] = {};
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

std::array<Slot, 8> removed;
std::atomic<int> waiting{0};
std::atomic<int> pending{0}; // a signal that came while waiting
constexpr std::array<int, 3> endingSignals{SIGTERM, SIGINT, SIGHUP};

// Removes what is registered, latest first, then ends the program by `signal` as its default
// action would. Async-signal-safe.
[[noreturn]] void endBy(int signal) {
    for (std::size_t i = removed.size(); i-- > 0;) {
        if (removed[i].ready.load(std::memory_order_acquire)) {
            if (::unlink(removed[i].path) != 0) {
                ::rmdir(removed[i].path);
            }
        }
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    // Blocked while its handler runs, the signal is taken as soon as the handler returns; from
    // a thread that waited, at once. Either way the program ends here.
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::raise(signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::_exit(128 + signal);
}

void onEndingSignal(int signal) {
    if (waiting.load() > 0) {
        pending.store(signal);
        return;
    }
    endBy(signal);
}

void takeOverSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : endingSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO) != 0) {
                continue; // ignored or handled by someone else: left as it is
            }
            struct sigaction action {};
            action.sa_handler = onEndingSignal;
            sigemptyset(&action.sa_mask);
            for (const int other : endingSignals) {
                sigaddset(&action.sa_mask, other);
            }
            action.sa_flags = SA_RESTART;
            ::sigaction(signal, &action, nullptr);
        }
    });
}

} // namespace

TRemovedIfEnded::TRemovedIfEnded(const QString& path) {
    takeOverSignals();
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || static_cast<std::size_t>(name.size()) >= sizeof(Slot::path)) {
        return;
    }
    for (std::size_t i = 0; i < removed.size(); ++i) {
        bool expected = false;
        if (removed[i].taken.compare_exchange_strong(expected, true)) {
            std::memcpy(removed[i].path, name.constData(), static_cast<std::size_t>(name.size()));
            removed[i].path[name.size()] = '\0';
            removed[i].ready.store(true, std::memory_order_release);
            slot_ = static_cast<int>(i);
            return;
        }
    }
}

TRemovedIfEnded::~TRemovedIfEnded() {
    if (slot_ < 0) {
        return;
    }
    Slot& slot = removed[static_cast<std::size_t>(slot_)];
    slot.ready.store(false, std::memory_order_release);
    slot.taken.store(false, std::memory_order_release);
}

TEndingWaits::TEndingWaits() {
    takeOverSignals();
    waiting.fetch_add(1);
}

TEndingWaits::~TEndingWaits() {
    if (waiting.fetch_sub(1) == 1) {
        if (const int signal = pending.exchange(0); signal != 0) {
            endBy(signal);
        }
    }
}

#else

TRemovedIfEnded::TRemovedIfEnded(const QString&) {}
TRemovedIfEnded::~TRemovedIfEnded() = default;
TEndingWaits::TEndingWaits() = default;
TEndingWaits::~TEndingWaits() = default;

#endif
