// The simulation as the window starts it (Tellus, k = 81 %, 10 kg, 20 px/m, the window's
// timer interval), shared by the benchmarks of the step and of its recording.
#pragma once

#include "ProgramModel.h"

inline TSimState LessonStart() {
    return model::StartState();
}
