// A run of the simulation on the window's layout, recorded as the window records it: the
// step first, then the tick handed to the recording.
#pragma once

#include "Bodies.h"
#include "Layout.h"
#include "ProgramModel.h"
#include "Recording.h"
#include "Simulation.h"

#include <array>
#include <string>

namespace lessontest {

// The four readouts of the panel, in its order.
enum class Readout { Time, Velocity, Energy, Height };

// Collects what the step shows, like the window's labels and ball.
class PanelHost final {
public:
    // The tick's ball and readout texts, as the panel shows them.
    void show(const StepReadings& readings) {
        top_ = readings.top;
        texts_ = {FormatReadout(readings.t, separator_), FormatReadout(readings.v, separator_),
                  FormatReadout(readings.E, separator_), FormatReadout(readings.h, separator_)};
    }

    std::int32_t top() const { return top_; }
    bool running() const { return running_; }
    void setRunning(bool running) { running_ = running; }
    const std::string& text(Readout which) const { return texts_[static_cast<std::size_t>(which)]; }
    void setSeparator(std::string separator) { separator_ = std::move(separator); }

private:
    std::array<std::string, 4> texts_;
    std::string separator_ = ".";
    std::int32_t top_ = 0;
    bool running_ = true;
};

inline const std::string TellusName(Bodies[2].Name);
inline const std::string MoonName(Bodies[3].Name);

// The window after start-up (the program's start settings: Tellus, k = 81 %, 10 kg,
// 20 px/m), ball at the top, 606 px client height in a 640 px window.
struct LessonRun {
    TSimState state;
    SceneGeometry scene = Layout::DesignedScene();
    PanelHost host;
    lesson::Recording recording;
    StepReadings last;

    explicit LessonRun(std::size_t capacity = lesson::HourOfTicks, std::int32_t left = 240)
        : recording(capacity) {
        state.a = BodyGravity[model::Start.body];
        state.k = static_cast<Extended>(model::Start.bouncePercent) * 0.01_ext;
        state.m = model::Start.massKg;
        state.dt = DtFromInterval(Layout::TimerIntervalMs);
        state.ppm = model::Start.scalePpm;
        scene.BallLeft = left;
        recording.start(state, scene, model::Start.body, TellusName);
    }

    // One timer tick; a fall-off pauses.
    const StepReadings& step() {
        last = SimStep(state, scene);
        host.show(last);
        recording.recordTick(state, scene, last);
        scene.BallTop = host.top();
        if (last.fellOff) {
            host.setRunning(false);
        }
        return last;
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            step();
        }
    }

    // A drag that lets the ball go with its top at the given pixel row, as the window's
    // handlers do it (the timer is paused while the ball is held).
    void drag(std::int32_t top) {
        recording.dragStarted(state, scene);
        scene.BallTop = top;
        state.v = 0;
        state.y = PTM(state, static_cast<Extended>(top));
        recording.dragReleased(state, scene);
    }

    void chooseBody(int index, const std::string& name) {
        state.a = BodyGravity[static_cast<std::size_t>(index)];
        recording.bodyChanged(state, scene, index, name);
    }
};

} // namespace lessontest
