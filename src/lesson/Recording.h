// The recording of a lesson: every tick of the window's simulation, the events between the
// ticks, and the bounce log of the current series (BounceLog.h). Plain C++, no Qt, so that the
// window, the exports and the benchmarks share it.
//
// How the program's model feeds it:
//   start(...)        once, when start-up has set the state and time starts
//   recordTick(...)   after every SimStep, with the readings the step handed back
//   dragStarted(...), dragReleased(...), bodyChanged(...), bounceFactorChanged(...),
//   massChanged(...), scaleChanged(...), paused(...), resumed(...)
//                     from the commands, after they have changed the state
//   clear()           "Rensa mätvärden"
//
// Ticks are numbered from 1, the first tick after start-up, and keep counting through a
// clear. At most capacity() ticks are kept (an hour of running time by default); older ones
// are dropped and firstTick() says where the kept ones begin.
#pragma once

#include "BounceLog.h"
#include "RunSettings.h"
#include "Simulation.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lesson {

// Ticks in 60 minutes of running time at the window's 10 ms.
inline constexpr std::size_t HourOfTicks = 360000;

// One recorded tick, unpacked. Values are exactly those of the step, in its 80-bit type.
struct TickRecord {
    std::int64_t tick = 0; // 1, number of the tick since start-up (1 = first tick)
    Extended t = 0;        // s, simulated time after the step (the time readout)
    Extended y = 0;        // m, top edge of the ball below the top of the client area, as the
                           // step left it (after a fall-off: where the ball was put back)
    Extended v = 0;        // m/s, velocity the readout shows, positive downward; after a fall-off
                           // the step sets the state's v to 0 (see vAfterStep)
    Extended E = 0;        // J, kinetic energy the readout shows
    Extended h = 0;        // m, height of the ball's lower edge above the ground line (readout)
    std::int32_t top = 0;  // px, the ball's top as the step left it
    std::int32_t left = 0; // px, the ball's left edge during the step
    bool bounced = false;  // the ball hit the ground at the start of this step
    bool rebound = false;  // a bounce of a ball in flight that sent it upward again: a row of
                           // the bounce log (a ball lying on the floor touches it every tick)
    bool fellOff = false;  // the ball fell out of the window in this step; time paused

    // m/s, the state's velocity after the step.
    Extended vAfterStep() const { return fellOff ? Extended{0} : v; }
};

enum class EventKind : std::uint8_t {
    Start,        // start-up: the ball is let go at rest; a series begins
    DragStart,    // the ball was grabbed
    DragRelease,  // the ball was let go at rest after a drag; a series begins
    Body,         // another body was chosen; a series begins
    BounceFactor, // the bounce factor changed; a series begins
    Mass,         // the mass changed
    Scale,        // the scale changed; a series begins (heights are no longer comparable)
    Pause,        // the user paused
    Resume,       // time runs again; after a fall-off a series begins
    FallOff,      // the ball fell out of the window in the tick before and was put back near
                  // the top (noted by the recording itself; that tick has fellOff set)
};

// Something that happened between two ticks.
struct Event {
    EventKind kind = EventKind::Start;
    std::int64_t beforeTick = 0; // 1, number of the next tick: the event came after tick
                                 // beforeTick - 1 and before tick beforeTick
    Extended y = 0;              // m, the ball's top edge at the event
    Extended h = 0;              // m, the ball's lower edge above the ground line at the event
    Extended v = 0;              // m/s, the ball's velocity at the event
    Settings settings;           // the settings from the event on
};

// Values of a tick for plotting, in the chart's double.
struct PlotValues {
    double t = 0;      // s
    double h = 0;      // m, height of the lower edge above the ground line
    double v = 0;      // m/s, positive downward, as the panel shows it
    double eKin = 0;   // J, kinetic energy (the panel's E)
    double ePot = 0;   // J, potential energy m·a·h
    double eTotal = 0; // J, eKin + ePot
};

// A stretch of consecutive kept ticks run on one body: one curve in the chart.
struct BodySegment {
    std::size_t first = 0; // index of the first tick of the stretch
    std::size_t last = 0;  // index one past its last tick
    int body = -1;         // 1, index in the body list
    std::string bodyName;  // the body's name as the list shows it
};

namespace detail {

// A tick as the ring keeps it. An 80-bit long double takes 16 bytes inside a struct on x86-64;
// its ten significant bytes are kept instead, so a tick takes 32 bytes, two to a cache line.
// The ball's top is not kept: the step works it out from y and the scale, and so does the
// recording when read (a fall-off's, which the step puts back, is kept beside the ring).
struct alignas(32) PackedTick {
    static constexpr std::size_t ExtendedBytes = 10; // sign, exponent and 64-bit significand
    enum Flag : std::uint8_t {
        Bounced = 1,
        Rebound = 2,
        FellOff = 4,
    };

    unsigned char t[ExtendedBytes]; // s
    unsigned char y[ExtendedBytes]; // m, the top edge the readouts were worked out from
    unsigned char v[ExtendedBytes]; // m/s, as shown
    std::uint8_t flags;             // Flag
    std::uint8_t unused;
};

} // namespace detail

