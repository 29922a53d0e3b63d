// The running program without its windows: the simulation state, the scene it runs in, the
// chosen body, bounce factor, mass and scale with their bounds and refusals, pause and resume,
// the drag of the ball, the drop from a typed height, the fall-off, the recording and the
// bounce log. Plain C++, no Qt: the desktop window, the table tool and any other front end
// drive this one model, so they cannot drift apart.
//
// Commands go in (tick, togglePause, grabBall, chooseBody, setMass, ...), state comes out
// (ballLeft, readoutTexts, running, ...), and a listener hears what changed. A command that
// refuses its input answers with the Swedish message to show and the text a field goes back to.
#pragma once

#include "Layout.h"
#include "Recording.h"
#include "Simulation.h"
#include "Tempo.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace model {

// How the program starts: Tellus, 81 % of the kinetic energy kept at a bounce, 10 kg,
// 20 pixels per metre, the ball at rest at the top of the scene.
struct StartSettings {
    int body = 2;               // index in the body list (Tellus)
    int bouncePercent = 81;     // %, share of kinetic energy kept at a bounce
    std::int32_t massKg = 10;   // kg
    std::int32_t scalePpm = 20; // px/m
};
inline constexpr StartSettings Start{};

// The bounds of the settings, as the fields and the scale question take them.
inline constexpr int MaxBouncePercent = 100;          // %
inline constexpr std::int32_t MaxMassKg = 1000000000; // kg
// px/m. Below 1 the conversions divide by zero or turn the scene upside down; at 100000 px/m
// the 31 px ball is a third of a millimetre across and a fall across the screen lasts
// milliseconds, and beyond it the ball's pixel positions soon leave any screen.
inline constexpr std::int32_t MinScalePpm = 1;
inline constexpr std::int32_t MaxScalePpm = 100000;

// What a front end measures of its scene, in client pixels. The ball's position is the
// model's own.
struct SceneMetrics {
    std::int32_t clientHeight = Layout::ClientHeight; // height of the client area
    std::int32_t outerHeight = Layout::OuterHeight;   // the whole window, frame included
    std::int32_t groundLeft = Layout::GroundLeft;     // left edge of the ground strip
    std::int32_t groundWidth = Layout::GroundWidth;   // width of the ground strip
    std::int32_t ballHeight = Layout::BallSize;       // height of the ball's picture
};

// The answer to a setting typed into a field or a question.
struct SettingAnswer {
    bool refused = false;  // the value was not taken as it stood
    std::string message;   // what to tell the user (empty when accepted)
    std::string fieldText; // what the field shows afterwards (empty: leave it as it is)
};

// The answer to "Släpp bollen från höjd…".
struct DropAnswer {
    bool dropped = false; // the ball now rests at the height typed
    std::string message;  // a refusal to show (empty when dropped)
};

// What a front end hears. Each call comes after the model has changed; read the state then.
class ModelListener {
public:
    // The ball's picture moved.
    virtual void ballMoved() {}
    // Readouts (time, velocity, kinetic energy, height) have new values; `which` has the bit
    // 1 << i set for the i-th of them in the panel's order.
    virtual void readoutsChanged(unsigned which) { static_cast<void>(which); }
    // The simulation paused or resumed.
    virtual void runningChanged() {}
    // Body, bounce factor, mass or scale changed (the acceleration readout with the body).
    virtual void settingsChanged() {}
    // The tempo changed: the front end's timer follows ticksPerSecond().
    virtual void tempoChanged() {}
    // A recorded tick is shown, another one, or the present again (replaying(),
    // replayIndex()); ballMoved, readoutsChanged and settingsChanged come before it.
    virtual void replayChanged() {}

protected:
    ~ModelListener() = default;
};

class ProgramModel final {
public:
    // The simulation state lives where the front end keeps it: the window and the table tool
    // each keep one of their own. record = false leaves the recording out, for a front end that
    // prints its own rows. Nothing is set until applyStartSettings().
    explicit ProgramModel(TSimState& state, bool record = true);
    ProgramModel(const ProgramModel&) = delete;
    ProgramModel& operator=(const ProgramModel&) = delete;

    void setListener(ModelListener* listener) { listener_ = listener; }

