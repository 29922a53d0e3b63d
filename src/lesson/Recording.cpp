// The recording of a lesson.
//
// An hour of ticks has to fit in 24 MB, and an 80-bit long double takes 16 bytes inside a
// struct on x86-64. A tick is therefore kept packed: its five extended values as their ten
// significant bytes each, next to the ball's top and left and a byte of flags, 60 bytes in
// all. The ticks live in a ring of fixed-size chunks that are allocated as the recording grows,
// so a short lesson takes little memory and a full ring never has to be moved.
#include "Recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace lesson {

namespace {

constexpr std::size_t ExtendedBytes = 10; // sign, exponent and 64-bit significand
constexpr std::size_t ChunkShift = 12;
constexpr std::size_t ChunkTicks = std::size_t{1} << ChunkShift;

enum Flag : std::uint8_t {
    Bounced = 1,
    Rebound = 2,
    FellOff = 4,
};

void pack(unsigned char (&bytes)[ExtendedBytes], Extended value) {
    std::memcpy(bytes, &value, ExtendedBytes);
}

Extended unpack(const unsigned char (&bytes)[ExtendedBytes]) {
    Extended value = 0;
    std::memcpy(&value, bytes, ExtendedBytes);
    return value;
}

bool sameModel(const Settings& settings, const TSimState& state) {
    return settings.a == state.a && settings.k == state.k && settings.m == state.m &&
           settings.ppm == state.ppm;
}

Extended heightAt(const TSimState& state, const SceneGeometry& scene) {
    return HeightAboveGround(state, scene.ClientHeight, scene.BallHeight);
}

// The height a ball at height h with velocity v would rise to (or has fallen from) under a:
// h + v²/(2a). For a ball at rest it is h itself.
Extended energyHeight(Extended h, Extended v, Extended a) {
    if (v == 0 || !(a > 0)) {
        return h;
    }
    return h + (v * v) / (a * 2.0L);
}

} // namespace

struct Recording::PackedTick {
    std::int32_t top;
    std::int32_t left;
    unsigned char t[ExtendedBytes];
    unsigned char y[ExtendedBytes];
    unsigned char v[ExtendedBytes];
    unsigned char E[ExtendedBytes];
    unsigned char h[ExtendedBytes];
    std::uint8_t flags;
};
static_assert(sizeof(std::int32_t) * 2 + ExtendedBytes * 5 + 1 == 59);