class Recording {
public:
    explicit Recording(std::size_t capacity = HourOfTicks);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // A copy of everything kept, for reading on another thread while this one goes on
    // recording (an hour's ticks are copied in a few milliseconds).
    std::unique_ptr<Recording> snapshot() const;

    // --- Feeding ---------------------------------------------------------------------------
    // Start-up: the start state, the scene, and the body chosen.
    void start(const TSimState& state, const SceneGeometry& scene, int body, std::string bodyName);
    // One tick, with what SimStep(state, scene) returned. scene is the one the step ran on.
    // The tick takes body, a, k, m and ppm from start() and the change calls below, not from
    // state: every change of them has to be reported by its call before the next tick. The
    // scene's measurements are read at every tick, since a resize changes them without one.
    void recordTick(const TSimState& state, const SceneGeometry& scene,
                    const StepReadings& readings);
    // The commands' events, each after the command changed the state. scene is the scene at
    // that moment (BallTop and BallLeft as the ball stands).
    void dragStarted(const TSimState& state, const SceneGeometry& scene);
    void dragReleased(const TSimState& state, const SceneGeometry& scene);
    void bodyChanged(const TSimState& state, const SceneGeometry& scene, int body,
                     std::string bodyName);
    void bounceFactorChanged(const TSimState& state, const SceneGeometry& scene);
    void massChanged(const TSimState& state, const SceneGeometry& scene);
    void scaleChanged(const TSimState& state, const SceneGeometry& scene);
    // The user's pause and resume. The pause that follows a fall-off is not the user's and is
    // not reported: the tick's fall-off says so already.
    void paused(const TSimState& state, const SceneGeometry& scene);
    void resumed(const TSimState& state, const SceneGeometry& scene);
    // A single step while paused, before its tick: after a fall-off the ball is let go from
    // where it was put back, as at a resume; time stays paused, so no event is noted.
    void stepping(const TSimState& state, const SceneGeometry& scene);
    // "Rensa mätvärden": drops every tick, event, curve and bounce row. The tick numbers go on
    // counting; a series that is running starts over from the ball's state at the next tick.
    void clear();
    // "Fortsätt härifrån": keeps the ticks up to and including the one at index and drops
    // everything recorded after it (ticks, events, settings, bounce rows), so that the next
    // tick recorded is the one after it, with the settings it ran with. The bounce log is
    // worked out again from the kept ticks and events, as it stood after that tick. Nothing
    // changes when index is the last tick and nothing came after it.
    void dropAfter(std::size_t index);

    // --- Reading ---------------------------------------------------------------------------
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    // 1, number of the tick at index 0 (the next tick's number when nothing is kept).
    std::int64_t firstTick() const { return nextTick_ - static_cast<std::int64_t>(size_); }
    // 1, number the next recorded tick will get.
    std::int64_t nextTick() const { return nextTick_; }
    // Ticks dropped because the recording was full, since start-up or the last clear.
    std::int64_t droppedTicks() const {
        return nextTick_ - clearedAt_ - static_cast<std::int64_t>(size_);
    }
    // How many times dropAfter() has dropped ticks: a view that only takes in the ticks added
    // since it last looked starts again from what is kept when this changes.
    std::uint64_t cuts() const { return cuts_; }
    // Changes whenever anything is recorded or cleared, so a view can skip redrawing.
    std::uint64_t revision() const {
        return static_cast<std::uint64_t>(nextTick_) + revision_; // every tick changes it
    }

    // The tick at index (0 = oldest kept), index < size().
    TickRecord tick(std::size_t index) const;
    // The settings the tick at index ran with.
    const Settings& settingsAt(std::size_t index) const;
    // The settings in force now (for the next tick).
    const Settings& settings() const { return current_; }
    // Index of the first kept tick whose t is at or after the given time (s), size() when
    // there is none; t never goes back, so this finds, say, the last 20 s of a live chart.
    std::size_t firstIndexAtOrAfter(Extended t) const;
    // Values for plotting of the tick at index.
    PlotValues plotValues(std::size_t index) const;
    // The kept ticks split where the body changed, oldest first; the last one is the current
    // body's (possibly empty when the body changed after the last tick).
    std::vector<BodySegment> bodySegments() const;
    // Events that came before a kept tick or after the last one, oldest first.
    const std::deque<Event>& events() const { return events_; }
    // Indices of the kept ticks that are rows of a bounce log (rebounds), oldest first.
    std::vector<std::size_t> bounceMarks() const;
    // The current series and its bounce log.
    const BounceSeries& series() const { return bounceLog_.series(); }

private:
    using PackedTick = detail::PackedTick;
    struct SnapshotOf {
        const Recording& original;
    };
    explicit Recording(SnapshotOf from);
    // The window measurements a tick's height is worked out from, in pixels.
    struct Geometry {
        std::int32_t clientHeight = 0;
        std::int32_t ballHeight = 0;
        std::int32_t ballLeft = 0;
    };
    // What the ticks from firstTick on ran with, up to the next block.
    struct SettingsBlock {
        std::int64_t firstTick; // 1, first tick number the block applies to
        Settings settings;
        Geometry geometry;
    };
    void addEvent(EventKind kind, const TSimState& state, const SceneGeometry& scene);
    void setSettings(const TSimState& state, int body, std::string bodyName);
    void updateBlock();
    [[gnu::noinline]] void prepareTick(const SceneGeometry& scene);
    const SettingsBlock& blockAt(std::size_t index) const;
    TickRecord unpackTick(std::size_t index, const SettingsBlock& block) const;
    void beginSeries(const TSimState& state, const SceneGeometry& scene);
    void keepTicks(std::size_t count);
    void followSeriesTo(std::int64_t last);
    std::size_t physical(std::size_t index) const;
    [[gnu::noinline]] void nextChunk();
    [[gnu::noinline]] void prune();
    [[gnu::noinline]] void trackSeries(const TSimState& state, const SceneGeometry& scene,
                                       const StepReadings& readings, std::int64_t number,
                                       bool rebound);

