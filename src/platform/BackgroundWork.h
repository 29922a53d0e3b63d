// Long work (writing an hour of measurements) done on a thread of its own while the program's
// event loop goes on: the window keeps ticking, drawing and answering. A window saying what
// is being done appears if the work takes longer than a moment.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Runs `work` on another thread and returns when it is done. Meanwhile events are handled as
// usual, except input to the program's windows, which a modal progress window (titled
// `caption`, saying `text`, with no way to cancel) takes once `work` has run for
// ProgressDelayMs. `work` must not touch widgets; what it reads must not change meanwhile.
void RunWhileAnswering(const QString& caption, const QString& text,
                       const std::function<void()>& work);

// True while RunWhileAnswering runs: a command that would start such work again waits for
// it to finish instead.
bool WorkRunning();

inline constexpr int ProgressDelayMs = 400;
