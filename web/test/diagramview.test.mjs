// The page's diagram draws what the model's diagram view decides, in each of the three
// engines: every stroke and text of a drawing is caught on its way to the canvas and compared
// with what a pupil should see, the same as the desktop's window (tests/diagram): each body in
// its colour in every chart, the kinetic energy solid, the potential energy dashed, their sum
// dotted, the bounces' marks, the titles and the time axis, and the bounce log's headings.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine, openStartedPage } from './engines.mjs';
import { serve } from './support.mjs';

// The colours and dashes a pupil should find, written out here rather than read from the view.
const Merkurius = '#7a7a7a';
const Jupiter = '#8c562b';
const Solid = '';
const Dashed = '6,4';
const Dotted = '2,3';
const Titles = ['Höjd h (m)', 'Hastighet v (m/s, positiv nedåt)', 'Energi (J)'];
const Headings = ['n', 'Tid (s)', 'hₙ (m)', 'h₀·kⁿ (m)', 'Kvot (%)', 'Eₖ före studsen (J)',
  'Eₖ efter studsen (J)', 'Ändring i flykten (J)', 'Tid sedan släppet (s)'];

// In the page: the drawing of the diagram after `ticks` more, as the strokes' colours and
// dashes in the order drawn and the texts written.
function catchDrawing(ticks) {
  const proto = CanvasRenderingContext2D.prototype;
  const { stroke, fill, fillText } = proto;
  const strokes = [];
  const filled = [];
  const written = [];
  proto.stroke = function catchStroke(...args) {
    if (this.canvas.id === 'diagramCanvas') {
      strokes.push({ colour: String(this.strokeStyle), dashes: this.getLineDash().join(',') });
    }
    return stroke.apply(this, args);
  };
  proto.fill = function catchFill(...args) {
    if (this.canvas.id === 'diagramCanvas') filled.push(String(this.fillStyle));
    return fill.apply(this, args);
  };
  proto.fillText = function catchText(text, ...args) {
    if (this.canvas.id === 'diagramCanvas') written.push(text);
    return fillText.call(this, text, ...args);
  };
  try {
    window.tyngdlek.step(ticks);
  } finally {
    proto.stroke = stroke;
    proto.fill = fill;
    proto.fillText = fillText;
  }
  return { strokes, filled, written };
}

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

for (const name of engineNames) {
  describe(`the diagram view in ${name}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(name);
    });
    after(async () => {
      await browser?.close();
    });

    test('two bodies in their colours, the energies solid, dashed and dotted, the view\'s texts', async () => {
      const page = await openStartedPage(browser, server.url, { query: '?provklocka&kropp=Merkurius' });
      await page.evaluate(() => window.tyngdlek.step(300));
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden &&
        document.getElementById('diagramCanvas').width > 1);
      // Jupiter from the list, as the keyboard chooses it; then the whole recording in view.
      await page.evaluate(() => {
        const list = document.getElementById('bodyList');
        list.selectedIndex = 5;
        list.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
        window.tyngdlek.step(300);
        document.getElementById('showAllButton').click();
      });
      const { strokes, filled, written } = await page.evaluate(catchDrawing, 20);
      // The curves: per chart and body, height, velocity, then the three energies.
      const curves = strokes.filter((s) => s.colour === Merkurius || s.colour === Jupiter);
      const expected = [Merkurius, Jupiter].flatMap((colour) =>
        [Solid, Solid, Solid, Dashed, Dotted].map((dashes) => ({ colour, dashes })));
      const byChart = (list) => [...list].sort((a, b) =>
        `${a.colour}${a.dashes}`.localeCompare(`${b.colour}${b.dashes}`));
      assert.deepEqual(byChart(curves), byChart(expected), JSON.stringify(strokes));
      // The energy chart's legend shows which line is which, in black.
      for (const dashes of [Solid, Dashed, Dotted]) {
        assert.ok(strokes.some((s) => s.colour === '#000000' && s.dashes === dashes),
          `a legend line "${dashes}"`);
      }
      // The bounces: orange discs with a brown edge.
      assert.ok(strokes.some((s) => s.colour === '#805000'), 'a bounce mark\'s edge');
      assert.ok(filled.includes('#e09010'), `a bounce mark's fill in ${JSON.stringify(filled)}`);
      for (const text of [...Titles, 'Rörelseenergi', 'Lägesenergi', 'Summa', 'Tid t (s)',
        'Merkurius', 'Jupiter (hypotetiskt)']) {
        assert.ok(written.includes(text), `"${text}" in ${JSON.stringify(written)}`);
      }

      const seen = await page.evaluate(() => ({
        headings: [...document.querySelectorAll('#bounceLog thead th')].map((th) => th.textContent),
        name: document.getElementById('diagramCanvas').getAttribute('aria-label'),
      }));
      assert.deepEqual(seen.headings, Headings);
      assert.equal(seen.name, 'Diagram över höjd, hastighet och energi');
      await page.close();
    });

    // Tellus, dropped from 10 m, Studsfaktor 70 %: the log's head shows h₀ and k, every bounce
    // keeps 70 % of its kinetic energy, the flight before it loses a little (the 10 ms step),
    // the time since the release grows with the bounces' times, and the note says why.
    test('the bounce log explains itself: h₀ and k, the energy at each bounce, the flight', async () => {
      const page = await openStartedPage(browser, server.url,
        { query: '?provklocka&kropp=Tellus&studsfaktor=70&hojd=10&massa=1' });
      await page.evaluate(() => window.tyngdlek.step(1000));
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden &&
        document.querySelectorAll('#bounceLogBody tr').length >= 4);
      const seen = await page.evaluate(() => ({
        head: document.getElementById('bounceLogHead').textContent,
        why: document.getElementById('bounceLogWhy').textContent,
        rows: [...document.querySelectorAll('#bounceLogBody tr')]
          .map((tr) => [...tr.cells].map((td) => td.textContent)),
      }));
      assert.equal(seen.head, 'h₀ = 10,000 m   k = 70 %');
      assert.match(seen.why, /10 ms/);
      const number = (text) => Number(text.replace(',', '.'));
      const releasedAt = number(seen.rows[0][1]) - number(seen.rows[0][8]);
      for (const cells of seen.rows) {
        assert.equal(cells.length, 9, JSON.stringify(cells));
        const [before, after, flight, since] = cells.slice(5).map(number);
        assert.match(cells[5], /^\d+,\d\d$/, 'a decimal comma');
        assert.ok(Math.abs(after / before - 0.7) < 0.001, `${after} / ${before}`);
        assert.ok(flight < 0 && -flight < 0.05 * before, `flight ${flight} of ${before}`);
        assert.ok(Math.abs(number(cells[1]) - since - releasedAt) < 0.006, JSON.stringify(cells));
      }
      await page.close();
    });
  });
}
