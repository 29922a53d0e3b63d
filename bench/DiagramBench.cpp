// Cost of the diagram window's redraws: following the last 20 s, as it does up to 25 times a
// second while the run goes on, and "Visa allt" over a full hour of recording, which must
// draw in under 200 ms. Runs on Qt's offscreen platform; "paint" includes rendering the three
// charts into a picture, as the screen would get them.
#include "DiagramWindow.h"
#include "Recording.h"

#include <QAction>
#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

class NullHost final : public StepHost {
public:
    void SetBallTop(std::int32_t) override {}
    void SetReadout(Readout, const std::string&) override {}
    bool TimerEnabled() const override { return true; }
    void TogglePause() override {}
};

// An hour of a lesson: the ball dropped from the start position every 30 s, on Tellus for
// the first half hour and on the Moon for the second.
const lesson::Recording& hourOfLesson() {
    static lesson::Recording recording;
    static const bool filled = [] {
        TSimState state;
        state.a = BodyGravity[2];
        state.m = 10;
        state.k = 81.0L * 0.01L;
        state.dt = DtFromInterval(10);
        state.ppm = 20;
        SceneGeometry scene{606, 606, 72, 240, 31, -176, 871};
        NullHost host;
        recording.start(state, scene, 2, "Tellus");
        for (std::size_t i = 1; i <= lesson::HourOfTicks; ++i) {
            StepReadings readings;
            SimStep(state, scene, host, readings);
            scene.BallTop = readings.top;
            recording.recordTick(state, scene, readings);
            if (i == lesson::HourOfTicks / 2) {
                state.a = BodyGravity[3];
                recording.bodyChanged(state, scene, 3, "Tellus/Månen");
            }
            if (i % 3000 == 0) {
                recording.dragStarted(state, scene);
                state.y = PTM(state, 72);
                state.v = 0;
                scene.BallTop = 72;
                recording.dragReleased(state, scene);
            }
        }
        return true;
    }();
    (void)filled;
    return recording;
}

struct Window {
    QAction save{QStringLiteral("Spara mätvärden…")};
    QAction clear{QStringLiteral("Rensa mätvärden")};
    TDiagramWindow window{hourOfLesson(), &save, &clear};
    explicit Window(bool all) {
        window.setShowAll(all);
        window.show();
        QCoreApplication::processEvents();
    }
};

void BM_DiagramFollowRedraw(benchmark::State& bench) {
    Window w(false);
    for (auto _ : bench) {
        w.window.redraw();
    }
}
BENCHMARK(BM_DiagramFollowRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiagramFollowRedrawAndPaint(benchmark::State& bench) {
    Window w(false);
    for (auto _ : bench) {
        w.window.redraw();
        benchmark::DoNotOptimize(w.window.chartsImage().constBits());
    }
}
BENCHMARK(BM_DiagramFollowRedrawAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiagramShowAllHourRedraw(benchmark::State& bench) {
    Window w(true);
    for (auto _ : bench) {
        w.window.redraw();
    }
}
BENCHMARK(BM_DiagramShowAllHourRedraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiagramShowAllHourRedrawAndPaint(benchmark::State& bench) {
    Window w(true);
    for (auto _ : bench) {
        w.window.redraw();
        benchmark::DoNotOptimize(w.window.chartsImage().constBits());
    }
}
BENCHMARK(BM_DiagramShowAllHourRedrawAndPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    hourOfLesson(); // filled before any timing starts
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
