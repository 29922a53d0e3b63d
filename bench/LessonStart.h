// The simulation as the window starts it (Tellus, k = 81 %, 10 kg, 20 px/m, the window's
// timer interval), shared by the benchmarks of the step and of its recording.
#pragma once

#include "ProgramModel.h"

// The state the program's model starts from.
inline TSimState LessonStart() {
    TSimState state;
    model::ProgramModel program(state, /*record=*/false);
    program.applyStartSettings();
    return state;
}
