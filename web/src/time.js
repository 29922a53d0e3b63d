// Time on the page: the tick clock (clock.js) wired to the model, which runs the ticks while
// time runs, and to the drawing after every frame; the count of ticks run, which the
// benchmarks read; and, with ?provklocka in the address, a clock that stands still for the
// page's tests, which step it tick for tick, whatever the speed of the machine.
import { TickClock } from './clock.js';

export const testClock = new URLSearchParams(location.search).has('provklocka');

// frame(): drawn after every animation frame.
export function makeTime({ program, layout, frame }) {
  let ticksRun = 0;
  const clock = new TickClock(layout.timerIntervalMs, (n) => {
    if (!program.running()) {
      clock.restart();
      return;
    }
    ticksRun += program.tick(n);
  }, frame);

  return {
    clock,
    // A tick run by hand (a single step).
    counted(n) {
      ticksRun += n;
    },
    // What the tests and the benchmarks ask of the running page. render() draws the model,
    // drawAll() the scene and the lesson tools at once, as after a step.
    expose({ render, drawAll, readouts, lessonTools }) {
      if (testClock) {
        window.tyngdlek = {
          step(n) {
            const done = program.tick(n);
            ticksRun += done;
            drawAll();
            return done;
          },
          ballTop: () => program.ballTop(),
          readoutsShown: () => readouts.shown(),
          diagramCharts: () => lessonTools.charts(),
          running: () => program.running(),
          startClock: () => clock.start(),
          // Frames of the given length fed to the stopped clock, as the browser would;
          // returns the ticks they ran.
          frames(count, intervalMs) {
            const before = ticksRun;
            for (let i = 0; i < count; ++i) clock.feed(intervalMs);
            render();
            return ticksRun - before;
          },
          ticksPerSecond: () => clock.ticksPerSecond,
        };
      }
      window.tyngdlekTicks = () => ticksRun;
    },
  };
}