    std::size_t capacity_;
    std::vector<std::unique_ptr<PackedTick[]>> chunks_;
    PackedTick* cursor_ = nullptr;    // where the next tick goes
    PackedTick* cursorEnd_ = nullptr; // end of the cursor's chunk, or of the ring
    std::size_t cursorEndSlot_ = 0;   // physical slot of cursorEnd_
    std::size_t size_ = 0;
    std::int64_t nextTick_ = 1;
    std::int64_t clearedAt_ = 1; // 1, number of the first tick after start-up or the last clear
    std::int64_t pruneAt_ = 0;   // 1, first kept tick number at which an event, a settings
                                 // block or a bounce mark has to go
    std::uint64_t revision_ = 0; // changes other than ticks
    std::uint64_t cuts_ = 0;     // dropAfter() calls that dropped something

    Settings current_;
    Geometry geometry_{}; // of the ticks from the last settings block on
    std::deque<SettingsBlock> settingsBlocks_;
    std::deque<Event> events_;
    std::deque<std::int64_t> rebounds_; // tick numbers of the kept rebounds
    // Tick number and the ball's top, px, where the step put the ball back, of the kept ticks
    // in which it fell off.
    std::deque<std::pair<std::int64_t, std::int32_t>> fallOffTops_;

    BounceLog bounceLog_;
    bool fellOff_ = false;       // the last tick fell off; the resume lets the ball go
    bool held_ = false;          // the ball is being dragged
    bool touchedGround_ = false; // the last tick began with the ball on the ground
};

// Called at the window's 100 ticks a second, so it does as little as it can, inline where the
// step's loop calls it. The settings come with the change calls, so a tick compares only the
// scene's measurements, which change without a call when the window is resized. The values are
// copied as bytes, and the bounce log is only touched at a bounce and while the ball rises
// after one.
inline void Recording::recordTick(const TSimState& state, const SceneGeometry& scene,
                                  const StepReadings& readings) {
    // One branch for all of them: they hardly ever differ.
    const bool room =
        ((geometry_.clientHeight ^ scene.ClientHeight) | (geometry_.ballHeight ^ scene.BallHeight) |
         (geometry_.ballLeft ^ scene.BallLeft)) == 0 &&
        cursor_ != cursorEnd_;
    if (!room) [[unlikely]] {
        prepareTick(scene);
    }
    PackedTick& packed = *cursor_++;
    // A full ring (11.5 MB) is far bigger than the caches: without this, every other tick waits
    // for the line it writes to be read in first. Fetched 32 ticks ahead instead; near
    // the end of a chunk the address lies past it, which a prefetch is allowed to do (it is
    // worked out as a number, since a pointer may not point there).
    __builtin_prefetch(
        reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(cursor_) + 1024), 1);
    std::memcpy(packed.t, &readings.t, PackedTick::ExtendedBytes);
    std::memcpy(packed.y, &readings.y, PackedTick::ExtendedBytes);
    std::memcpy(packed.v, &readings.v, PackedTick::ExtendedBytes);
    // A bounce of a ball in flight that sends it upward. A ball lying on the floor touches it
    // every tick and mostly keeps moving down into it; when the gravity changes under it, it
    // may lift by a fraction of a millimetre, which is no bounce either.
    const bool rebound = readings.bounced && readings.v < 0 && !touchedGround_;
    touchedGround_ = readings.bounced;
    packed.flags = static_cast<std::uint8_t>((readings.bounced ? PackedTick::Bounced : 0) |
                                             (rebound ? PackedTick::Rebound : 0) |
                                             (readings.fellOff ? PackedTick::FellOff : 0));
    const std::int64_t number = nextTick_++;
    if (size_ < capacity_) {
        ++size_;
    } else if (firstTick() >= pruneAt_) [[unlikely]] {
        prune();
    }
    bounceLog_.follow(readings);
    if (rebound | bounceLog_.waiting() | readings.fellOff) [[unlikely]] {
        trackSeries(state, scene, readings, number, rebound);
    }
}

} // namespace lesson
