// The page's timer: 100 ticks per second of wall time from requestAnimationFrame, with a fixed
// 10 ms step and an accumulator; at a slower tempo 25 or 10 ticks per second, the step the
// same, so that every reading after n ticks is the same. The fraction of a step left over is carried to the next frame,
// so the rate does not drift with the display's refresh rate. A page that was hidden (or a
// browser that stalled) goes on where it was: the time it was away is not made up with a burst
// of ticks.

// A gap between two frames longer than this is a hidden tab or a stall, not time to catch up.
const LongestFrameGapMs = 250;

export class TickClock {
  // stepMs: the timer interval; onTicks(n): run n ticks now (n >= 1).
  constructor(stepMs, onTicks, onFrame) {
    this.stepMs = stepMs;
    this.periodMs = stepMs; // wall time between two ticks
    this.onTicks = onTicks;
    this.onFrame = onFrame;
    this.accumulated = 0;
    this.last = null;
    this.running = false;
    this.frameRequest = 0;
    this.frame = (now) => this.advance(now);
    document.addEventListener('visibilitychange', () => {
      // Coming back: the hidden time does not count.
      this.last = null;
    });
  }

  start() {
    if (this.running) return;
    this.running = true;
    this.last = null;
    this.accumulated = 0;
    this.frameRequest = requestAnimationFrame(this.frame);
  }

  // The clock stands still (a test steps by hand); frames are still drawn.
  stop() {
    this.running = false;
  }

  // Time stood still (paused, a question): the part of a step already gathered is dropped, so
  // a resume starts its first step afresh, as the desktop timer does when enabled again.
  restart() {
    this.accumulated = 0;
    this.last = null;
  }

  // The tempo: ticks per second of wall time (1000 / stepMs is real time). The part of a tick
  // already gathered is kept as the same part of the new one.
  setTicksPerSecond(ticksPerSecond) {
    const periodMs = 1000 / ticksPerSecond;
    this.accumulated *= periodMs / this.periodMs;
    this.periodMs = periodMs;
  }

  get ticksPerSecond() {
    return 1000 / this.periodMs;
  }

  advance(now) {
    this.frameRequest = requestAnimationFrame(this.frame);
    if (this.running && !document.hidden) {
      if (this.last !== null) this.feed(now - this.last);
      this.last = now;
    }
    this.onFrame();
  }

  // The wall time from one frame to the next, ms: hands out the ticks it makes due.
  feed(gapMs) {
    this.accumulated += gapMs > LongestFrameGapMs ? this.periodMs : Math.max(0, gapMs);
    const due = Math.floor(this.accumulated / this.periodMs);
    if (due > 0) {
      this.accumulated -= due * this.periodMs;
      this.onTicks(due);
    }
  }
}
