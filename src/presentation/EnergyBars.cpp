/*
 * Splits a bouncing ball's energy into what it has now, what the bounces took and what the flight
 * changed, both for a shown tick and for one row of the bounce log, and turns the split into bar
 * lengths and texts. The account walks forward from the tick it last stood at and starts again
 * from a release when the recording changed otherwise or an earlier tick is asked for. A shown
 * state that matches no recorded tick gets a fresh account without losses. The log rows are worked
 * out straight from the recording, and share with the account only the helpers for a tick's sum
 * and a bounce's loss.
 */
#include "EnergyBars.h"

#include "Simulation.h"
#include "Texts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace presentation {

namespace {

using lesson::EventKind;

// Goes through a TSimState so that the bars use the same KineticEnergy as the rest of the program;
// only v and m are set.
Extended kinetic(Extended v, Extended m) {
    TSimState state;
    state.v = v;
    state.m = m;
    return KineticEnergy(state);
}

// The events after which the energy of the ball is that of a new start.
bool releases(EventKind kind) {
    // A kind that returns false lets the account run on through the event, so a new kind that
    // changes the ball's energy belongs in the upper group, or its jump would be booked as bounce
    // or flight.
    switch (kind) {
    case EventKind::Start:
    case EventKind::DragRelease:
    case EventKind::Body:
    case EventKind::Mass:
    case EventKind::Scale:
    case EventKind::FallOff:
        return true;
    case EventKind::DragStart:
    case EventKind::BounceFactor:
    case EventKind::Pause:
    case EventKind::Resume:
        return false;
    }
    return false;
}

// A tick raises the revision and the next tick's number together, so the difference stands still
// while ticks come and moves on other changes.
std::uint64_t eventsRevision(const lesson::Recording& recording) {
    return recording.revision() - static_cast<std::uint64_t>(recording.nextTick());
}

} // namespace

Extended TickEnergy(const lesson::TickRecord& record, const lesson::Settings& settings) {
    return record.E + settings.m * settings.a * record.h;
}

// With k = 0.7 a hit of 100 J leaves 70 J, since the root is squared again in the energy.
BounceKinetic KineticAtBounce(Extended v, const lesson::Settings& settings) {
    const Extended keep = ext::sqrt(settings.k);
    return {kinetic(v, settings.m), kinetic(v * (-keep), settings.m)};
}

// Each value is NaN until its own ticks are found, so a row may have its time but no energies. The
// flight's sign is the reverse of the account's: a start of 100 J, a sum of 69 J after the tick
// and a bounce loss of 30 J give 69 + 30 − 100 = −1 J.
BounceEnergy BounceEnergyOf(const lesson::Recording& recording, std::size_t row) {
    constexpr Extended none = std::numeric_limits<Extended>::quiet_NaN();
    BounceEnergy out{none, none, none, none};
    const lesson::BounceSeries& series = recording.series();
    if (row >= series.rows.size() || recording.empty()) {
        return out;
    }
    const std::int64_t first = recording.firstTick();
    const std::int64_t last = first + static_cast<std::int64_t>(recording.size()) - 1;
    // Must be asked before index(), whose cast would turn a number below the first kept tick into
    // a huge index.
    const auto kept = [&](std::int64_t number) { return number >= first && number <= last; };
    const auto index = [&](std::int64_t number) {
        return static_cast<std::size_t>(number - first);
    };
    const std::int64_t number = series.rows[row].tick;
    // The time of the release: after the tick before the series' first, or 0 at start-up.
    const std::int64_t beforeSeries = series.firstTick - 1;
    if (kept(beforeSeries)) {
        out.sinceRelease = series.rows[row].t - recording.tick(index(beforeSeries)).t;
    } else if (beforeSeries == 0) {
        out.sinceRelease = series.rows[row].t;
    }
    // The ball hits the ground with the velocity the tick before left it.
    if (!kept(number) || !kept(number - 1) || number <= series.firstTick) {
        return out;
    }
    const lesson::Settings& settings = recording.settingsAt(index(number));
    const BounceKinetic hit =
        KineticAtBounce(recording.tick(index(number - 1)).vAfterStep(), settings);
    out.before = hit.before;
    out.after = hit.after;
    // The energy the flight started with: the series' start (the height h_0) or the sum after
    // the bounce before.
    Extended start = none;
    // If the bounce before is no longer kept, start stays NaN and makes only the flight NaN;
    // before and after still stand.
    if (row == 0) {
        start = series.settings.m * series.settings.a * series.h0;
    } else if (const std::int64_t previous = series.rows[row - 1].tick; kept(previous)) {
        start = TickEnergy(recording.tick(index(previous)), recording.settingsAt(index(previous)));
    }
    // What went besides the bounce's share went in flight.
    out.flight =
        TickEnergy(recording.tick(index(number)), settings) + (hit.before - hit.after) - start;
    return out;
}

