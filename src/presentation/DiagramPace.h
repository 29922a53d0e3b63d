// How the diagram follows a running lesson: the same on the desktop and in the browser.
#pragma once

namespace presentation::DiagramPace {

// The time span followed, s.
inline constexpr double FollowSeconds = 20.0;
// While following, the charts move on once this much time has been recorded (or a pixel column
// has filled, if that takes longer), s: about 12 redraws a second, as smooth to the eye as 25
// at half the cost to the ticking simulation.
inline constexpr double FollowStepSeconds = 0.08;
// The time between two looks at the recording while the run goes on, ms: 25 a second at most,
// smooth enough to follow the ball, and the ticking simulation keeps most of the processor.
inline constexpr int LookIntervalMs = 40;
// "Visa allt" over a recording shorter than this shows this much, s.
inline constexpr double LeastWholeSeconds = 1.0;

} // namespace presentation::DiagramPace