    // --- Set-up ---------------------------------------------------------------------------
    // The scene as the front end lays it out now; again after every resize.
    void setScene(const SceneMetrics& metrics);
    const SceneMetrics& scene() const { return metrics_; }
    // The decimal separator of the readout texts (UTF-8, usually one character).
    void setDecimalSeparator(std::string_view separator);
    const std::string& decimalSeparator() const { return separator_; }
    // The start: scale, body, bounce factor and mass of StartSettings, the ball at rest at the
    // top of the scene, time zero, paused until start(). It comes in two steps because the
    // window shows the body's picture in between, and a picture it cannot read ends its
    // start-up there (with a message): the scale and the body are then set, nothing else.
    void applyStartScaleAndBody();
    void applyStartMotion();
    // Both steps.
    void applyStartSettings() {
        applyStartScaleAndBody();
        applyStartMotion();
    }
    // Start-up is over (the front end has its final size): the recording begins and time runs.
    void start();
    bool started() const { return started_; }

    // --- Time -----------------------------------------------------------------------------
    // One tick of the timer: a step while running, then the recording; a ball that fell out
    // pauses the simulation after its tick is recorded. False while paused (nothing done).
    bool tick();
    bool running() const { return running_; }
    // The user's pause and resume ("Paus" / "Fortsätt").
    void togglePause();
    // "Steg framåt": while paused, exactly the tick the timer would run (the step, the ball,
    // the readouts and the recording), and time stays paused. Running, the timer's ticks
    // come anyway and a step does nothing; so it does while the ball is held, while a
    // question is open and before start-up is over. True when a tick ran.
    bool step();
    // How fast the ticks come: the same 10 ms step at 100, 25 or 10 ticks per second of wall
    // time. Not recorded; the running state and the readings stay as they are.
    void setTempo(Tempo tempo);
    Tempo tempo() const { return tempo_; }
    std::int32_t ticksPerSecond() const { return Info(tempo_).ticksPerSecond; }
    // The wall time between two ticks, ms (the desktop timer's interval).
    std::int32_t tickIntervalMs() const { return TickIntervalMs(tempo_); }
    // A question that holds time while it is open: ends a drag as a release would, stops a
    // running simulation without recording a pause, and lets it go on at endQuestion().
    void beginQuestion();
    void endQuestion();
    // A question holds time now.
    bool questionOpen() const { return questionDepth_ > 0; }

    // --- The ball -------------------------------------------------------------------------
    std::int32_t ballLeft() const { return replaying() ? replayTick_.left : ballLeft_; }
    std::int32_t ballTop() const { return replaying() ? replayTick_.top : ballTop_; }
    // The drag, in the ball picture's own coordinates of the pointer. A press pauses the
    // simulation and notes whether it ran; the release lets the ball go at rest and toggles
    // time back on if it ran at the last press. (A second press during a drag finds time
    // stopped, so the ball stays paused after that drag.)
    void grabBall(std::int32_t x, std::int32_t y);
    void dragBall(std::int32_t x, std::int32_t y);
    void releaseBall();
    // Ends a drag as a release would, when something else takes the pointer from the ball (a
    // question, another window); nothing when no drag is going on.
    void endDrag();
    bool dragging() const { return dragging_; }
    // Whether time ran at the last press on the ball, and where in the ball that press was.
    bool resumesAfterDrag() const { return resumeAfterDrag_; }
    std::int32_t grabX() const { return grabX_; }
    std::int32_t grabY() const { return grabY_; }
    // The lowest top a drag may take the ball to.
    std::int64_t lowestDragTop() const;
    // The ball's top when it lies on the ground line.
    std::int64_t restingTop() const;
    // Where the ball hangs across the scene before it is first let go; a set-up of the table
    // tool, which starts runs at other places than the window's.
    void setBallLeft(std::int32_t left);
    // Puts the ball at rest with its top-left corner at (left, top), as a drag does.
    void placeBall(std::int64_t left, std::int64_t top);
    // "Släpp bollen från höjd…": a height above the ground as typed, in metres, with the
    // decimal separator or a point. An empty answer (OK on an empty box) is refused with what
    // is expected; a cancelled question never reaches the model.
    DropAnswer dropFromHeight(std::string_view typed);
    // The highest height a drop takes, m.
    Extended highestDrop() const;

    // --- Settings -------------------------------------------------------------------------
    int body() const { return body_; }
    // An index outside the list is no choice and changes nothing.
    void chooseBody(int index);
    // Percent as the field reports it.
    SettingAnswer setBouncePercent(std::int64_t percent);
    SettingAnswer setMass(std::int64_t kg);
    // A scale typed into the scale question; only a real change is a change.
    SettingAnswer setScale(std::int64_t ppm);
    int bouncePercent() const { return bouncePercent_; }
    std::int32_t massKg() const { return massKg_; }
    std::int32_t scalePpm() const { return state_.ppm; }

