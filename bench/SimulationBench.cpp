// Cost of one tick of the simulation and of one readout text.
#include "Simulation.h"

#include <benchmark/benchmark.h>

namespace {

// A window that throws everything away, so that only the step and its texts are measured.
class NullHost final : public StepHost {
public:
    void SetBallTop(std::int32_t top) override { benchmark::DoNotOptimize(top); }
    void SetReadout(Readout, const std::string& text) override {
        benchmark::DoNotOptimize(text.data());
    }
    bool TimerEnabled() const override { return true; }
    void TogglePause() override {}
    std::string_view DecimalSeparator() const override { return ","; }
};

// One SimStep with its four readout texts, on the window's layout. The ball falls, lands and
// bounces, as in a lesson.
void BM_SimStep(benchmark::State& bench) {
    TSimState state;
    state.a = BodyGravity[2];
    state.m = 10;
    state.k = 81.0L * 0.01L;
    state.dt = DtFromInterval(10);
    state.ppm = 20;
    SceneGeometry scene{606, 640, 72, 240, 31, -176, 871};
    NullHost host;
    for (auto _ : bench) {
        SimStep(state, scene, host);
    }
    benchmark::DoNotOptimize(state.y);
}
BENCHMARK(BM_SimStep);

// One "#.0" readout text of a typical value.
void BM_FormatReadout(benchmark::State& bench) {
    Extended x = 2137.2941L;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(x);
        std::string text = FormatReadout(x, ",");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FormatReadout);

} // namespace
