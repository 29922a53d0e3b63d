// The recording of a lesson.
//
// An hour of ticks has to fit in 24 MB, and an 80-bit long double takes 16 bytes inside a
// struct on x86-64. A tick is therefore kept packed: t, y and v as their ten significant bytes
// each and a byte of flags, 32 bytes in all. What changes rarely (body, bounce
// factor, mass, scale, window height, the ball's left edge) is kept once per change, and the
// energy and height are worked out again from it when read, by the very functions the step
// uses, so they come out bit for bit as the panel showed them. The ticks live in a ring of
// fixed-size chunks that are allocated as the recording grows, so a short lesson takes little
// memory and a full ring never has to be moved.
#include "Recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace lesson {

namespace {

constexpr std::size_t ChunkShift = 12;
constexpr std::size_t ChunkTicks = std::size_t{1} << ChunkShift;

Extended unpack(const unsigned char (&bytes)[detail::PackedTick::ExtendedBytes]) {
    Extended value = 0;
    std::memcpy(&value, bytes, detail::PackedTick::ExtendedBytes);
    return value;
}

Extended heightAt(const TSimState& state, const SceneGeometry& scene) {
    return HeightAboveGround(state, scene.ClientHeight, scene.BallHeight);
}

} // namespace

Recording::Recording(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
    static_assert(sizeof(PackedTick) == 32, "a recorded tick must stay packed");
    settingsBlocks_.push_back({nextTick_, current_, {}});
    prune();
}

Recording::~Recording() = default;

Recording::Recording(SnapshotOf from)
    : capacity_(from.original.capacity_), cursorEndSlot_(from.original.cursorEndSlot_),
      size_(from.original.size_), nextTick_(from.original.nextTick_),
      clearedAt_(from.original.clearedAt_), pruneAt_(from.original.pruneAt_),
      revision_(from.original.revision_), cuts_(from.original.cuts_),
      current_(from.original.current_), geometry_(from.original.geometry_),
      settingsBlocks_(from.original.settingsBlocks_), events_(from.original.events_),
      rebounds_(from.original.rebounds_), fallOffTops_(from.original.fallOffTops_),
      bounceLog_(from.original.bounceLog_), fellOff_(from.original.fellOff_),
      held_(from.original.held_), touchedGround_(from.original.touchedGround_) {
    const Recording& original = from.original;
    chunks_.resize(original.chunks_.size());
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
        if (original.chunks_[c]) {
            const std::size_t start = c << ChunkShift;
            const std::size_t count = std::min(ChunkTicks, capacity_ - start);
            chunks_[c] = std::make_unique<PackedTick[]>(ChunkTicks);
            std::memcpy(chunks_[c].get(), original.chunks_[c].get(), count * sizeof(PackedTick));
        }
    }
    // The cursor at the same place in the copy's own chunk.
    if (original.cursorEnd_ != nullptr) {
        const std::size_t c = (original.cursorEndSlot_ - 1) >> ChunkShift;
        const PackedTick* base = original.chunks_[c].get();
        cursor_ = chunks_[c].get() + (original.cursor_ - base);
        cursorEnd_ = chunks_[c].get() + (original.cursorEnd_ - base);
    }
}

std::unique_ptr<Recording> Recording::snapshot() const {
    return std::unique_ptr<Recording>(new Recording(SnapshotOf{*this}));
}

std::size_t Recording::physical(std::size_t index) const {
    // The ring fills from slot 0; once full, the oldest tick is the one the cursor overwrites
    // next.
    std::size_t head = 0;
    if (size_ == capacity_) {
        head = cursorEndSlot_ - static_cast<std::size_t>(cursorEnd_ - cursor_);
        if (head == capacity_) {
            head = 0;
        }
    }
    std::size_t slot = head + index;
    if (slot >= capacity_) {
        slot -= capacity_;
    }
    return slot;
}

void Recording::nextChunk() {
    const std::size_t slot = cursorEndSlot_ == capacity_ ? 0 : cursorEndSlot_;
    const std::size_t chunk = slot >> ChunkShift;
    if (chunk >= chunks_.size()) {
        chunks_.resize(chunk + 1);
    }
    if (!chunks_[chunk]) {
        // Every slot is written before it is read.
#if defined(__cpp_lib_smart_ptr_for_overwrite)
        chunks_[chunk] = std::make_unique_for_overwrite<PackedTick[]>(ChunkTicks);
#else
        // The same for a standard library without it (Emscripten's): left uninitialised.
        chunks_[chunk] = std::unique_ptr<PackedTick[]>(new PackedTick[ChunkTicks]);
#endif
    }
    const std::size_t chunkStart = chunk << ChunkShift;
    const std::size_t chunkEnd = std::min(chunkStart + ChunkTicks, capacity_);
    cursor_ = chunks_[chunk].get() + (slot - chunkStart);
    cursorEnd_ = chunks_[chunk].get() + (chunkEnd - chunkStart);
    cursorEndSlot_ = chunkEnd;
}

