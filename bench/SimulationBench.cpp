// Cost of one tick of the simulation and of one readout text, in the 80-bit type the build
// chose (Extended.h).
#include "Layout.h"
#include "LessonStart.h"
#include "Simulation.h"

#include <benchmark/benchmark.h>

namespace {

// simulation_bench runs the step in the x87's type, simulation_soft_bench in the software one
// (bench/extended-cost.sh compares them).
constexpr const char* TypeLabel = TYNGDLEK_X87_EXTENDED ? "x87 long double" : "SoftExtended";

// One SimStep with its four readout texts, on the window's layout. The ball falls, lands and
// bounces, as in a lesson.
void BM_SimStep(benchmark::State& bench) {
    bench.SetLabel(TypeLabel);
    TSimState state = LessonStart();
    SceneGeometry scene = Layout::DesignedScene();
    for (auto _ : bench) {
        const StepReadings readings = SimStep(state, scene);
        for (const Extended value : {readings.t, readings.v, readings.E, readings.h}) {
            std::string text = FormatReadout(value, ",");
            benchmark::DoNotOptimize(text.data());
        }
        scene.BallTop = readings.top;
    }
    benchmark::DoNotOptimize(state.y);
}
BENCHMARK(BM_SimStep);

// The same ticks without the texts, as tyngdlek-sim runs the ticks it does not print: the
// difference to BM_SimStep is what formatting every tick would cost the tool.
void BM_SimStepValuesOnly(benchmark::State& bench) {
    bench.SetLabel(TypeLabel);
    TSimState state = LessonStart();
    SceneGeometry scene = Layout::DesignedScene();
    for (auto _ : bench) {
        const StepReadings readings = SimStep(state, scene);
        benchmark::DoNotOptimize(readings);
        scene.BallTop = readings.top;
    }
    benchmark::DoNotOptimize(state.y);
}
BENCHMARK(BM_SimStepValuesOnly);

// One "#.0" readout text of a typical value.
void BM_FormatReadout(benchmark::State& bench) {
    Extended x = 2137.2941_ext;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(x);
        std::string text = FormatReadout(x, ",");
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FormatReadout);

} // namespace
