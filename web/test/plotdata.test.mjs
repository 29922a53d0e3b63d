// The diagram's copy of the recording against a stand-in for the model's ring, which keeps the
// last `capacity` ticks and numbers them on: whatever was dropped, recorded or cleared, the copy
// holds exactly the ticks the ring holds.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { Diagram, PlotData } from '../src/diagram.js';

class Ring {
  constructor(capacity) {
    this.capacity = capacity;
    this.next = 1; // number of the next tick
    this.size = 0;
    this.revision = 0;
    this.cuts = 0;
    this.era = 0; // ticks recorded after the last cut carry its number
    this.eraFrom = 1;
  }
  record(n) {
    this.next += n;
    this.size = Math.min(this.capacity, this.size + n);
    this.revision += n;
  }
  clear() {
    this.size = 0;
    this.revision += 1;
  }
  // "Fortsätt härifrån" from the tick numbered `tick`: the ticks after it are dropped, and
  // those recorded again carry other values.
  cutAfter(tick) {
    const dropped = this.next - 1 - tick;
    this.next = tick + 1;
    this.size -= dropped;
    this.revision += dropped + 1;
    this.cuts += 1;
    this.era += 1;
    this.eraFrom = tick + 1;
  }
  eraOf(tick) { return tick >= this.eraFrom ? this.era : 0; }
  // The model's face, as the page sees it.
  recordingRevision() { return this.revision; }
  recordingCuts() { return this.cuts; }
  recordedCount() { return this.size; }
  firstRecordedTick() { return this.next - this.size; }
  plotValues(first, count) {
    const out = new Float64Array(count * 6);
    for (let i = 0; i < count; ++i) {
      const tick = this.firstRecordedTick() + first + i;
      out.set([tick / 100, tick, -tick, this.eraOf(tick), 2, 3], i * 6);
    }
    return out;
  }
  bodySegments() { return []; }
  bounceMarks() { return []; }
  // The diagram's view and rules stand in too: one chart, and the stretch of time followed
  // the last 20 s (the model's own rules are tested against it in tests/presentation and in
  // the engines, web/test/diagramview.test.mjs).
  diagramView() {
    return {
      bodyColours: [{ r: 0, g: 0, b: 0 }],
      curveWidth: 1,
      charts: [{ title: 'h', quantities: [{ column: 1, name: 'h', dashes: [] }], marks: false }],
      timeAxis: 't',
    };
  }
  diagramRange(follow, first, last) {
    if (first > last) return [0, 20];
    return follow ? [Math.max(first, last - 20), Math.max(first + 20, last)] : [first, last];
  }
}

function assertSame(ring, data, when) {
  assert.equal(data.count, ring.size, `${when}: count`);
  for (let i = 0; i < ring.size; ++i) {
    const tick = ring.firstRecordedTick() + i;
    if (data.value(i, 1) !== tick || data.t(i) !== tick / 100) {
      assert.fail(`${when}: index ${i} holds tick ${data.value(i, 1)}, the ring ${tick}`);
    }
    if (data.value(i, 3) !== ring.eraOf(tick)) {
      assert.fail(`${when}: tick ${tick} holds the values from before the cut`);
    }
  }
}

test('the copy follows a ring that fills, drops its oldest, and is cleared', () => {
  const ring = new Ring(10000);
  const data = new PlotData(ring);
  const steps = [1, 2, 3, 100, 4000, 5000, 900, 1, 1, 7, 3000, 10000, 1, 25000, 2, 2, 2];
  for (const [k, n] of steps.entries()) {
    ring.record(n);
    data.sync();
    assertSame(ring, data, `step ${k} (+${n})`);
  }
  ring.clear();
  data.sync();
  assertSame(ring, data, 'cleared');
  ring.record(50);
  data.sync();
  assertSame(ring, data, 'after the clear');
});

// "Fortsätt härifrån": the ring drops the ticks after one and records others in their place,
// more of them than were dropped before the copy looks again.
test('the copy reads again what was recorded after a cut', () => {
  const ring = new Ring(10000);
  const data = new PlotData(ring);
  ring.record(300);
  data.sync();
  const cases = [
    { name: 'regrown past the old end', at: 240, more: 200 },
    { name: 'regrown to less than before', at: 100, more: 50 },
    { name: 'cut at the last tick, nothing dropped after it', at: 150, more: 10 },
  ];
  for (const c of cases) {
    ring.cutAfter(c.at);
    ring.record(c.more);
    data.sync();
    assertSame(ring, data, c.name);
  }
});

// A canvas that takes any drawing and shows nothing, 588 px wide: a plot 518 px wide.
const canvasStandIn = {
  clientWidth: 588,
  clientHeight: 400,
  width: 0,
  height: 0,
  getContext: () => new Proxy({}, {
    get: (_, name) => (name === 'measureText' ? () => ({ width: 10 }) : () => {}),
    set: () => true,
  }),
};

// The pace the page gets from the model's module (the desktop's diagram follows at it too).
const pace = { followSeconds: 20, followStepSeconds: 0.08, lookIntervalMs: 40 };

test('the diagram draws again when the picture moves on, not at every look', () => {
  globalThis.window ??= { devicePixelRatio: 1 };
  // [what, ticks recorded before the drawing, the view, then ticks recorded (or 'clear'), due]
  // Following, the curves move on after 0.08 s; showing 60 s on 518 columns, after a column
  // (0.116 s); a cleared recording is drawn empty at once, and once only.
  const cases = [
    ['following, 7 ticks later', 500, true, 7, false],
    ['following, 8 ticks later', 500, true, 8, true],
    ['following past 20 s, 7 ticks later', 2500, true, 7, false],
    ['following past 20 s, 8 ticks later', 2500, true, 8, true],
    ['everything of 60 s, 11 ticks later', 6000, false, 11, false],
    ['everything of 60 s, 12 ticks later', 6000, false, 12, true],
    ['nothing new', 500, true, 0, false],
    ['cleared', 500, true, 'clear', true],
  ];
  for (const [what, before, follow, then, due] of cases) {
    const ring = new Ring(100000);
    const data = new PlotData(ring);
    const diagram = new Diagram(canvasStandIn, data, [], ',', pace);
    diagram.setFollow(follow);
    ring.record(before);
    data.sync();
    diagram.draw();
    assert.equal(diagram.due(), false, `${what}: just drawn`);
    if (then === 'clear') ring.clear();
    else ring.record(then);
    data.sync();
    assert.equal(diagram.due(), due, what);
    if (then === 'clear') {
      diagram.draw();
      assert.equal(diagram.due(), false, `${what}: drawn empty`);
    }
  }
});