// Drops what belongs only to ticks that are no longer kept, and works out the first tick
// number at which that has to be done again.
void Recording::prune() {
    const std::int64_t first = firstTick();
    while (!events_.empty() && events_.front().beforeTick < first) {
        events_.pop_front();
    }
    while (settingsBlocks_.size() > 1 && settingsBlocks_[1].firstTick <= first) {
        settingsBlocks_.pop_front();
    }
    while (!rebounds_.empty() && rebounds_.front() < first) {
        rebounds_.pop_front();
    }
    while (!fallOffTops_.empty() && fallOffTops_.front().first < first) {
        fallOffTops_.pop_front();
    }
    pruneAt_ = std::numeric_limits<std::int64_t>::max();
    if (!events_.empty()) {
        pruneAt_ = std::min(pruneAt_, events_.front().beforeTick + 1);
    }
    if (settingsBlocks_.size() > 1) {
        pruneAt_ = std::min(pruneAt_, settingsBlocks_[1].firstTick);
    }
    if (!rebounds_.empty()) {
        pruneAt_ = std::min(pruneAt_, rebounds_.front() + 1);
    }
    if (!fallOffTops_.empty()) {
        pruneAt_ = std::min(pruneAt_, fallOffTops_.front().first + 1);
    }
}

void Recording::setSettings(const TSimState& state, int body, std::string bodyName) {
    Settings next;
    next.body = body;
    next.bodyName = std::move(bodyName);
    next.a = state.a;
    next.k = state.k;
    next.m = state.m;
    next.ppm = state.ppm;
    current_ = std::move(next);
    updateBlock();
}

void Recording::updateBlock() {
    if (!settingsBlocks_.empty() && settingsBlocks_.back().firstTick == nextTick_) {
        // No tick ran with the previous block.
        settingsBlocks_.back().settings = current_;
        settingsBlocks_.back().geometry = geometry_;
    } else {
        settingsBlocks_.push_back({nextTick_, current_, geometry_});
    }
    prune();
}

void Recording::addEvent(EventKind kind, const TSimState& state, const SceneGeometry& scene) {
    Event event;
    event.kind = kind;
    event.beforeTick = nextTick_;
    event.y = state.y;
    event.h = heightAt(state, scene);
    event.v = state.v;
    event.settings = current_;
    events_.push_back(std::move(event));
    prune();
    ++revision_;
}

void Recording::beginSeries(const TSimState& state, const SceneGeometry& scene) {
    bounceLog_.begin(nextTick_, heightAt(state, scene), state.v, current_);
}

void Recording::start(const TSimState& state, const SceneGeometry& scene, int body,
                      std::string bodyName) {
    setSettings(state, body, std::move(bodyName));
    addEvent(EventKind::Start, state, scene);
    held_ = false;
    fellOff_ = false;
    beginSeries(state, scene);
}

// Out of the way of the ticks that change nothing: the window's height or the ball's size or
// left edge changed (the heights of the ticks from here on are worked out from them), or the
// chunk is full.
void Recording::prepareTick(const SceneGeometry& scene) {
    const Geometry geometry{scene.ClientHeight, scene.BallHeight, scene.BallLeft};
    if (geometry.clientHeight != geometry_.clientHeight ||
        geometry.ballHeight != geometry_.ballHeight || geometry.ballLeft != geometry_.ballLeft) {
        geometry_ = geometry;
        updateBlock();
    }
    if (cursor_ == cursorEnd_) {
        nextChunk();
    }
}

// The rare part of a tick: a series that starts from it, a bounce, a fall-off.
void Recording::trackSeries(const TSimState& state, const SceneGeometry& scene,
                            const StepReadings& readings, std::int64_t number, bool rebound) {
    if (bounceLog_.waiting()) {
        bounceLog_.beginWaiting(number, readings, current_);
    }
    if (rebound) {
        rebounds_.push_back(number);
        if (rebounds_.size() == 1) {
            prune();
        }
        bounceLog_.rebound(number, readings);
    }
    if (readings.fellOff) {
        fallOffTops_.emplace_back(number, readings.top);
        if (fallOffTops_.size() == 1) {
            prune();
        }
        bounceLog_.end();
        fellOff_ = true;
        // Where the step put the ball back, as an event before the next tick.
        addEvent(EventKind::FallOff, state, scene);
    }
}

