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

// The operations the step is made of, one at a time, on values of the sizes it meets: what
// each costs in the type the build chose. The operands pass through DoNotOptimize so that
// nothing is worked out at compile time.
void BM_ExtendedSqrt(benchmark::State& bench) {
    bench.SetLabel(TypeLabel);
    Extended k = 0.81_ext;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(k);
        Extended root = ext::sqrt(k);
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BM_ExtendedSqrt);

void BM_ExtendedDivide(benchmark::State& bench) {
    bench.SetLabel(TypeLabel);
    Extended px = 617.0_ext;
    Extended ppm = 20.0_ext;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(px);
        benchmark::DoNotOptimize(ppm);
        Extended metres = px / ppm;
        benchmark::DoNotOptimize(metres);
    }
}
BENCHMARK(BM_ExtendedDivide);

void BM_ExtendedMultiplyAdd(benchmark::State& bench) { // a * dt + v, rounded twice
    bench.SetLabel(TypeLabel);
    Extended a = 9.78_ext;
    Extended dt = 0.01_ext;
    Extended v = 3.1_ext;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(dt);
        benchmark::DoNotOptimize(v);
        Extended next = a * dt + v;
        benchmark::DoNotOptimize(next);
    }
}
BENCHMARK(BM_ExtendedMultiplyAdd);

void BM_ExtendedRound(benchmark::State& bench) { // the ball's top in pixels
    bench.SetLabel(TypeLabel);
    Extended px = 617.4_ext;
    for (auto _ : bench) {
        benchmark::DoNotOptimize(px);
        std::int64_t top = Round(px);
        benchmark::DoNotOptimize(top);
    }
}
BENCHMARK(BM_ExtendedRound);

} // namespace