    // --- Readings -------------------------------------------------------------------------
    const TSimState& state() const { return state_; }
    // The values behind the time, velocity, energy and height readouts.
    const ReadoutValues& readouts() const { return replaying() ? replayReadouts_ : readouts_; }
    // The four readout texts in the panel's order, with the decimal separator.
    std::array<std::string, 4> readoutTexts() const;
    // The text of the i-th readout in the panel's order.
    std::string readoutText(std::size_t i) const;
    // The acceleration readout's text.
    std::string accelerationText() const;
    // What the last step showed.
    const StepReadings& lastStep() const { return lastStep_; }
    // The scene as the step sees it now.
    SceneGeometry sceneGeometry() const;

    lesson::Recording& recording() { return recording_; }
    const lesson::Recording& recording() const { return recording_; }

    // --- Replay (Replay.cpp) ----------------------------------------------------------------
    // While paused, a recorded tick can be shown instead of the present: the ball, the five
    // readouts and whatever reads them (ballLeft, ballTop, readoutTexts, accelerationText)
    // show the values recorded at that tick, exactly; the state the simulation goes on from
    // stays as it is. The present comes back with showPresent(), the pause button, a setting,
    // a drop, or when the recording changes (a clear). The ball cannot be dragged meanwhile.
    bool replaying() const;
    // Index in the recording of the tick shown (only while replaying()).
    std::size_t replayIndex() const { return replayIndex_; }
    // "Steg bakåt": the recorded tick before the one shown; from the present, the tick before
    // the present (the last tick when the ball was moved or let go since). False when there is
    // none, while running, while the ball is held, during a question or before start-up.
    bool stepBack();
    // The time line: the recorded tick at index (the last one is the present once nothing
    // happened after it). False when it cannot be shown now (as for stepBack).
    bool showRecordedTick(std::size_t index);
    // Back to the present.
    void showPresent();
    // "Fortsätt härifrån": the simulation goes on from the tick shown, from its exact state
    // and settings; what was recorded after it is dropped (ticksAfterShown() ticks). Time
    // stays paused, the tick shown is the present. False when no recorded tick is shown.
    bool continueFromShown();
    // Recorded ticks after the one shown, dropped by continueFromShown().
    std::size_t ticksAfterShown() const;
    // The state the simulation had right after the recorded tick at index: the recorded
    // values, the settings that tick ran with and the step's dt.
    TSimState stateAfterTick(std::size_t index) const;

private:
    bool canReplay() const;
    bool presentIsLastTick() const;
    bool replayStepForward();
    void announceShown();

    void setRunning(bool running);
    void runTick();
    void moveBallTo(std::int64_t left, std::int64_t top);
    void settingsChangedNow();
    bool recordingOn() const { return record_ && started_; }

    ModelListener* listener_ = nullptr;
    bool record_;
    bool started_ = false;
    bool running_ = false;
    Tempo tempo_ = Tempo::Normal;
    TSimState& state_;
    SceneMetrics metrics_;
    std::string separator_ = ".";
    std::int32_t ballLeft_ = Layout::BallLeft;
    std::int32_t ballTop_ = Layout::BallTop;
    int body_ = Start.body;
    int bouncePercent_ = Start.bouncePercent;
    std::int32_t massKg_ = Start.massKg;
    ReadoutValues readouts_;
    std::array<bool, 4> shown_{}; // a readout still shows its first "0" until it gets a value
    bool accelerationShown_ = false;
    StepReadings lastStep_;
    bool dragging_ = false;
    bool resumeAfterDrag_ = false;
    std::int32_t grabX_ = 0;
    std::int32_t grabY_ = 0;
    int questionDepth_ = 0;
    bool resumeAfterQuestion_ = false;
    lesson::Recording recording_;
    // The replayed tick, as long as the recording's revision stays replayRevision_.
    bool replayOn_ = false;
    std::size_t replayIndex_ = 0;
    std::uint64_t replayRevision_ = 0;
    lesson::TickRecord replayTick_;
    ReadoutValues replayReadouts_;
};

// The simulation state of a program just started, before its first tick.
TSimState StartState();

// A height as typed: blanks around it are ignored, then an optional '-', digits, and optionally
// the decimal separator (or a point) followed by digits; a leading or trailing separator is
// allowed, as in ",5" or "3,". Anything else is no height.
std::optional<Extended> ParseHeight(std::string_view typed, std::string_view decimalSeparator);

} // namespace model
