// The diagram: height, velocity and the energies of the recording over one time axis, on a
// canvas of the page's own (a chart library would weigh more than the page itself). What it
// shows is the model's diagram view (program.diagramView(), src/presentation/DiagramView.h),
// the same the desktop's window draws: each body's colour, each quantity's dashes (in the
// energy chart the kinetic energy solid, the potential energy dashed, their sum dotted), the
// titles, the read-out's parts, which tick the pointer reads and the stretch of time in view.
// The bounces of the bounce log are marked on the height curve. "Följ" shows the last 20 s,
// "Visa allt" the whole recording.

import { fill } from './texts.js';

const Stride = 6; // t, h, v, kinetic, potential, total
const LegendFont = '11px Tahoma, "DejaVu Sans", sans-serif';
const LegendLine = 14; // px, a legend line more where the canvas is narrow

const hex = (v) => v.toString(16).padStart(2, '0');
// A colour of the view as the canvas writes it back: '#1f5fbf'.
export const cssColour = ({ r, g, b }) => `#${hex(r)}${hex(g)}${hex(b)}`;

// The recording's plotted values, kept in step with the model's ring a few ticks at a time.
// Ticks the ring drops at its front are dropped here by moving `start`, and the array is
// compacted only when it is full, so an hour's recording costs no copy per frame.
export class PlotData {
  constructor(program) {
    this.program = program;
    this.values = new Float64Array(Stride * 4096);
    this.start = 0; // index in `values` (in ticks) of the oldest kept tick
    this.count = 0;
    this.firstTick = 1;
    this.revision = -1;
    this.cuts = 0; // the recording's cuts (Fortsätt härifrån) when last read
    this.segments = [];
    this.marks = [];
  }

  // Fetches what was recorded since the last call; true when anything changed.
  sync() {
    const program = this.program;
    const revision = program.recordingRevision();
    if (revision === this.revision) return false;
    this.revision = revision;
    const count = program.recordedCount();
    const firstTick = program.firstRecordedTick();
    const dropped = firstTick - this.firstTick;
    const cuts = program.recordingCuts();
    if (count === 0 || dropped < 0 || dropped > this.count || cuts !== this.cuts) {
      this.start = 0; // cleared, or more went than we hold: read everything again
      this.count = 0;
    } else if (dropped > 0) {
      this.start += dropped;
      this.count -= dropped;
    }
    this.firstTick = firstTick;
    this.cuts = cuts;
    // The last tick kept may have been read before its bounce row was known; read it again.
    const from = Math.max(0, Math.min(this.count, count) - 1);
    if ((this.start + count) * Stride > this.values.length) {
      const kept = this.values.subarray(this.start * Stride, (this.start + from) * Stride);
      if (count * Stride * 2 > this.values.length) {
        const grown = new Float64Array(Math.max(count * Stride * 2, this.values.length * 2));
        grown.set(kept);
        this.values = grown;
      } else {
        this.values.copyWithin(0, this.start * Stride, (this.start + from) * Stride);
      }
      this.start = 0;
    }
    const chunk = 65536;
    for (let i = from; i < count; i += chunk) {
      const view = program.plotValues(i, Math.min(chunk, count - i));
      this.values.set(view, (this.start + i) * Stride);
    }
    this.count = count;
    this.segments = program.bodySegments();
    this.marks = program.bounceMarks();
    return true;
  }

  t(i) { return this.values[(this.start + i) * Stride]; }
  value(i, q) { return this.values[(this.start + i) * Stride + q]; }
}

function niceStep(span, pixels, spacing) {
  const wanted = span / Math.max(1, pixels / spacing);
  const power = Math.pow(10, Math.floor(Math.log10(wanted)));
  for (const m of [1, 2, 5, 10]) {
    if (m * power >= wanted) return m * power;
  }
  return 10 * power;
}

function formatTick(value, step, separator) {
  const decimals = Math.max(0, -Math.floor(Math.log10(step) + 1e-9));
  const text = Math.abs(value) < step / 1e6 ? '0' : value.toFixed(Math.min(decimals, 6));
  return text.replace('.', separator).replace('-', '−');
}