void Recording::dragStarted(const TSimState& state, const SceneGeometry& scene) {
    addEvent(EventKind::DragStart, state, scene);
    bounceLog_.end();
    held_ = true;
}

void Recording::dragReleased(const TSimState& state, const SceneGeometry& scene) {
    addEvent(EventKind::DragRelease, state, scene);
    held_ = false;
    fellOff_ = false;
    beginSeries(state, scene);
}

void Recording::bodyChanged(const TSimState& state, const SceneGeometry& scene, int body,
                            std::string bodyName) {
    setSettings(state, body, std::move(bodyName));
    addEvent(EventKind::Body, state, scene);
    if (!held_ && !fellOff_) {
        beginSeries(state, scene);
    }
}

void Recording::bounceFactorChanged(const TSimState& state, const SceneGeometry& scene) {
    setSettings(state, current_.body, current_.bodyName);
    addEvent(EventKind::BounceFactor, state, scene);
    if (!held_ && !fellOff_) {
        beginSeries(state, scene);
    }
}

void Recording::massChanged(const TSimState& state, const SceneGeometry& scene) {
    setSettings(state, current_.body, current_.bodyName);
    addEvent(EventKind::Mass, state, scene);
}

void Recording::scaleChanged(const TSimState& state, const SceneGeometry& scene) {
    setSettings(state, current_.body, current_.bodyName);
    addEvent(EventKind::Scale, state, scene);
    if (!held_ && !fellOff_) {
        beginSeries(state, scene);
    }
}

void Recording::paused(const TSimState& state, const SceneGeometry& scene) {
    addEvent(EventKind::Pause, state, scene);
}

void Recording::resumed(const TSimState& state, const SceneGeometry& scene) {
    addEvent(EventKind::Resume, state, scene);
    if (fellOff_ && !held_) {
        fellOff_ = false;
        beginSeries(state, scene);
    }
}

void Recording::stepping(const TSimState& state, const SceneGeometry& scene) {
    if (fellOff_ && !held_) {
        fellOff_ = false;
        beginSeries(state, scene);
    }
}

void Recording::clear() {
    chunks_.clear();
    cursor_ = nullptr;
    cursorEnd_ = nullptr;
    cursorEndSlot_ = 0;
    size_ = 0;
    clearedAt_ = nextTick_;
    events_.clear();
    rebounds_.clear();
    fallOffTops_.clear();
    settingsBlocks_.clear();
    settingsBlocks_.push_back({nextTick_, current_, geometry_});
    prune();
    bounceLog_.clear();
    ++revision_;
}

void Recording::dropAfter(std::size_t index) {
    if (index >= size_) {
        return;
    }
    const TickRecord kept = tick(index);
    const std::int64_t number = kept.tick;
    // The recording's own note of a fall-off belongs to the tick it followed.
    const auto after = [&](const Event& event) {
        return event.beforeTick > number &&
               !(event.kind == EventKind::FallOff && event.beforeTick == number + 1);
    };
    if (index + 1 == size_ && (events_.empty() || !after(events_.back()))) {
        return;
    }
    const std::size_t dropped = size_ - (index + 1);
    keepTicks(index + 1);
    while (!events_.empty() && after(events_.back())) {
        events_.pop_back();
    }
    while (!rebounds_.empty() && rebounds_.back() > number) {
        rebounds_.pop_back();
    }
    while (!fallOffTops_.empty() && fallOffTops_.back().first > number) {
        fallOffTops_.pop_back();
    }
    while (settingsBlocks_.size() > 1 && settingsBlocks_.back().firstTick > number) {
        settingsBlocks_.pop_back();
    }
    current_ = settingsBlocks_.back().settings;
    geometry_ = settingsBlocks_.back().geometry;
    held_ = false;
    fellOff_ = kept.fellOff;
    touchedGround_ = kept.bounced;
    prune();
    followSeriesTo(number);
    // Fewer ticks lower the tick count that revision() adds: it still only grows.
    revision_ += dropped + 1;
    ++cuts_;
}

