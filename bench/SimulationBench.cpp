// Cost of one tick of the simulation and of one readout text.
#include "Layout.h"
#include "LessonStart.h"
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
    std::string_view DecimalSeparator() const override { return ","; }
};

// The table tool's way: the step hands over the readout values and no text is made.
class ValuesHost final : public StepHost {
public:
    void SetBallTop(std::int32_t top) override { benchmark::DoNotOptimize(top); }
    void SetReadoutValues(const ReadoutValues& values) override {
        benchmark::DoNotOptimize(values);
    }
    void SetReadout(Readout, const std::string&) override {}
};

// One SimStep with its four readout texts, on the window's layout. The ball falls, lands and
// bounces, as in a lesson.
void BM_SimStep(benchmark::State& bench) {
    TSimState state = LessonStart();
    SceneGeometry scene = Layout::DesignedScene();
    NullHost host;
    for (auto _ : bench) {
        SimStep(state, scene, host);
    }
    benchmark::DoNotOptimize(state.y);
}
BENCHMARK(BM_SimStep);

// The same ticks with the readouts kept as values, as tyngdlek-sim runs the ticks it does not
// print: the difference to BM_SimStep is what formatting every tick cost the tool.
void BM_SimStepValuesOnly(benchmark::State& bench) {
    TSimState state = LessonStart();
    SceneGeometry scene = Layout::DesignedScene();
    ValuesHost host;
    for (auto _ : bench) {
        SimStep(state, scene, host);
    }
    benchmark::DoNotOptimize(state.y);
}
BENCHMARK(BM_SimStepValuesOnly);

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
