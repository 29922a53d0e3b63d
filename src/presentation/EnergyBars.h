// The energy where the ball is: kinetic, potential, their sum, what the bounces gave up since
// the release and what the 10 ms step changed in flight, as bars beside the scene. Worked out
// from the recording at the tick the program shows (the present or a replayed tick), so the
// window and the page draw the same bars.
//
// What "adds up" means. From the release (start-up, a drag let go, a drop, a change of body,
// mass or scale, a ball put back after a fall-off) every tick splits the change of the sum
// kinetic + potential into two parts:
//   - at a tick in which the ball hits the ground, the bounce gives up ½mv² − ½m(√k·v)² of
//     the velocity v it hit the ground with (the share 1 − k of its kinetic energy, as the
//     bounce factor says); while the ball lies on the ground and touches it every tick, that
//     tick's whole change counts to the ground;
//   - the rest of the tick's change is the step's own: the fixed 10 ms step (velocity first,
//     then the position with it) takes ½m(a·dt)² from a ball in free flight every tick, and
//     the floor stops a landing ball short of where the step would take it.
// So at every tick: release = sum + bounces + flight, where the parts are sums kept in the
// step's 80-bit type (they agree to its last few bits, never more). The flight part is shown
// as a part of its own, not hidden in the bounces: it is why h_n falls below h_0·k^n.
#pragma once

#include "ProgramModel.h"
#include "Recording.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace presentation {

struct EnergyParts {
    Extended kinetic = 0;   // J, ½mv², the panel's energy
    Extended potential = 0; // J, m·a·h above the ground line
    Extended sum = 0;       // J, kinetic + potential
    Extended release = 0;   // J, the sum at the release
    Extended bounces = 0;   // J, given up at the ground since the release
    Extended flight = 0;    // J, taken by the step in flight since the release (< 0: given)
};

// The bars in the order they are drawn, top to bottom.
enum class EnergyBar : std::uint8_t { Kinetic, Potential, Sum, Bounces, Flight, Release };
inline constexpr std::size_t EnergyBarCount = 6;

struct EnergyBarLook {
    std::string label;    // "Rörelseenergi", …
    std::string value;    // "67,94 J", with the panel's decimal separator
    double fraction = 0;  // of the widest bar (the release, or the largest part), 0..1
    std::uint32_t colour; // 0xRRGGBB
};

// The bars' colours, one place for both front ends.
inline constexpr std::array<std::uint32_t, EnergyBarCount> EnergyBarColours = {
    0xd0'5a'1e, // kinetic: orange
    0x1f'5f'bf, // potential: blue
    0x4a'4a'4a, // sum: dark grey
    0x1b'8a'3a, // bounces: green
    0x9a'3d'9a, // flight: purple
    0xa0'a0'a0, // release: light grey
};

// Joules with two decimals and the given separator: "97,80 J", "0,00 J", "-0,05 J".
std::string JoulesText(Extended joules, std::string_view separator);

// Follows the recording tick by tick, so a live run costs one tick's work per tick; a replayed
// tick earlier than the last one asked for is worked out again from its release.
class EnergyAccount {
public:
    // The parts at the tick the program shows now (the present: its last recorded tick, or,
    // when the ball was moved or let go since, the ball at rest where it is).
    const EnergyParts& update(const model::ProgramModel& program);
    // The parts after the recorded tick at index.
    const EnergyParts& at(const lesson::Recording& recording, std::size_t index);
    const EnergyParts& parts() const { return parts_; }

private:
    void restart(const lesson::Recording& recording, std::size_t index);

    EnergyParts parts_;
    std::uint64_t revision_ = ~std::uint64_t{0};
    std::int64_t tick_ = -1;        // 1, the tick parts_ belong to (-1: none)
    std::int64_t releaseTick_ = -1; // 1, the first tick after the release
    Extended vBefore_ = 0;          // m/s, the velocity after tick_ (before the next tick)
    bool touching_ = false;         // tick_ began with the ball on the ground
};

// The sum kinetic + potential after a recorded tick, under the settings it ran with.
Extended TickEnergy(const lesson::TickRecord& record, const lesson::Settings& settings);

// A bounce of a ball that hit the ground with velocity v: the kinetic energy just before and
// just after (the velocity times -√k), so after/before is the bounce factor k.
struct BounceKinetic {
    Extended before = 0; // J
    Extended after = 0;  // J
};
BounceKinetic KineticAtBounce(Extended v, const lesson::Settings& settings);

// One row of the bounce log in energy and time: the kinetic energy just before and just after
// the bounce, the change of kinetic + potential in the flight before it that the 10 ms step
// made (from the series' start or the bounce before, < 0: lost), and the time since the
// release. NaN where the recording no longer keeps the ticks it needs.
struct BounceEnergy {
    Extended before = 0;       // J
    Extended after = 0;        // J
    Extended flight = 0;       // J
    Extended sinceRelease = 0; // s
};
// The row at `row` of the recording's current series; a row's cost does not grow with the
// series' length.
BounceEnergy BounceEnergyOf(const lesson::Recording& recording, std::size_t row);

// The six bars as drawn.
std::array<EnergyBarLook, EnergyBarCount> EnergyBarLooks(const EnergyParts& parts,
                                                         std::string_view separator);

} // namespace presentation
