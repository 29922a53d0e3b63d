// The charts for a reader and the keyboard. The canvas describes the latest values and the
// bounces so far (refreshed at most every DescribeEveryMs, so a reader is never flooded), and
// takes the focus as a slider over the recorded time: Left and Right move a cursor a second,
// Page Up and Page Down ten, Home and End to the first and the last tick; the values there are
// the slider's value text, which the reader says, and the cursor and the readout line under
// the charts show the same as pointing there does. The texts are the diagram view's (the
// window's reader gets the same).
import { fill } from './texts.js';

const DescribeEveryMs = 3000;
const Steps = { ArrowLeft: -1, ArrowRight: 1, ArrowDown: -1, ArrowUp: 1, PageDown: -10, PageUp: 10 };

export class ChartReader {
  // canvas: the charts; data: PlotData; diagram: Diagram; number(value, decimals): the
  // page's number format; bounces(): the bounce log's rows so far; point(index): shows the
  // cursor and the readout line at that tick, as pointing does.
  constructor(canvas, { data, diagram, number, bounces, point }) {
    Object.assign(this, { canvas, data, diagram, number, bounces, point });
    this.texts = diagram.view.reader;
    this.describedAt = -Infinity;
    this.cursor = null; // the cursor's time while the keyboard moves it
    canvas.tabIndex = 0;
    canvas.setAttribute('role', 'slider');
    canvas.setAttribute('aria-orientation', 'horizontal');
    canvas.setAttribute('aria-label', this.texts.name);
    canvas.addEventListener('keydown', (event) => this.key(event));
    canvas.addEventListener('blur', () => {
      if (this.cursor === null) return;
      // The keyboard's cursor goes with the focus, as the pointer's goes when it leaves.
      this.cursor = null;
      diagram.cursor = null;
      diagram.dirty = true;
    });
    this.describe(true);
  }

  // What the charts show at tick i: "12,34 s: höjd 4,560 m, …".
  valuesAt(i) {
    const places = this.texts.valuesAtDecimals;
    // Column 0 of the data is the time, 1 to 5 the quantities.
    const values = places.map((decimals, column) => this.number(this.data.value(i, column), decimals));
    return fill(this.texts.valuesAt, ...values);
  }

  // The description: the latest values and the bounces, at most every DescribeEveryMs unless
  // now is true (the focus arrived, the diagram opened).
  describe(now = false) {
    const time = performance.now();
    if (!now && time - this.describedAt < DescribeEveryMs) return;
    // A reader says a focused object's new description: while the charts have the focus it
    // waits, and the values at the cursor are what is said.
    if (!now && document.activeElement === this.canvas) return;
    this.describedAt = time;
    const data = this.data;
    const texts = this.texts;
    let text = texts.description;
    if (data.count === 0) {
      text += ` ${texts.noValues}`;
    } else {
      const last = data.count - 1;
      const n = this.number;
      const places = texts.latestDecimals;
      text += ` ${fill(texts.latest, n(data.t(last), places[0]), n(data.value(last, 1), places[1]),
        n(data.value(last, 2), places[2]), n(data.value(last, 3), places[3]))}`;
      const bounces = this.bounces();
      text += ` ${bounces === 1 ? texts.oneBounce : fill(texts.bounces, bounces)}`;
    }
    if (this.canvas.getAttribute('aria-description') !== text) {
      this.canvas.setAttribute('aria-description', text);
    }
    if (this.cursor === null) this.setValue(data.count - 1);
  }

  setValue(i) {
    const c = this.canvas;
    if (i < 0) {
      c.setAttribute('aria-valuemin', '0');
      c.setAttribute('aria-valuemax', '0');
      c.setAttribute('aria-valuenow', '0');
      c.setAttribute('aria-valuetext', this.texts.noValues);
      return;
    }
    const first = this.data.t(0);
    const last = this.data.t(this.data.count - 1);
    c.setAttribute('aria-valuemin', first.toFixed(2));
    c.setAttribute('aria-valuemax', last.toFixed(2));
    c.setAttribute('aria-valuenow', this.data.t(i).toFixed(2));
    c.setAttribute('aria-valuetext', this.valuesAt(i));
  }

  key(event) {
    const data = this.data;
    if (data.count === 0 || event.altKey || event.ctrlKey || event.metaKey) return;
    const lastTime = data.t(data.count - 1);
    const at = this.cursor ?? lastTime;
    let time;
    if (event.key === 'Home') time = data.t(0);
    else if (event.key === 'End') time = lastTime;
    else if (event.key in Steps) time = at + Steps[event.key];
    else return;
    event.preventDefault();
    time = Math.min(lastTime, Math.max(data.t(0), time));
    const i = this.diagram.nearestIndex(time);
    if (i < 0) return;
    this.cursor = data.t(i);
    this.point(i);
    this.setValue(i);
  }
}
