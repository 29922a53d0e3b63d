#include "ProgramModel.h"

#include "Extended.h"
#include "Texts.h"
#if TYNGDLEK_X87_EXTENDED
#include "X87Precision.h"
#endif

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace model {

namespace {

constexpr unsigned AllReadouts = 0xf;

// Window coordinates far outside any screen are of no use and would overflow a toolkit's
// rectangle arithmetic; a ball sent further away is parked at this distance.
constexpr std::int64_t FarAway = 10'000'000;

std::int32_t parked(std::int64_t px) {
    return static_cast<std::int32_t>(std::clamp(px, -FarAway, FarAway));
}

std::string decimal(std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

// The highest height the refusal offers, written with one decimal and rounded down, so that
// typing the number shown is always accepted.
std::string tenthsDown(Extended metres, std::string_view separator) {
    const auto tenths = static_cast<std::int64_t>(ext::floor(metres * 10.0_ext));
    if (tenths <= 0) {
        return "0";
    }
    std::string text = decimal(tenths / 10);
    text += separator;
    text += decimal(tenths % 10);
    return text;
}

// "Orimligt värde." before what the value must be.
std::string unreasonable(std::string_view mustBe) {
    return texts::Fill(texts::Text::UnreasonableValue, {mustBe});
}

// A refusal with its message and the text the field goes back to. Built in one go: GCC 12
// warns falsely about assigning short literals to the members one by one.
SettingAnswer refusal(std::string message, std::string fieldText = {}) {
    return SettingAnswer{true, std::move(message), std::move(fieldText)};
}

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<Extended> ParseHeight(std::string_view typed, std::string_view decimalSeparator) {
    std::string_view s = trimmed(typed);
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) {
        s.remove_prefix(1);
    }
    // A height has no thousands separator, so a point is read as a decimal point whatever the
    // regional settings say; so is their own separator.
    std::string_view whole = s;
    std::string_view fraction;
    std::size_t at = std::string_view::npos;
    std::size_t width = 0;
    if (!decimalSeparator.empty()) {
        at = s.find(decimalSeparator);
        width = decimalSeparator.size();
    }
    if (at == std::string_view::npos) {
        at = s.find('.');
        width = 1;
    }
    if (at != std::string_view::npos) {
        whole = s.substr(0, at);
        fraction = s.substr(at + width);
    }
    if ((whole.empty() && fraction.empty()) || !allDigits(whole) || !allDigits(fraction)) {
        return std::nullopt;
    }
    // Digits only from here; the height only picks a pixel row, so a double's reading is
    // exact enough.
    std::string number = "0";
    number += whole;
    number += '.';
    number += fraction;
    number += '0';
    double value = 0;
#if defined(__cpp_lib_to_chars)
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
#else
    // A standard library without from_chars for doubles (Emscripten's libc++ 14); its C
    // library's numeric locale is always "C", and its strtod rounds correctly.
    value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
#endif
    return negative ? -static_cast<Extended>(value) : static_cast<Extended>(value);
}

TSimState StartState() {
    TSimState state;
    ProgramModel program(state, /*record=*/false);
    program.applyStartSettings();
    return state;
}

ProgramModel::ProgramModel(TSimState& state, bool record) : record_(record), state_(state) {}

void ProgramModel::setScene(const SceneMetrics& metrics) {
    metrics_ = metrics;
}

void ProgramModel::setDecimalSeparator(std::string_view separator) {
    const std::string wanted = separator.empty() ? std::string(".") : std::string(separator);
    if (wanted == separator_) {
        return;
    }
    separator_ = wanted;
    if (listener_) {
        listener_->readoutsChanged(AllReadouts);
        listener_->settingsChanged();
    }
}

void ProgramModel::applyStartScaleAndBody() {
    state_.ppm = Start.scalePpm;
    body_ = Start.body;
    state_.a = BodyGravity[static_cast<std::size_t>(body_)];
    accelerationShown_ = true;
    if (listener_) {
        listener_->settingsChanged();
    }
}

void ProgramModel::applyStartMotion() {
    bouncePercent_ = Start.bouncePercent;
    state_.k = static_cast<Extended>(bouncePercent_) * 0.01_ext;
    state_.y = 0;
    state_.t = 0;
    state_.v = 0;
    state_.dt = DtFromInterval(Layout::TimerIntervalMs);
    massKg_ = Start.massKg;
    state_.m = static_cast<Extended>(massKg_);
    dragging_ = false;
    resumeAfterDrag_ = false;
    if (listener_) {
        listener_->settingsChanged();
    }
}

void ProgramModel::start() {
    if (record_) {
        recording_.start(state_, sceneGeometry(), body_,
                         std::string(Bodies[static_cast<std::size_t>(body_)].Name));
    }
    started_ = true;
    setRunning(true);
}

SceneGeometry ProgramModel::sceneGeometry() const {
    SceneGeometry scene;
    scene.ClientHeight = metrics_.clientHeight;
    scene.OuterHeight = metrics_.outerHeight;
    scene.BallTop = ballTop_;
    scene.BallLeft = ballLeft_;
    scene.BallHeight = metrics_.ballHeight;
    scene.GroundLeft = metrics_.groundLeft;
    scene.GroundWidth = metrics_.groundWidth;
    return scene;
}

// --- Time ---------------------------------------------------------------------------------

void ProgramModel::setRunning(bool running) {
    if (running == running_) {
        return;
    }
    running_ = running;
    if (listener_) {
        listener_->runningChanged();
    }
}

bool ProgramModel::tick() {
    if (!running_) {
        return false;
    }
    runTick();
    return true;
}

bool ProgramModel::step() {
    if (running_ || !started_ || dragging_ || questionDepth_ > 0) {
        return false;
    }
    if (replaying() && replayStepForward()) {
        return true;
    }
    if (recordingOn()) {
        recording_.stepping(state_, sceneGeometry());
    }
    runTick();
    return true;
}

void ProgramModel::setTempo(Tempo tempo) {
    if (tempo == tempo_ || static_cast<std::size_t>(tempo) >= Tempos.size()) {
        return;
    }
    tempo_ = tempo;
    if (listener_) {
        listener_->tempoChanged();
    }
}

void ProgramModel::runTick() {
#if TYNGDLEK_X87_EXTENDED
    // A library loaded since the last tick (a printer or graphics driver) may have set the
    // x87 unit to 53 bits.
    EnsureX87ExtendedPrecision();
#endif
    const SceneGeometry scene = sceneGeometry();
    lastStep_ = SimStep(state_, scene);
    ballTop_ = parked(lastStep_.top);
    readouts_ = {lastStep_.t, lastStep_.v, lastStep_.E, lastStep_.h};
    shown_.fill(true);
    if (recordingOn()) {
        recording_.recordTick(state_, scene, lastStep_);
    }
    if (listener_) {
        listener_->ballMoved();
        listener_->readoutsChanged(AllReadouts);
    }
    // A ball that fell out of the window waits, put back near the top, until the user lets
    // time go on. Its tick says so; no pause of the user's is recorded.
    if (lastStep_.fellOff) {
        setRunning(false);
    }
}

void ProgramModel::togglePause() {
    showPresent();
    setRunning(!running_);
    // A drag pauses and resumes by itself; its own events say so.
    if (!recordingOn() || dragging_) {
        return;
    }
    if (running_) {
        recording_.resumed(state_, sceneGeometry());
    } else {
        recording_.paused(state_, sceneGeometry());
    }
}

void ProgramModel::beginQuestion() {
    // The pointer cannot reach the ball while a question is open, so a drag ends here as a
    // release would; otherwise it went on after the question with no button held.
    endDrag();
    if (questionDepth_++ == 0) {
        resumeAfterQuestion_ = running_;
        setRunning(false);
    }
}

void ProgramModel::endQuestion() {
    if (questionDepth_ == 0 || --questionDepth_ > 0) {
        return;
    }
    if (resumeAfterQuestion_) {
        resumeAfterQuestion_ = false;
        setRunning(true);
    }
}

// --- The ball -----------------------------------------------------------------------------

std::int64_t ProgramModel::lowestDragTop() const {
    return std::int64_t{metrics_.outerHeight} - metrics_.ballHeight - GroundMargin;
}

std::int64_t ProgramModel::restingTop() const {
    return std::int64_t{metrics_.clientHeight} - metrics_.ballHeight - GroundMargin;
}

void ProgramModel::setBallLeft(std::int32_t left) {
    ballLeft_ = parked(left);
    if (listener_) {
        listener_->ballMoved();
    }
}

void ProgramModel::moveBallTo(std::int64_t left, std::int64_t top) {
    ballLeft_ = parked(left);
    ballTop_ = parked(top);
}

void ProgramModel::placeBall(std::int64_t left, std::int64_t top) {
    moveBallTo(left, top);
    state_.v = 0;
    state_.y = PTM(state_, static_cast<Extended>(ballTop_));
    readouts_.Velocity = state_.v;
    readouts_.Energy = KineticEnergy(state_);
    readouts_.Height = HeightAboveGround(state_, metrics_.clientHeight, metrics_.ballHeight);
    shown_[1] = shown_[2] = shown_[3] = true;
    if (listener_) {
        listener_->ballMoved();
        listener_->readoutsChanged(AllReadouts & ~1u); // the time goes on as it was
    }
}

void ProgramModel::grabBall(std::int32_t x, std::int32_t y) {
    if (replaying()) {
        return; // the ball shown is a recorded one
    }
    if (recordingOn()) {
        recording_.dragStarted(state_, sceneGeometry());
    }
    resumeAfterDrag_ = running_;
    // A listener that hears time stop already finds the drag begun: the drag's hold is no
    // pause of the user's.
    dragging_ = true;
    setRunning(false);
    grabX_ = x;
    grabY_ = y;
}

void ProgramModel::dragBall(std::int32_t x, std::int32_t y) {
    if (!dragging_) {
        return;
    }
    const std::int64_t left = std::int64_t{ballLeft_} + x - grabX_;
    const std::int64_t top = std::min(std::int64_t{ballTop_} + y - grabY_, lowestDragTop());
    placeBall(left, top);
}

void ProgramModel::releaseBall() {
    if (replaying() && !dragging_) {
        return;
    }
    const bool wasDragging = dragging_;
    dragging_ = false;
    if (resumeAfterDrag_) {
        setRunning(!running_);
        // Within a drag the drag's own events say it all; a release that comes without one
        // toggles time like the pause button.
        if (!wasDragging && recordingOn()) {
            if (running_) {
                recording_.resumed(state_, sceneGeometry());
            } else {
                recording_.paused(state_, sceneGeometry());
            }
        }
    }
    if (wasDragging && recordingOn()) {
        recording_.dragReleased(state_, sceneGeometry());
    }
}

void ProgramModel::endDrag() {
    if (dragging_) {
        releaseBall();
        // The button of this press is let go later, behind the question or in the other
        // window: that release belongs to the drag that ended here and toggles nothing.
        resumeAfterDrag_ = false;
    }
}

Extended ProgramModel::highestDrop() const {
    return PTM(state_, static_cast<Extended>(restingTop()));
}

DropAnswer ProgramModel::dropFromHeight(std::string_view typed) {
    showPresent();
    DropAnswer answer;
    if (trimmed(typed).empty()) {
        answer.message =
            texts::Fill(texts::Text::NoHeightGiven, {tenthsDown(highestDrop(), separator_)});
        return answer;
    }
    const std::int64_t groundTop = restingTop();
    const std::optional<Extended> height = ParseHeight(typed, separator_);
    std::int64_t top = -1;
    if (height && *height >= 0) {
        top = Round(static_cast<Extended>(groundTop) - MTP(state_, *height));
    }
    if (top < 0 || top > groundTop) {
        answer.message = unreasonable(
            texts::Fill(texts::Text::HeightOutOfRange, {tenthsDown(highestDrop(), separator_)}));
        return answer;
    }
    placeBall(ballLeft_, top);
    // For the recording this is a letting go at rest at the height typed: one event.
    if (recordingOn()) {
        recording_.dragReleased(state_, sceneGeometry());
    }
    answer.dropped = true;
    return answer;
}

// --- Settings -----------------------------------------------------------------------------

void ProgramModel::settingsChangedNow() {
    if (listener_) {
        listener_->settingsChanged();
    }
}

void ProgramModel::chooseBody(int index) {
    showPresent();
    if (index < 0 || index >= static_cast<int>(BodyGravity.size()) || index == body_) {
        return;
    }
    body_ = index;
    state_.a = BodyGravity[static_cast<std::size_t>(index)];
    accelerationShown_ = true;
    if (recordingOn()) {
        recording_.bodyChanged(state_, sceneGeometry(), index,
                               std::string(Bodies[static_cast<std::size_t>(index)].Name));
    }
    settingsChangedNow();
}

SettingAnswer ProgramModel::setBouncePercent(std::int64_t percent) {
    showPresent();
    SettingAnswer answer;
    if (!(percent >= 0)) {
        answer =
            refusal(unreasonable(texts::Swedish(texts::Text::BounceFactorBelowZero)), decimal(0));
        percent = 0;
    }
    percent = std::min<std::int64_t>(percent, MaxBouncePercent);
    if (percent == bouncePercent_) {
        return answer;
    }
    bouncePercent_ = static_cast<int>(percent);
    state_.k = static_cast<Extended>(bouncePercent_) * 0.01_ext;
    if (recordingOn()) {
        recording_.bounceFactorChanged(state_, sceneGeometry());
    }
    settingsChangedNow();
    return answer;
}

SettingAnswer ProgramModel::setMass(std::int64_t kg) {
    showPresent();
    SettingAnswer answer;
    if (!(kg > 0)) {
        answer = refusal(unreasonable(texts::Swedish(texts::Text::MassNotAboveZero)),
                         decimal(Start.massKg));
        kg = Start.massKg;
    }
    kg = std::min<std::int64_t>(kg, MaxMassKg);
    if (kg == massKg_) {
        return answer;
    }
    massKg_ = static_cast<std::int32_t>(kg);
    state_.m = static_cast<Extended>(massKg_);
    if (recordingOn()) {
        recording_.massChanged(state_, sceneGeometry());
    }
    settingsChangedNow();
    return answer;
}

SettingAnswer ProgramModel::setScale(std::int64_t ppm) {
    showPresent();
    SettingAnswer answer;
    if (ppm < MinScalePpm || ppm > MaxScalePpm) {
        return refusal(unreasonable(texts::Fill(texts::Text::ScaleOutOfRange,
                                                {decimal(MinScalePpm), decimal(MaxScalePpm)})));
    }
    // Cancel hands back the scale as it was: only a real change is a change.
    if (ppm == state_.ppm) {
        return answer;
    }
    state_.ppm = static_cast<std::int32_t>(ppm);
    if (recordingOn()) {
        recording_.scaleChanged(state_, sceneGeometry());
    }
    settingsChangedNow();
    return answer;
}

// --- Readings -----------------------------------------------------------------------------

std::string ProgramModel::readoutText(std::size_t i) const {
    if (replaying()) {
        const Extended shown[4] = {replayReadouts_.Time, replayReadouts_.Velocity,
                                   replayReadouts_.Energy, replayReadouts_.Height};
        return FormatReadout(shown[i], separator_);
    }
    const Extended values[4] = {readouts_.Time, readouts_.Velocity, readouts_.Energy,
                                readouts_.Height};
    return shown_[i] ? FormatReadout(values[i], separator_) : std::string("0");
}

std::array<std::string, 4> ProgramModel::readoutTexts() const {
    return {readoutText(0), readoutText(1), readoutText(2), readoutText(3)};
}

std::string ProgramModel::accelerationText() const {
    if (replaying()) {
        return FormatReadout(recording_.settingsAt(replayIndex_).a, separator_);
    }
    return accelerationShown_ ? FormatReadout(state_.a, separator_) : std::string("0");
}

} // namespace model
