// The simulation as the window starts it (Tellus, k = 81 %, 10 kg, 20 px/m, the window's
// timer interval), shared by the benchmarks of the step and of its recording.
#pragma once

#include "Layout.h"
#include "Simulation.h"

inline TSimState LessonStart() {
    TSimState state;
    state.a = BodyGravity[2];
    state.m = 10;
    state.k = 81.0_ext * 0.01_ext;
    state.dt = DtFromInterval(Layout::TimerIntervalMs);
    state.ppm = 20;
    return state;
}