std::string JoulesText(Extended joules, std::string_view separator) {
    // Infinity minus itself is NaN, while a finite value gives 0, so one test catches both cases
    // before the rounding to an integer.
    if (ext::isnan(joules - joules)) { // infinite or not a number
        return texts::Fill(texts::Text::EnergyJoules, {FormatReadout(joules, separator)});
    }
    const std::int64_t hundredths = Round(joules * 100.0_ext);
    // Negating as unsigned also holds for the lowest 64-bit value. The sign is written apart
    // because the whole joules may be 0: −0.05 J gives −5 hundredths, then "-", "0", the separator
    // and "05".
    const std::uint64_t magnitude = hundredths < 0 ? 0 - static_cast<std::uint64_t>(hundredths)
                                                   : static_cast<std::uint64_t>(hundredths);
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += separator;
    const std::uint64_t cents = magnitude % 100;
    text += static_cast<char>('0' + cents / 10);
    text += static_cast<char>('0' + cents % 10);
    return texts::Fill(texts::Text::EnergyJoules, {text});
}

// Leaves the account at the state just before the first tick after the release, and at() then
// plays the ticks up to the one asked for. The recording must not be empty.
void EnergyAccount::restart(const lesson::Recording& recording, std::size_t index) {
    const std::int64_t number = recording.tick(index).tick;
    const auto& events = recording.events();
    parts_ = {};
    touching_ = false;
    // The last release at or before the tick.
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
        // Searching backwards lets the last of several releases before the same tick win. One
        // older than the first kept tick is no use, since the ticks after it could not all be
        // played.
        if (e->beforeTick <= number && e->beforeTick >= recording.firstTick() &&
            releases(e->kind)) {
            parts_.kinetic = kinetic(e->v, e->settings.m);
            parts_.potential = e->settings.m * e->settings.a * e->h;
            parts_.sum = parts_.kinetic + parts_.potential;
            parts_.release = parts_.sum;
            vBefore_ = e->v;
            tick_ = e->beforeTick - 1;
            releaseTick_ = e->beforeTick;
            return;
        }
    }
    // None kept (a clear, or the ring dropped it): the account starts after the first kept
    // tick.
    const lesson::TickRecord first = recording.tick(0);
    const lesson::Settings& settings = recording.settingsAt(0);
    parts_.kinetic = first.E;
    parts_.potential = settings.m * settings.a * first.h;
    parts_.sum = parts_.kinetic + parts_.potential;
    parts_.release = parts_.sum;
    vBefore_ = first.vAfterStep();
    touching_ = first.bounced;
    tick_ = first.tick;
    releaseTick_ = first.tick + 1;
}