// The kept ticks, oldest first, copied into chunks of their own from slot 0, so that the ring
// goes on from the tick after the last one kept.
void Recording::keepTicks(std::size_t count) {
    const std::int64_t first = firstTick();
    std::vector<std::unique_ptr<PackedTick[]>> kept((count + ChunkTicks - 1) >> ChunkShift);
    for (std::size_t c = 0; c < kept.size(); ++c) {
        kept[c] = std::unique_ptr<PackedTick[]>(new PackedTick[ChunkTicks]);
        const std::size_t start = c << ChunkShift;
        const std::size_t n = std::min(ChunkTicks, count - start);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t slot = physical(start + i);
            kept[c][i] = chunks_[slot >> ChunkShift][slot & (ChunkTicks - 1)];
        }
    }
    chunks_ = std::move(kept);
    size_ = count;
    nextTick_ = first + static_cast<std::int64_t>(count);
    if ((count & (ChunkTicks - 1)) == 0 && count < capacity_) {
        // The next tick opens a chunk of its own.
        cursor_ = nullptr;
        cursorEnd_ = nullptr;
        cursorEndSlot_ = count;
        return;
    }
    const std::size_t c = (count - 1) >> ChunkShift;
    const std::size_t chunkStart = c << ChunkShift;
    const std::size_t chunkEnd = std::min(chunkStart + ChunkTicks, capacity_);
    cursor_ = chunks_[c].get() + (count - chunkStart);
    cursorEnd_ = chunks_[c].get() + (chunkEnd - chunkStart);
    cursorEndSlot_ = chunkEnd;
}

// The bounce log as it stood after tick `last`, fed again from the kept events and ticks as
// they were fed when recorded. A series that began before the first kept tick (before a clear
// or before the ring dropped its ticks) starts from that tick, as after a clear.
void Recording::followSeriesTo(std::int64_t last) {
    BounceLog log;
    bool begun = false;
    bool held = false;
    bool fellOff = false;
    const std::int64_t first = firstTick();
    auto event = events_.begin();
    for (std::int64_t number = first; number <= last; ++number) {
        for (; event != events_.end() && event->beforeTick <= number; ++event) {
            const Event& e = *event;
            switch (e.kind) {
            case EventKind::Start:
            case EventKind::DragRelease:
                held = false;
                fellOff = false;
                log.begin(e.beforeTick, e.h, e.v, e.settings);
                begun = true;
                break;
            case EventKind::DragStart:
                log.end();
                held = true;
                begun = true;
                break;
            case EventKind::Body:
            case EventKind::BounceFactor:
            case EventKind::Scale:
                if (!held && !fellOff) {
                    log.begin(e.beforeTick, e.h, e.v, e.settings);
                    begun = true;
                }
                break;
            case EventKind::Resume:
                if (fellOff && !held) {
                    fellOff = false;
                    log.begin(e.beforeTick, e.h, e.v, e.settings);
                }
                break;
            case EventKind::Mass:
            case EventKind::Pause:
            case EventKind::FallOff:
                break;
            }
        }
        const std::size_t index = static_cast<std::size_t>(number - first);
        const SettingsBlock& block = blockAt(index);
        if (fellOff && !held) {
            // A single step after a fall-off lets the ball go from where it was put back.
            TSimState back;
            back.y = tick(index - 1).y;
            back.ppm = block.settings.ppm;
            fellOff = false;
            log.begin(
                number,
                HeightAboveGround(back, block.geometry.clientHeight, block.geometry.ballHeight), 0,
                block.settings);
        }
        const TickRecord record = unpackTick(index, block);
        StepReadings readings;
        readings.t = record.t;
        readings.v = record.v;
        readings.E = record.E;
        readings.h = record.h;
        readings.top = record.top;
        readings.bounced = record.bounced;
        readings.fellOff = record.fellOff;
        log.follow(readings);
        if (!begun) {
            log.beginWaiting(number, readings, block.settings);
            begun = true;
        }
        if (record.rebound) {
            log.rebound(number, readings);
        }
        if (record.fellOff) {
            log.end();
            fellOff = true;
        }
    }
    bounceLog_ = std::move(log);
}

TickRecord Recording::tick(std::size_t index) const {
    return unpackTick(index, blockAt(index));
}

