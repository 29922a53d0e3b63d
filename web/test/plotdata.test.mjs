// The diagram's copy of the recording against a stand-in for the model's ring, which keeps the
// last `capacity` ticks and numbers them on: whatever was dropped, recorded or cleared, the copy
// holds exactly the ticks the ring holds.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PlotData } from '../src/diagram.js';

class Ring {
  constructor(capacity) {
    this.capacity = capacity;
    this.next = 1; // number of the next tick
    this.size = 0;
    this.revision = 0;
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
  // The model's face, as the page sees it.
  recordingRevision() { return this.revision; }
  recordedCount() { return this.size; }
  firstRecordedTick() { return this.next - this.size; }
  plotValues(first, count) {
    const out = new Float64Array(count * 6);
    for (let i = 0; i < count; ++i) {
      const tick = this.firstRecordedTick() + first + i;
      out.set([tick / 100, tick, -tick, 1, 2, 3], i * 6);
    }
    return out;
  }
  bodySegments() { return []; }
  bounceMarks() { return []; }
}

function assertSame(ring, data, when) {
  assert.equal(data.count, ring.size, `${when}: count`);
  for (let i = 0; i < ring.size; ++i) {
    const tick = ring.firstRecordedTick() + i;
    if (data.value(i, 1) !== tick || data.t(i) !== tick / 100) {
      assert.fail(`${when}: index ${i} holds tick ${data.value(i, 1)}, the ring ${tick}`);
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