Recording::Recording(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {
    static_assert(sizeof(PackedTick) <= 60, "a recorded tick must stay packed");
    settingsBlocks_.push_back({nextTick_, current_});
}

Recording::~Recording() = default;

std::size_t Recording::physical(std::size_t index) const {
    std::size_t slot = head_ + index;
    if (slot >= capacity_) {
        slot -= capacity_;
    }
    return slot;
}

void Recording::dropOldest() {
    head_ = physical(1);
    --size_;
    ++dropped_;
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
    if (!settingsBlocks_.empty() && settingsBlocks_.back().firstTick == nextTick_) {
        settingsBlocks_.back().settings = current_; // no tick ran with the previous ones
    } else {
        settingsBlocks_.push_back({nextTick_, current_});
    }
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
    ++revision_;
}

void Recording::beginSeries(const TSimState& state, const SceneGeometry& scene) {
    series_.active = true;
    series_.firstTick = nextTick_;
    series_.h0 = energyHeight(heightAt(state, scene), state.v, state.a);
    series_.settings = current_;
    series_.rows.clear();
    seriesPending_ = false;
}

void Recording::endSeries() {
    series_.active = false;
    seriesPending_ = false;
}

void Recording::start(const TSimState& state, const SceneGeometry& scene, int body,
                      std::string bodyName) {
    setSettings(state, body, std::move(bodyName));
    addEvent(EventKind::Start, state, scene);
    held_ = false;
    fellOff_ = false;
    beginSeries(state, scene);
}

void Recording::recordTick(const TSimState& state, const SceneGeometry& scene,
                           const StepReadings& readings) {
    if (!sameModel(current_, state)) {
        setSettings(state, current_.body, current_.bodyName);
    }
    if (size_ == capacity_) {
        dropOldest();
    }
    const std::size_t slot = physical(size_);
    const std::size_t chunk = slot >> ChunkShift;
    if (chunk >= chunks_.size()) {
        chunks_.resize(chunk + 1);
    }
    if (!chunks_[chunk]) {
        chunks_[chunk] = std::make_unique<PackedTick[]>(ChunkTicks);
    }
    PackedTick& packed = chunks_[chunk][slot & (ChunkTicks - 1)];
    packed.top = readings.top;
    packed.left = scene.BallLeft;
    pack(packed.t, readings.t);
    pack(packed.y, state.y);
    pack(packed.v, readings.v);
    pack(packed.E, readings.E);
    pack(packed.h, readings.h);
    // A bounce that sends the ball upward; a ball lying on the floor touches it every tick
    // and keeps moving down into it.
    const bool rebound = readings.bounced && readings.v < 0;
    packed.flags =
        static_cast<std::uint8_t>((readings.bounced ? Bounced : 0) | (rebound ? Rebound : 0) |
                                  (readings.fellOff ? FellOff : 0));
    const std::int64_t number = nextTick_;
    ++size_;
    ++revision_;

    if (seriesPending_) {
        series_.active = true;
        series_.firstTick = number;
        series_.h0 = energyHeight(readings.h, readings.v, state.a);
        series_.settings = current_;
        series_.rows.clear();
        seriesPending_ = false;
    }
    if (rebound) {
        rebounds_.push_back(number);
    }
    if (series_.active) {
        std::vector<BounceRow>& rows = series_.rows;
        if (rebound) {
            BounceRow row;
            row.n = static_cast<int>(rows.size()) + 1;
            row.tick = number;
            row.t = readings.t;
            row.hTop = readings.h;
            row.hIdeal = series_.h0 * std::pow(series_.settings.k, static_cast<Extended>(row.n));
            rows.push_back(row);
        } else if (!rows.empty()) {
            BounceRow& last = rows.back();
            last.hTop = std::max(last.hTop, readings.h);
            if (readings.v > 0) {
                last.reachedTop = true;
            }
        }
        if (!rows.empty()) {
            BounceRow& last = rows.back();
            last.ratio = last.hIdeal != 0 ? last.hTop / last.hIdeal * 100.0L
                                          : std::numeric_limits<Extended>::quiet_NaN();
        }
    }
    ++nextTick_;
    if (readings.fellOff) {
        endSeries();
        fellOff_ = true;
    }
}

void Recording::dragStarted(const TSimState& state, const SceneGeometry& scene) {
    addEvent(EventKind::DragStart, state, scene);
    endSeries();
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

void Recording::clear() {
    chunks_.clear();
    head_ = 0;
    size_ = 0;
    dropped_ = 0;
    events_.clear();
    rebounds_.clear();
    settingsBlocks_.clear();
    settingsBlocks_.push_back({nextTick_, current_});
    series_.rows.clear();
    if (series_.active) {
        series_.active = false;
        seriesPending_ = true;
    }
    ++revision_;
}

TickRecord Recording::tick(std::size_t index) const {
    const std::size_t slot = physical(index);
    const PackedTick& packed = chunks_[slot >> ChunkShift][slot & (ChunkTicks - 1)];
    TickRecord record;
    record.tick = firstTick() + static_cast<std::int64_t>(index);
    record.t = unpack(packed.t);
    record.y = unpack(packed.y);
    record.v = unpack(packed.v);
    record.E = unpack(packed.E);
    record.h = unpack(packed.h);
    record.top = packed.top;
    record.left = packed.left;
    record.bounced = (packed.flags & Bounced) != 0;
    record.rebound = (packed.flags & Rebound) != 0;
    record.fellOff = (packed.flags & FellOff) != 0;
    return record;
}

const Settings& Recording::settingsAt(std::size_t index) const {
    const std::int64_t number = firstTick() + static_cast<std::int64_t>(index);
    // The last block that begins at or before the tick.
    const auto after = std::upper_bound(
        settingsBlocks_.begin(), settingsBlocks_.end(), number,
        [](std::int64_t n, const SettingsBlock& block) { return n < block.firstTick; });
    return after == settingsBlocks_.begin() ? settingsBlocks_.front().settings
                                            : std::prev(after)->settings;
}

PlotValues Recording::plotValues(std::size_t index) const {
    const TickRecord record = tick(index);
    const Settings& settings = settingsAt(index);
    const Extended potential = settings.m * settings.a * record.h;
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