const EnergyParts& EnergyAccount::at(const lesson::Recording& recording, std::size_t index) {
    const std::int64_t first = recording.firstTick();
    const std::int64_t number = first + static_cast<std::int64_t>(index);
    // Carried on only while nothing but ticks came since (no event, clear or drop) and the
    // tick asked for is not earlier.
    if (eventsRevision(recording) != revision_ || tick_ > number || tick_ < first - 1) {
        restart(recording, index);
        revision_ = eventsRevision(recording);
    }
    while (tick_ < number) {
        const std::size_t i = static_cast<std::size_t>(tick_ + 1 - first);
        const lesson::TickRecord record = recording.tick(i);
        const lesson::Settings& settings = recording.settingsAt(i);
        const Extended potential = settings.m * settings.a * record.h;
        const Extended sum = TickEnergy(record, settings);
        // The whole change goes to bounces, flight or both, which keeps release = sum + bounces +
        // flight after each tick.
        const Extended change = parts_.sum - sum;
        if (record.bounced && touching_) {
            parts_.bounces = parts_.bounces + change; // lying on the ground
        } else if (record.bounced) {
            // If the sum falls by 31 J at a hit of 100 J with k = 0.7, the bounce takes 30 J and
            // the flight the remaining 1 J.
            const BounceKinetic hit = KineticAtBounce(vBefore_, settings);
            const Extended given = hit.before - hit.after;
            parts_.bounces = parts_.bounces + given;
            parts_.flight = parts_.flight + (change - given);
        } else {
            parts_.flight = parts_.flight + change;
        }
        // Stored only after the split, which needs the sum, velocity and ground contact of the
        // tick before.
        parts_.kinetic = record.E;
        parts_.potential = potential;
        parts_.sum = sum;
        touching_ = record.bounced;
        vBefore_ = record.vAfterStep();
        tick_ = record.tick;
    }
    return parts_;
}

const EnergyParts& EnergyAccount::update(const model::ProgramModel& program) {
    const lesson::Recording& recording = program.recording();
    if (program.replaying()) {
        return at(recording, program.replayIndex());
    }
    const TSimState& state = program.state();
    if (!recording.empty()) {
        const lesson::TickRecord last = recording.tick(recording.size() - 1);
        // Time alone is not enough: a ball moved by hand can differ from the last tick while the
        // clock stands still.
        if (state.t == last.t && state.y == last.y && state.v == last.vAfterStep()) {
            return at(recording, recording.size() - 1);
        }
    }
    // Moved or let go since the last tick (or nothing recorded yet): the ball where it is,
    // as at a release.
    parts_ = {};
    parts_.kinetic = KineticEnergy(state);
    parts_.potential =
        state.m * state.a *
        HeightAboveGround(state, program.scene().clientHeight, program.scene().ballHeight);
    parts_.sum = parts_.kinetic + parts_.potential;
    parts_.release = parts_.sum;
    // Marks the account as belonging to no tick, so that the next call of at() restarts from the
    // recording instead of carrying on from these parts.
    revision_ = ~std::uint64_t{0};
    tick_ = -1;
    return parts_;
}

std::array<EnergyBarLook, EnergyBarCount> EnergyBarLooks(const EnergyParts& parts,
                                                         std::string_view separator) {
    // Values, labels and EnergyBarColours share one index, so all three must keep the order of
    // EnergyBar.
    const Extended values[EnergyBarCount] = {parts.kinetic, parts.potential, parts.sum,
                                             parts.bounces, parts.flight,    parts.release};
    constexpr texts::Text labels[EnergyBarCount] = {
        texts::Text::EnergyName,    texts::Text::PotentialEnergyName, texts::Text::TotalEnergyName,
        texts::Text::EnergyBounces, texts::Text::EnergyFlight,        texts::Text::EnergyRelease};
    double widest = 0;
    for (const Extended value : values) {
        // A NaN loses the comparison inside max and leaves widest as it was. Sizes count without
        // sign, so a negative flight still gets a bar and shows its minus only in the text.
        widest = std::max(widest, std::fabs(static_cast<double>(value)));
    }
    std::array<EnergyBarLook, EnergyBarCount> looks;
    for (std::size_t i = 0; i < EnergyBarCount; ++i) {
        looks[i].label = std::string(texts::Swedish(labels[i]));
        looks[i].value = JoulesText(values[i], separator);
        const double magnitude = std::fabs(static_cast<double>(values[i]));
        // With a widest value of 100 J, 40 J fills 0.4 of the width. All values at zero, or a
        // value that is not finite, give 0 instead of a division without meaning.
        looks[i].fraction =
            widest > 0 && std::isfinite(magnitude) ? std::min(1.0, magnitude / widest) : 0.0;
        looks[i].colour = EnergyBarColours[i];
    }
    return looks;
}

} // namespace presentation
