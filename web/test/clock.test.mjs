// The page's timer without a browser: frames are fed by hand at the refresh rates of real
// displays, and the ticks it hands out are counted.
import assert from 'node:assert/strict';
import { beforeEach, test } from 'node:test';

// A stand-in for the browser's frame callbacks and page visibility.
let pending = null;
const listeners = {};
globalThis.requestAnimationFrame = (callback) => {
  pending = callback;
  return 1;
};
globalThis.document = {
  hidden: false,
  addEventListener: (type, listener) => {
    listeners[type] = listener;
  },
};
const { TickClock } = await import('../src/clock.js');

let now = 0;
function frames(count, intervalMs) {
  for (let i = 0; i < count; ++i) {
    now += intervalMs;
    const callback = pending;
    pending = null;
    callback(now);
  }
}
function setHidden(hidden) {
  document.hidden = hidden;
  listeners.visibilitychange();
}

let ticks = 0;
let clock;
beforeEach(() => {
  ticks = 0;
  now = 1000;
  document.hidden = false;
  clock = new TickClock(10, (n) => {
    ticks += n;
  }, () => {});
  clock.start();
  frames(1, 0); // the first frame only sets the start
});

test('100 ticks a second at any refresh rate, without drift over ten minutes', () => {
  for (const hz of [30, 59.94, 60, 75, 120, 144, 165]) {
    ticks = 0;
    clock.restart();
    frames(1, 1000 / hz);
    const seconds = 600;
    frames(Math.round(seconds * hz), 1000 / hz);
    assert.ok(Math.abs(ticks - seconds * 100) <= 1, `${hz} Hz: ${ticks} ticks in ${seconds} s`);
  }
});

test('a frame rate below 100 Hz gets several ticks a frame, the same total', () => {
  frames(20, 50); // 20 Hz, one second
  assert.equal(ticks, 100);
});

test('a hidden page stands still and goes on where it was, without a burst', () => {
  frames(60, 1000 / 60);
  const before = ticks;
  setHidden(true);
  frames(600, 1000 / 60); // ten seconds hidden (if the browser ran frames at all)
  assert.equal(ticks, before, 'no ticks while hidden');
  setHidden(false);
  frames(1, 30000); // the first frame after coming back, half a minute later
  assert.ok(ticks - before <= 1, `ticks on coming back: ${ticks - before}`);
  frames(60, 1000 / 60);
  assert.ok(Math.abs(ticks - before - 100) <= 2, 'then 100 a second again');
});

test('a stalled browser does not make up for the stall', () => {
  frames(1, 5000);
  assert.ok(ticks <= 1, `ticks after a 5 s stall: ${ticks}`);
});

test('a stopped clock hands out nothing', () => {
  clock.stop();
  frames(100, 10);
  assert.equal(ticks, 0);
});

test('a slower tempo hands out 25 or 10 ticks a second at any refresh rate', () => {
  for (const perSecond of [25, 10, 100]) {
    for (const hz of [30, 60, 144]) {
      ticks = 0;
      clock.setTicksPerSecond(perSecond);
      clock.restart();
      frames(1, 1000 / hz);
      frames(Math.round(60 * hz), 1000 / hz);
      assert.ok(Math.abs(ticks - 60 * perSecond) <= 1,
        `${perSecond}/s at ${hz} Hz: ${ticks} ticks in 60 s`);
    }
  }
});

test('changing the tempo keeps the part of a tick already gathered, and no stall bursts', () => {
  clock.setTicksPerSecond(25); // 40 ms a tick
  frames(1, 30);
  assert.equal(ticks, 0);
  clock.setTicksPerSecond(10); // three quarters of a tick gathered: 75 of 100 ms
  frames(1, 20);
  assert.equal(ticks, 0);
  frames(1, 5);
  assert.equal(ticks, 1);
  frames(1, 5000);
  assert.equal(ticks, 2, 'a 5 s stall is one tick at 10 a second too');
});
