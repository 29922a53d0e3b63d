// How fast the running program plays its ticks. Every tempo steps the simulation by the same
// 10 ms; a slower tempo only runs fewer of those ticks per second of wall time, so every
// reading after n ticks is the same at any tempo. The tempo is a way of watching, not a
// setting of the run: nothing is recorded of it and no export changes with it.
#pragma once

#include "Layout.h"
#include "Texts.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace model {

enum class Tempo : std::uint8_t {
    Normal,  // 100 ticks per second, real time
    Quarter, // 25 ticks per second
    Tenth,   // 10 ticks per second
};

struct TempoInfo {
    Tempo tempo;
    std::string_view name;       // the menu's entry, and the scene's caption (UTF-8)
    std::int32_t ticksPerSecond; // ticks per second of wall time
};

// Fastest first, as the menu lists them.
inline constexpr std::array<TempoInfo, 3> Tempos = {{
    {Tempo::Normal, texts::Swedish(texts::Text::TempoNormal),
     1000 / static_cast<std::int32_t>(Layout::TimerIntervalMs)},
    {Tempo::Quarter, texts::Swedish(texts::Text::TempoQuarter), 25},
    {Tempo::Tenth, texts::Swedish(texts::Text::TempoTenth), 10},
}};

inline constexpr const TempoInfo& Info(Tempo tempo) {
    return Tempos[static_cast<std::size_t>(tempo)];
}

// The wall time between two ticks at a tempo, ms: 10, 40 and 100.
inline constexpr std::int32_t TickIntervalMs(Tempo tempo) {
    return 1000 / Info(tempo).ticksPerSecond;
}

// The next slower or faster tempo; the slowest and the fastest stay where they are.
inline constexpr Tempo SlowerTempo(Tempo tempo) {
    return tempo == Tempo::Normal ? Tempo::Quarter : Tempo::Tenth;
}
inline constexpr Tempo FasterTempo(Tempo tempo) {
    return tempo == Tempo::Tenth ? Tempo::Quarter : Tempo::Normal;
}

static_assert(TickIntervalMs(Tempo::Normal) == static_cast<std::int32_t>(Layout::TimerIntervalMs));
static_assert(TickIntervalMs(Tempo::Quarter) * Info(Tempo::Quarter).ticksPerSecond == 1000);
static_assert(TickIntervalMs(Tempo::Tenth) * Info(Tempo::Tenth).ticksPerSecond == 1000);

} // namespace model
