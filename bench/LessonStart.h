// The simulation as the window starts it (Tellus, k = 81 %, 10 kg, 20 px/m, the window's
// timer interval), shared by the benchmarks of the step and of its recording.
#pragma once

#include "Layout.h"
#include "Simulation.h"

inline TSimState LessonStart() {
    TSimState state;
    state.a = BodyGravity[2];
    state.m = 10;
    state.k = 81.0L * 0.01L;
    state.dt = DtFromInterval(Layout::TimerIntervalMs);
    state.ppm = 20;
    return state;
}