export class Diagram {
  // `pace` is the desktop's: followSeconds, the span followed, and followStepSeconds, the
  // time recorded before the curves move on while following. The view is the model's, asked
  // through the program data reads from.
  constructor(canvas, data, bodies, separator, pace) {
    this.canvas = canvas;
    this.pace = pace;
    this.data = data;
    this.bodies = bodies;
    this.separator = separator;
    this.view = data.program.diagramView();
    this.colours = this.view.bodyColours.map(cssColour);
    this.follow = true;
    this.dirty = true;
    this.cursor = null; // s, the time the pointer reads off, or null
    this.plotLeft = 58;
    this.plotRight = 12;
    // What the last drawing showed: the times of the first and last tick, and the plot's width.
    this.drawnFrom = NaN;
    this.drawnTo = NaN;
    this.drawnWidth = 0;
    // Where the last drawing put each chart it drew, canvas pixels: its title, its plot and
    // the bottom of its time marks.
    this.drawnCharts = [];
    // The one chart drawn over the whole height, by its index, or null for all three.
    this.only = null;
    // The chart chosen to be drawn alone when there is room for one only.
    this.chosenChart = 0;
    // Each chart: its title, its curves ([column in the data, dashes]), which line is which
    // where it draws more than one ([name, dashes]), and whether the bounces are marked.
    this.charts = this.view.charts.map((chart) => ({
      title: chart.title,
      quantities: chart.quantities.map((q) => [q.column, q.dashes]),
      styles: chart.quantities.length > 1 ? chart.quantities.map((q) => [q.name, q.dashes]) : [],
      marks: chart.marks,
    }));
  }

  // The read-out's values at tick `index`, each with its unit ("h = 4,560 m"), written by
  // number(value, decimals), the page's number format; the view's gap goes between them.
  readoutParts(index, number) {
    const data = this.data;
    return this.view.readout.parts.map((part) =>
      fill(part.text, number(data.value(index, part.column), part.decimals)));
  }

  // Draws chart n alone, or all of them for null.
  setOnly(n) {
    if (this.only !== n) {
      this.only = n;
      this.dirty = true;
    }
  }

  setFollow(follow) {
    if (this.follow !== follow) {
      this.follow = follow;
      this.dirty = true;
      this.draw();
    }
  }

  // The time range in view, s: the model's rule for the ticks this copy holds.
  range() {
    const data = this.data;
    const [first, last] = data.count === 0 ? [1, 0] : [data.t(0), data.t(data.count - 1)];
    return data.program.diagramRange(this.follow, first, last);
  }

  // Whether what was recorded since the last drawing changes the picture enough to draw it
  // again: following, once the follow step or a pixel column more has been recorded; showing
  // everything, once a pixel column has filled; at once when the recording was cleared or
  // its time went back.
  // Each redraw of the canvas costs the browser as much again in handing the picture over to
  // the screen as in drawing it.
  due() {
    if (this.dirty) return true;
    const data = this.data;
    if (data.count === 0) return !Number.isNaN(this.drawnTo);
    const first = data.t(0);
    const last = data.t(data.count - 1);
    if (!(last >= this.drawnTo) || first < this.drawnFrom) return true;
    const [t0, t1] = this.range();
    const column = (t1 - t0) / Math.max(1, this.drawnWidth);
    // Times are sums of 10 ms steps: 25,08 − 25 is a hair under 0,08 in binary.
    const grown = last - this.drawnTo + 1e-9;
    return grown >= (this.follow ? Math.max(column, this.pace.followStepSeconds) : column);
  }

  // The time under a pointer at x (canvas pixels), within the range in view.
  timeAt(x) {
    const [t0, t1] = this.range();
    const width = this.canvas.clientWidth - this.plotLeft - this.plotRight;
    const f = Math.min(1, Math.max(0, (x - this.plotLeft) / width));
    return t0 + f * (t1 - t0);
  }

  // The kept tick nearest time t (the model says which), or -1 when nothing is recorded.
  nearestIndex(t) {
    const data = this.data;
    if (data.count === 0) return -1;
    const time = data.program.nearestTickTime(t);
    if (Number.isNaN(time)) return -1;
    // A tick recorded since the last look is not in the copy yet: its newest stands for it.
    return Math.min(this.indexAt(time), data.count - 1);
  }

  // First index at or after time t (binary search: t never goes back).
  indexAt(t) {
    const data = this.data;
    let lo = 0;
    let hi = data.count;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (data.t(mid) < t) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }

  draw() {
    const canvas = this.canvas;
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * ratio));
    const height = Math.max(1, Math.round(canvas.clientHeight * ratio));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    // Opaque (every drawing starts with the white ground): the screen need not blend it.
    const g = canvas.getContext('2d', { alpha: false });
    g.setTransform(ratio, 0, 0, ratio, 0, 0);
    const w = canvas.clientWidth;
    const h = canvas.clientHeight;
    g.fillStyle = '#ffffff';
    g.fillRect(0, 0, w, h);
    const [t0, t1] = this.range();
    const first = Math.max(0, this.indexAt(t0) - 1);
    const last = Math.min(this.data.count, this.indexAt(t1) + 1);
    const charts = this.only === null ? this.charts : [this.charts[this.only]];
    const chartHeight = (h - 24) / charts.length;
    const inView = this.bodiesInView(first, last);
    g.font = LegendFont;
    this.drawnCharts = charts.map((chart, n) => {
      // Each chart: its legend above (a line more where a narrow canvas wraps it), the plot,
      // the time marks below.
      const legend = this.legend(g, chart, inView, w - this.plotLeft - 2);
      const lines = 1 + Math.max(...legend.map((entry) => entry.line));
      const box = {
        x: this.plotLeft, y: n * chartHeight + 18 + LegendLine * (lines - 1),
        w: w - this.plotLeft - this.plotRight, h: chartHeight - 36 - LegendLine * (lines - 1),
      };
      const withTimeAxis = n === charts.length - 1;
      this.drawChart(g, chart, box, t0, t1, first, last, withTimeAxis, legend, lines);
      return {
        title: chart.title,
        plot: { x: box.x, y: box.y, width: box.w, height: box.h },
        // The time marks, and under the last chart the axis's name, 11 px letters.
        axisBottom: box.y + box.h + (withTimeAxis ? 14 : 2) + 13,
        legendRight: box.x + Math.max(...legend.map((entry) => entry.right)),
      };
    });
    const data = this.data;
    this.drawnFrom = data.count === 0 ? NaN : data.t(0);
    this.drawnTo = data.count === 0 ? NaN : data.t(data.count - 1);
    this.drawnWidth = w - this.plotLeft - this.plotRight;
    this.dirty = false;
  }

  // A body's colour; a body outside the table takes the nearest end's, as in the window.
  colour(body) {
    return this.colours[Math.min(Math.max(body, 0), this.colours.length - 1)];
  }

  // The bodies whose curves lie in the ticks first to last.
  bodiesInView(first, last) {
    const inView = new Set();
    for (const [segFirst, segLast, body] of this.data.segments) {
      if (Math.max(first, segFirst) < Math.min(last, segLast)) inView.add(body);
    }
    return inView;
  }

  // A chart's legend: its title, which line is which quantity where it has more than one, and
  // the bodies in view, each entry with its mark before its name, in lines no wider than
  // width. Entries: { text, mark, lead (the mark's room), x, right, line }.
  legend(g, chart, inView, width) {
    const entries = [{ text: chart.title, mark: null, lead: 0, gap: 14 }];
    for (const [name, dash] of chart.styles ?? []) {
      entries.push({ text: name, mark: { dash }, lead: 22, gap: 10 });
    }
    for (const body of inView) {
      entries.push({ text: this.bodies[body].name, mark: { colour: this.colour(body) },
        lead: 18, gap: 10 });
    }
    let x = 0;
    let line = 0;
    for (const entry of entries) {
      const size = entry.lead + g.measureText(entry.text).width;
      if (x > 0 && x + size > width) {
        x = 0;
        line += 1;
      }
      Object.assign(entry, { x, right: x + size, line });
      x += size + entry.gap;
    }
    return entries;
  }

  drawChart(g, chart, box, t0, t1, first, last, withTimeAxis, legend, lines) {
    const data = this.data;
    // The value range of the quantities in view.
    let lo = Infinity;
    let hi = -Infinity;
    for (const [q] of chart.quantities) {
      for (let i = first; i < last; ++i) {
        const v = data.value(i, q);
        if (v < lo) lo = v;
        if (v > hi) hi = v;
      }
    }
    if (!(lo <= hi)) { lo = 0; hi = 1; }
    if (hi - lo < 1e-9) { hi += 0.5; lo -= 0.5; }
    const pad = (hi - lo) * 0.05;
    lo -= pad;
    hi += pad;
    const x = (t) => box.x + ((t - t0) / (t1 - t0)) * box.w;
    const y = (v) => box.y + box.h - ((v - lo) / (hi - lo)) * box.h;

    g.font = LegendFont;
    g.strokeStyle = '#c8c8c8';
    g.lineWidth = 1;
    g.fillStyle = '#000000';
    g.textAlign = 'right';
    g.textBaseline = 'middle';
    const yStep = niceStep(hi - lo, box.h, 22);
    for (let v = Math.ceil(lo / yStep) * yStep; v <= hi; v += yStep) {
      const py = Math.round(y(v)) + 0.5;
      g.beginPath();
      g.moveTo(box.x, py);
      g.lineTo(box.x + box.w, py);
      g.stroke();
      g.fillText(formatTick(v, yStep, this.separator), box.x - 4, py);
    }
    const tStep = niceStep(t1 - t0, box.w, 60);
    g.textAlign = 'center';
    g.textBaseline = 'top';
    for (let t = Math.ceil(t0 / tStep) * tStep; t <= t1; t += tStep) {
      const px = Math.round(x(t)) + 0.5;
      g.beginPath();
      g.moveTo(px, box.y);
      g.lineTo(px, box.y + box.h);
      g.stroke();
      g.fillText(formatTick(t, tStep, this.separator), px, box.y + box.h + 2);
    }
    g.strokeStyle = '#000000';
    g.strokeRect(box.x + 0.5, box.y + 0.5, box.w, box.h);

    g.save();
    g.beginPath();
    g.rect(box.x, box.y, box.w, box.h);
    g.clip();
    for (const [segFirst, segLast, body] of data.segments) {
      const from = Math.max(first, segFirst);
      const to = Math.min(last, segLast);
      if (from >= to) continue;
      g.strokeStyle = this.colour(body);
      g.lineWidth = this.view.curveWidth;
      for (const [q, dash] of chart.quantities) {
        g.setLineDash(dash);
        this.polyline(g, q, from, to, x, y);
      }
    }
    g.setLineDash([]);
    const view = this.view;
    if (this.cursor !== null && this.cursor >= t0 && this.cursor <= t1) {
      g.strokeStyle = cssColour(view.cursor.colour);
      g.lineWidth = view.curveWidth;
      g.setLineDash(view.cursor.dashes);
      g.beginPath();
      g.moveTo(Math.round(x(this.cursor)) + 0.5, box.y);
      g.lineTo(Math.round(x(this.cursor)) + 0.5, box.y + box.h);
      g.stroke();
      g.setLineDash([]);
    }
    if (chart.marks) {
      const marks = view.bounceMarks;
      g.fillStyle = cssColour(marks.fill);
      g.strokeStyle = cssColour(marks.edge);
      g.lineWidth = 1;
      for (const i of data.marks) {
        if (i < first || i >= last) continue;
        g.beginPath();
        g.arc(x(data.t(i)), y(data.value(i, 1)), marks.diameter / 2 - 0.5, 0, Math.PI * 2);
        g.fill();
        g.stroke();
      }
    }
    g.restore();

    // Title and the bodies whose curves are in view.
    g.fillStyle = '#000000';
    g.textAlign = 'left';
    g.textBaseline = 'top';
    for (const entry of legend) {
      const lx = box.x + entry.x;
      const ly = box.y - 15 - LegendLine * (lines - 1 - entry.line);
      if (entry.mark?.dash) {
        // Which line is which quantity.
        g.strokeStyle = '#000000';
        g.lineWidth = this.view.curveWidth;
        g.setLineDash(entry.mark.dash);
        g.beginPath();
        g.moveTo(lx, ly + 6.5);
        g.lineTo(lx + 18, ly + 6.5);
        g.stroke();
        g.setLineDash([]);
      } else if (entry.mark?.colour) {
        g.fillStyle = entry.mark.colour;
        g.fillRect(lx, ly + 5, 14, 3);
        g.fillStyle = '#000000';
      }
      g.fillText(entry.text, lx + entry.lead, ly);
    }
    if (withTimeAxis) {
      g.textAlign = 'right';
      g.fillText(this.view.timeAxis, box.x + box.w, box.y + box.h + 14);
    }
  }

  // One curve, at most two points (the lowest and the highest) per pixel column.
  polyline(g, q, from, to, x, y) {
    const data = this.data;
    g.beginPath();
    let column = -Infinity;
    let min = 0;
    let max = 0;
    let started = false;
    const flush = () => {
      if (column === -Infinity) return;
      if (!started) {
        g.moveTo(column, y(min));
        started = true;
      } else {
        g.lineTo(column, y(min));
      }
      if (max !== min) g.lineTo(column, y(max));
    };
    for (let i = from; i < to; ++i) {
      const px = Math.round(x(data.t(i)));
      const v = data.value(i, q);
      if (px !== column) {
        flush();
        column = px;
        min = v;
        max = v;
      } else {
        if (v < min) min = v;
        if (v > max) max = v;
      }
    }
    flush();
    g.stroke();
  }
}
