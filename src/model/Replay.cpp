// Replay: a recorded tick shown while paused, and "Fortsätt härifrån" from it. Part of the
// program's model (ProgramModel.h), kept apart from its running.
#include "Extended.h"
#include "ProgramModel.h"

namespace model {

namespace {

constexpr unsigned AllReadouts = 0xf;

} // namespace

bool ProgramModel::replaying() const {
    return replayOn_ && recording_.revision() == replayRevision_ &&
           replayIndex_ < recording_.size();
}

bool ProgramModel::canReplay() const {
    return record_ && started_ && !running_ && !dragging_ && questionDepth_ == 0;
}

// The ball stands where the last recorded tick left it, and nothing moved it since.
bool ProgramModel::presentIsLastTick() const {
    if (recording_.empty()) {
        return false;
    }
    const lesson::TickRecord last = recording_.tick(recording_.size() - 1);
    return state_.t == last.t && state_.y == last.y && state_.v == last.vAfterStep() &&
           ballLeft_ == last.left && ballTop_ == last.top;
}

void ProgramModel::announceShown() {
    if (listener_) {
        listener_->ballMoved();
        listener_->readoutsChanged(AllReadouts);
        listener_->settingsChanged();
        listener_->replayChanged();
    }
}

bool ProgramModel::showRecordedTick(std::size_t index) {
    if (!canReplay() || index >= recording_.size()) {
        return false;
    }
    replayOn_ = true;
    replayIndex_ = index;
    replayRevision_ = recording_.revision();
    replayTick_ = recording_.tick(index);
    replayReadouts_ = {replayTick_.t, replayTick_.v, replayTick_.E, replayTick_.h};
    announceShown();
    return true;
}

void ProgramModel::showPresent() {
    if (!replayOn_) {
        return;
    }
    replayOn_ = false;
    announceShown();
}

bool ProgramModel::stepBack() {
    if (!canReplay()) {
        return false;
    }
    if (replaying()) {
        return replayIndex_ > 0 && showRecordedTick(replayIndex_ - 1);
    }
    const std::size_t size = recording_.size();
    const std::size_t behind = presentIsLastTick() ? 2 : 1;
    return size >= behind && showRecordedTick(size - behind);
}

// "Steg framåt" while a recorded tick is shown: the next recorded one, and after the last
// one the present. False when the present is just that last tick, so the step goes on to run
// the next tick.
bool ProgramModel::replayStepForward() {
    if (replayIndex_ + 1 < recording_.size()) {
        return showRecordedTick(replayIndex_ + 1);
    }
    const bool same = presentIsLastTick();
    showPresent();
    return !same;
}

std::size_t ProgramModel::ticksAfterShown() const {
    return replaying() ? recording_.size() - 1 - replayIndex_ : 0;
}

TSimState ProgramModel::stateAfterTick(std::size_t index) const {
    const lesson::TickRecord record = recording_.tick(index);
    const lesson::Settings& settings = recording_.settingsAt(index);
    TSimState state;
    state.y = record.y;
    state.t = record.t;
    state.v = record.vAfterStep();
    state.a = settings.a;
    state.k = settings.k;
    state.m = settings.m;
    state.ppm = settings.ppm;
    state.dt = state_.dt; // the one step of every tick
    return state;
}

bool ProgramModel::continueFromShown() {
    if (!replaying() || !canReplay()) {
        return false;
    }
    const std::size_t index = replayIndex_;
    const lesson::TickRecord record = replayTick_;
    const lesson::Settings settings = recording_.settingsAt(index);
    state_ = stateAfterTick(index);
    body_ = settings.body;
    for (int percent = 0; percent <= MaxBouncePercent; ++percent) {
        if (static_cast<Extended>(percent) * 0.01_ext == settings.k) {
            bouncePercent_ = percent;
        }
    }
    massKg_ = static_cast<std::int32_t>(settings.m);
    accelerationShown_ = true;
    ballLeft_ = record.left;
    ballTop_ = record.top;
    readouts_ = {record.t, record.v, record.E, record.h};
    shown_.fill(true);
    lastStep_ = {};
    lastStep_.t = record.t;
    lastStep_.v = record.v;
    lastStep_.E = record.E;
    lastStep_.h = record.h;
    lastStep_.y = record.y;
    lastStep_.top = record.top;
    lastStep_.bounced = record.bounced;
    lastStep_.fellOff = record.fellOff;
    recording_.dropAfter(index);
    replayOn_ = false;
    announceShown();
    return true;
}

} // namespace model
