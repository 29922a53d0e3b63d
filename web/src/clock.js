// The page's timer: 100 ticks per second of wall time from requestAnimationFrame, with a fixed
// 10 ms step and an accumulator. The fraction of a step left over is carried to the next frame,
// so the rate does not drift with the display's refresh rate. A page that was hidden (or a
// browser that stalled) goes on where it was: the time it was away is not made up with a burst
// of ticks.

// A gap between two frames longer than this is a hidden tab or a stall, not time to catch up.
const LongestFrameGapMs = 250;

export class TickClock {
  // stepMs: the timer interval; onTicks(n): run n ticks now (n >= 1).
  constructor(stepMs, onTicks, onFrame) {
    this.stepMs = stepMs;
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

  advance(now) {
    this.frameRequest = requestAnimationFrame(this.frame);
    if (this.running && !document.hidden) {
      if (this.last !== null) {
        const gap = now - this.last;
        this.accumulated += gap > LongestFrameGapMs ? this.stepMs : Math.max(0, gap);
      }
      this.last = now;
      const due = Math.floor(this.accumulated / this.stepMs);
      if (due > 0) {
        this.accumulated -= due * this.stepMs;
        this.onTicks(due);
      }
    }
    this.onFrame();
  }
}