TickRecord Recording::unpackTick(std::size_t index, const SettingsBlock& block) const {
    const std::size_t slot = physical(index);
    const PackedTick& packed = chunks_[slot >> ChunkShift][slot & (ChunkTicks - 1)];
    TickRecord record;
    record.tick = firstTick() + static_cast<std::int64_t>(index);
    record.t = unpack(packed.t);
    record.v = unpack(packed.v);
    record.left = block.geometry.ballLeft;
    record.bounced = (packed.flags & PackedTick::Bounced) != 0;
    record.rebound = (packed.flags & PackedTick::Rebound) != 0;
    record.fellOff = (packed.flags & PackedTick::FellOff) != 0;
    // The panel's energy and height, by the step's own functions on the step's own values.
    TSimState shown;
    shown.y = unpack(packed.y);
    shown.v = record.v;
    shown.m = block.settings.m;
    shown.ppm = block.settings.ppm;
    record.E = KineticEnergy(shown);
    record.h = HeightAboveGround(shown, block.geometry.clientHeight, block.geometry.ballHeight);
    // The ball's picture where the step put it: from y at the scale, or, after a fall-off,
    // back near the top, as the step does.
    record.y = record.fellOff ? PTM(shown, static_cast<Extended>(RespawnTop)) : shown.y;
    if (record.fellOff) {
        const auto kept = std::lower_bound(fallOffTops_.begin(), fallOffTops_.end(), record.tick,
                                           [](const std::pair<std::int64_t, std::int32_t>& f,
                                              std::int64_t n) { return f.first < n; });
        record.top = kept != fallOffTops_.end() && kept->first == record.tick ? kept->second : 0;
    } else {
        record.top = ClampToInt32(Round(MTP(shown, shown.y)));
    }
    return record;
}

const Recording::SettingsBlock& Recording::blockAt(std::size_t index) const {
    const std::int64_t number = firstTick() + static_cast<std::int64_t>(index);
    // The last block that begins at or before the tick.
    const auto after = std::upper_bound(
        settingsBlocks_.begin(), settingsBlocks_.end(), number,
        [](std::int64_t n, const SettingsBlock& block) { return n < block.firstTick; });
    return after == settingsBlocks_.begin() ? settingsBlocks_.front() : *std::prev(after);
}

std::size_t Recording::firstIndexAtOrAfter(Extended t) const {
    std::size_t low = 0;
    std::size_t high = size_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        const std::size_t slot = physical(middle);
        if (unpack(chunks_[slot >> ChunkShift][slot & (ChunkTicks - 1)].t) < t) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

const Settings& Recording::settingsAt(std::size_t index) const {
    return blockAt(index).settings;
}

PlotValues Recording::plotValues(std::size_t index) const {
    const SettingsBlock& block = blockAt(index);
    const TickRecord record = unpackTick(index, block);
    const Extended potential = block.settings.m * block.settings.a * record.h;
    PlotValues values;
    values.t = static_cast<double>(record.t);
    values.h = static_cast<double>(record.h);
    values.v = static_cast<double>(record.v);
    values.eKin = static_cast<double>(record.E);
    values.ePot = static_cast<double>(potential);
    values.eTotal = static_cast<double>(record.E + potential);
    return values;
}

std::vector<BodySegment> Recording::bodySegments() const {
    std::vector<BodySegment> segments;
    const std::int64_t first = firstTick();
    const auto indexOf = [&](std::int64_t number) {
        return static_cast<std::size_t>(
            std::clamp<std::int64_t>(number - first, 0, static_cast<std::int64_t>(size_)));
    };
    for (std::size_t i = 0; i < settingsBlocks_.size(); ++i) {
        const SettingsBlock& block = settingsBlocks_[i];
        const std::size_t begin = indexOf(block.firstTick);
        const std::size_t end =
            i + 1 < settingsBlocks_.size() ? indexOf(settingsBlocks_[i + 1].firstTick) : size_;
        if (!segments.empty() && segments.back().body == block.settings.body &&
            segments.back().bodyName == block.settings.bodyName) {
            segments.back().last = end;
            continue;
        }
        if (!segments.empty() && segments.back().first == segments.back().last) {
            segments.pop_back(); // a body that no kept tick ran on
        }
        segments.push_back({begin, end, block.settings.body, block.settings.bodyName});
    }
    return segments;
}

std::vector<std::size_t> Recording::bounceMarks() const {
    std::vector<std::size_t> marks;
    marks.reserve(rebounds_.size());
    const std::int64_t first = firstTick();
    for (const std::int64_t number : rebounds_) {
        marks.push_back(static_cast<std::size_t>(number - first));
    }
    return marks;
}

} // namespace lesson
