// The page's layout in the three engines a class has (Chromium, Firefox, WebKit as on the
// iPad), at a laptop's, a tablet's and a phone-on-its-side's window: the boxes where a pupil
// sees and touches things, read with getBoundingClientRect and document.elementFromPoint, and
// the pixels of a screenshot where only the picture tells.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine, openStartedPage } from './engines.mjs';
import { decodePng, inkDifference, serve } from './support.mjs';

// A laptop, a tablet, a phone on its side and held upright (450 px wide: WebKit's test
// browser keeps its window at least 447 px wide for its toolbar).
const sizes = [[1366, 768], [1024, 768], [844, 390], [450, 844]];
const phones = [[844, 390], [450, 844]];

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

// Opens the diagram with its key after a few seconds of the ball's fall, and brings it into
// view where the page scrolls to it.
async function openDiagram(page) {
  await page.evaluate(() => window.tyngdlek.step(400));
  await page.press('Control+g');
  await page.waitFor(() => !document.getElementById('lessonTools').hidden &&
    document.getElementById('diagramCanvas').width > 1);
  await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
}

// A screenshot of what the page shows now: WebKit hands over the last picture it painted, so
// two frames are waited for first.
async function painted(page) {
  await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
  return decodePng(await page.screenshot());
}

// Where the diagram's parts are and what lies on top of them, in the page.
function diagramBoxes() {
  const box = (element) => {
    const r = element.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
  };
  const onTop = (element) => {
    const r = element.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return hit !== null && (hit === element || element.contains(hit));
  };
  const $ = (id) => document.getElementById(id);
  const canvas = $('diagramCanvas');
  return {
    viewport: { width: innerWidth, height: innerHeight },
    canvas: box(canvas),
    charts: window.tyngdlek.diagramCharts ? window.tyngdlek.diagramCharts() : null,
    parts: Object.fromEntries(['diagramReadout', 'bounceLogScroll', 'copyBounceLogButton']
      .map((id) => {
        const element = id === 'bounceLogScroll' ? document.querySelector('#bounceLog .log-scroll') : $(id);
        return [id, { box: box(element), onTop: onTop(element) }];
      })),
  };
}

const inside = (inner, outer, slack = 0.5) => inner.left >= outer.left - slack &&
  inner.top >= outer.top - slack && inner.right <= outer.right + slack &&
  inner.bottom <= outer.bottom + slack;

// The read-out line after the pointer went over the middle of the diagram: its text, whether
// all of it fits its box, and whether its box is in the window.
async function readoutLine(page) {
  const [x, y] = await page.evaluate(() => {
    const r = document.getElementById('diagramCanvas').getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  await page.mouseMove(x - 10, y);
  await page.mouseMove(x, y, { steps: 3 });
  return page.evaluate(() => {
    const line = document.getElementById('diagramReadout');
    const r = line.getBoundingClientRect();
    // Every word's box inside the line's (the spaces between may hang past a wrapped end).
    const words = [];
    const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      for (const word of node.data.matchAll(/\S+/g)) words.push({ node, word });
    }
    const cut = words.filter(({ node, word }) => {
      const range = document.createRange();
      range.setStart(node, word.index);
      range.setEnd(node, word.index + word[0].length);
      const w = range.getBoundingClientRect();
      return w.left < r.left - 0.5 || w.right > r.right + 0.5 || w.top < r.top - 0.5 ||
        w.bottom > r.bottom + 0.5;
    }).map(({ word }) => word[0]);
    return {
      text: line.textContent,
      cut,
      fits: cut.length === 0 && line.scrollHeight <= line.clientHeight,
      inWindow: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
    };
  });
}

// WCAG's relative luminance and contrast of two sRGB colours.
function luminance([r, g, b]) {
  const lin = (c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
function contrast(a, b) {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

// The colours inside a rectangle of a screenshot (CSS px, with the device's ratio): the most
// frequent, taken as the ground, and the one that differs most from it, taken as the text.
function groundAndInk(picture, rect, ratio) {
  const counts = new Map();
  const colours = [];
  for (let y = Math.ceil(rect.top * ratio); y < Math.floor(rect.bottom * ratio); ++y) {
    for (let x = Math.ceil(rect.left * ratio); x < Math.floor(rect.right * ratio); ++x) {
      const i = (y * picture.width + x) * picture.channels;
      const colour = [picture.data[i], picture.data[i + 1], picture.data[i + 2]];
      const key = colour.join(',');
      counts.set(key, (counts.get(key) ?? 0) + 1);
      colours.push(colour);
    }
  }
  const ground = [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number);
  let ink = ground;
  for (const colour of colours) if (contrast(colour, ground) > contrast(ink, ground)) ink = colour;
  return { ground, ink };
}

for (const name of engineNames) {
  describe(`the layout in ${name}`, () => {
    let browser;
    let page;
    before(async () => {
      browser = await launchEngine(name);
    });
    after(async () => {
      await page?.close();
      await browser?.close();
    });
    // One window for the engine, the page opened afresh in it at the size asked for.
    const open = async (width, height) => {
      if (!page) {
        page = await openStartedPage(browser, server.url, { width, height });
        return page;
      }
      // The pointer back in the corner first: a driver moves it from where it was, which a
      // smaller window may no longer hold.
      await page.mouseMove(0, 0);
      await page.setViewport(width, height);
      await page.goto(`${server.url}?provklocka`);
      await page.click('#startNo');
      await page.waitFor(() => document.body.dataset.started === 'true');
      return page;
    };

    for (const [width, height] of sizes) {
      test(`${width}×${height}: every chart, the read-out line, the bounce log and its button in view and on top`, async () => {
        await open(width, height);
        await openDiagram(page);
        const seen = await page.evaluate(diagramBoxes);
        const screen = { left: 0, top: 0, right: seen.viewport.width, bottom: seen.viewport.height };
        assert.ok(inside(seen.canvas, screen), `the diagram's canvas ${JSON.stringify(seen.canvas)} in the window ${JSON.stringify(screen)}`);
        for (const [id, part] of Object.entries(seen.parts)) {
          assert.ok(inside(part.box, screen), `${id} ${JSON.stringify(part.box)} in the window`);
          assert.ok(part.onTop, `${id} is what lies at its own centre`);
        }
        // Each chart drawn has room for its curve, and its time axis lies inside the canvas.
        assert.ok(seen.charts && seen.charts.length > 0, 'the diagram tells where its charts are');
        for (const chart of seen.charts) {
          assert.ok(chart.plot.height >= 80, `${chart.title}: the plot ${chart.plot.height} px high`);
          assert.ok(chart.axisBottom <= seen.canvas.height && chart.plot.x + chart.plot.width <= seen.canvas.width,
            `${chart.title}: the plot and its time axis inside the canvas`);
        }
        const line = await readoutLine(page);
        assert.match(line.text, /^t = \d+,\d\d s .*h = .* m .*v = .* m\/s .*Ek = .* J .*Ep = .* J .*E = −?\d+,\d\d J$/s);
        assert.ok(line.fits, `the whole read-out line fits its box: ${line.text} (cut: ${line.cut.join(' ')})`);
        assert.ok(line.inWindow, 'the read-out line in the window');
      });
    }

    test('844×390: the chart tabs draw each chart alone over the whole height, its legend whole', async () => {
      await open(844, 390);
      await page.evaluate(() => window.tyngdlek.step(200));
      // A second body, so that the legends name two.
      await page.click('#bodyList option:nth-child(9)');
      await openDiagram(page);
      const tabs = await page.evaluate(() => [...document.querySelectorAll('#chartTabs [role="tab"]')]
        .map((tab) => tab.textContent));
      assert.deepEqual(tabs, ['Höjd', 'Hastighet', 'Energi']);
      const titles = [];
      for (const [n, tab] of tabs.entries()) {
        await page.click(`#chartTabs [role="tab"]:nth-child(${n + 1})`);
        const seen = await page.evaluate(() => ({
          charts: window.tyngdlek.diagramCharts(),
          canvas: document.getElementById('diagramCanvas').getBoundingClientRect().toJSON(),
          selected: [...document.querySelectorAll('#chartTabs [role="tab"]')]
            .map((button) => button.getAttribute('aria-selected')),
        }));
        assert.equal(seen.charts.length, 1, `${tab}: one chart`);
        const [chart] = seen.charts;
        titles.push(chart.title);
        assert.deepEqual(seen.selected, tabs.map((_, i) => String(i === n)), `${tab}: the tab shown chosen`);
        // Alone, a chart has more than twice the third of the height it had among three.
        assert.ok(chart.plot.height >= seen.canvas.height * 2 / 3, `${tab}: the plot ${chart.plot.height} px of ${seen.canvas.height}`);
        assert.ok(chart.legendRight <= seen.canvas.width, `${tab}: the legend ends at ${chart.legendRight}, inside ${seen.canvas.width}`);
        assert.ok(chart.axisBottom <= seen.canvas.height, `${tab}: the time axis inside the canvas`);
      }
      assert.deepEqual(titles.map((title) => title.split(' ')[0]), ['Höjd', 'Hastighet', 'Energi']);
    });

    test('844×390: the readouts\' figures stay over their boxes in the panel\'s own column, scrolled too', async () => {
      await open(844, 390);
      await page.evaluate(() => window.tyngdlek.step(137));
      // The answered start question gives the focus to the pause button a moment later, which
      // scrolls the column to show it: the scrolling below comes after that.
      await page.waitFor(() => document.activeElement?.id === 'pauseButton', null, { timeout: 3000 })
        .catch(() => {});
      await painted(page);
      for (const scrolled of [0, 120]) {
        const seen = await page.evaluate(async (by) => {
          const dock = document.getElementById('panelDock');
          dock.scrollTop = by;
          await new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
          const face = document.querySelector('canvas.readout-face').getBoundingClientRect();
          const boxes = [...document.querySelectorAll('#motionGroup .readout')].map((box) => box.getBoundingClientRect());
          return { docked: dock.contains(document.getElementById('panel')), scrollTop: dock.scrollTop,
            face: [face.left, face.top, face.right, face.bottom],
            boxes: [boxes[0].left, boxes[0].top, boxes[0].right, boxes.at(-1).bottom] };
        }, scrolled);
        assert.ok(seen.docked, 'the panel in its own column');
        assert.equal(seen.scrollTop, scrolled, 'the column scrolls');
        seen.face.forEach((edge, i) => assert.ok(Math.abs(edge - seen.boxes[i]) <= 1,
          `scrolled ${scrolled}: the figures' canvas ${seen.face} over the boxes ${seen.boxes}`));
      }
    });

    test('the body list shows its ten entries whole, the rows filling the list evenly', async () => {
      for (const [width, height] of sizes) {
        await open(width, height);
        const list = await page.evaluate(() => {
          const select = document.getElementById('bodyList');
          select.scrollIntoView({ block: 'nearest' });
          const outer = select.getBoundingClientRect();
          const scale = outer.width / select.offsetWidth;
          const inner = {
            top: outer.top + select.clientTop * scale,
            bottom: outer.top + (select.clientTop + select.clientHeight) * scale,
            left: outer.left + select.clientLeft * scale,
          };
          const rows = [...select.options].map((option) => {
            const r = option.getBoundingClientRect();
            return { top: r.top, bottom: r.bottom };
          });
          return { inner, rows, ratio: devicePixelRatio, scrolled: select.scrollTop,
            inWindow: outer.top >= 0 && outer.bottom <= innerHeight && outer.left >= 0 && outer.right <= innerWidth };
        });
        assert.equal(list.rows.length, 10);
        assert.equal(list.scrolled, 0, 'nothing scrolled out at the top');
        assert.ok(list.inWindow, `${width}×${height}: the list in the window`);
        const above = list.rows[0].top - list.inner.top;
        const below = list.inner.bottom - list.rows[9].bottom;
        const row = list.rows[1].top - list.rows[0].top;
        assert.ok(above >= -0.5 && below >= -0.5, `${width}×${height}: the first and the last entry inside the list (${above}, ${below})`);
        assert.ok(Math.abs(above - below) <= row, `${width}×${height}: no more room below the last entry than above the first (${above}, ${below})`);
        // The first entry's letters are not cut by the list's top edge: the line of pixels
        // just inside the border carries no ink.
        const picture = await painted(page);
        const y = Math.ceil(list.inner.top * list.ratio);
        let darkest = 255;
        for (let x = Math.ceil((list.inner.left + 2) * list.ratio); x < Math.ceil((list.inner.left + 60) * list.ratio); ++x) {
          const i = (y * picture.width + x) * picture.channels;
          darkest = Math.min(darkest, (picture.data[i] + picture.data[i + 1] + picture.data[i + 2]) / 3);
        }
        assert.ok(darkest > 160, `${width}×${height}: no ink on the list's top inner edge (darkest ${darkest})`);
      }
    });

    test('the chosen body stands out, its name readable (contrast 4.5:1 at least), with the focus elsewhere and on the list', async () => {
      await open(1366, 768);
      for (const focused of [false, true]) {
        const where = await page.evaluate((focus) => {
          const select = document.getElementById('bodyList');
          if (focus) select.focus();
          const box = (option) => {
            const r = option.getBoundingClientRect();
            return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
          };
          return { ratio: devicePixelRatio, focus: document.activeElement === select,
            chosen: box(select.options[select.selectedIndex]),
            other: box(select.options[select.selectedIndex + 1]) };
        }, focused);
        assert.equal(where.focus, focused);
        const picture = await painted(page);
        const chosen = groundAndInk(picture, where.chosen, where.ratio);
        const other = groundAndInk(picture, where.other, where.ratio);
        const state = focused ? 'focused' : 'not focused';
        assert.ok(contrast(chosen.ink, chosen.ground) >= 4.5,
          `${state}: the chosen name ${chosen.ink} on ${chosen.ground}: ${contrast(chosen.ink, chosen.ground).toFixed(2)}:1`);
        assert.ok(contrast(chosen.ground, other.ground) >= 1.4,
          `${state}: the chosen entry's ground ${chosen.ground} against the others' ${other.ground}: ${contrast(chosen.ground, other.ground).toFixed(2)}:1`);
      }
    });

    test('a phone: every control at least 24×24 CSS px, with the diagram closed and open', async () => {
      const small = () => [...document.querySelectorAll('#app button, #app input, #app select, #app [tabindex="0"]')]
        .filter((element) => element.getClientRects().length > 0)
        .map((element) => {
          const r = element.getBoundingClientRect();
          return { id: element.id || element.className || element.textContent, width: r.width, height: r.height };
        })
        .filter((box) => box.width < 24 || box.height < 24);
      for (const [width, height] of phones) {
        await open(width, height);
        assert.deepEqual(await page.evaluate(small), [], `${width}×${height}: controls smaller than 24×24 with the diagram closed`);
        await openDiagram(page);
        assert.deepEqual(await page.evaluate(small), [], `${width}×${height}: controls smaller than 24×24 with the diagram open`);
      }
    });
  });
}

// Chromium only: its DevTools protocol can change the screen's pixels per CSS pixel as the
// browser's zoom does (Firefox's and WebKit's drivers cannot).
describe('the readouts after a zoom and its reset, in chromium only', { skip: !engineNames.includes('chromium') }, () => {
  test('the figures are drawn over their boxes only, nowhere else', async () => {
    const browser = await launchEngine('chromium');
    try {
      const page = await openStartedPage(browser, server.url, { width: 1366, height: 768 });
      const cdp = await page.raw.context().newCDPSession(page.raw);
      await page.evaluate(() => window.tyngdlek.step(150));
      // What the page draws with nothing but the boxes' own text where the figures are.
      const faces = () => page.evaluate(() => [...document.querySelectorAll('canvas.readout-face')]
        .filter((canvas) => !canvas.hidden).map((canvas) => {
          const r = canvas.getBoundingClientRect();
          return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
        }));
      const boxes = () => page.evaluate(() => {
        const all = [...document.querySelectorAll('#motionGroup .readout')].map((box) => box.getBoundingClientRect());
        return { left: all[0].left, top: all[0].top, right: all[0].right, bottom: all.at(-1).bottom };
      });
      const before = await page.screenshot();
      for (const [ratio, width, height] of [[1.5, 911, 512], [2, 683, 384], [1, 1366, 768]]) {
        await cdp.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: ratio, mobile: false });
        await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
        await page.evaluate(() => window.tyngdlek.step(0));
      }
      const drawn = await faces();
      const over = await boxes();
      assert.equal(drawn.length, 1, 'one canvas of figures');
      for (const side of ['left', 'top', 'right', 'bottom']) {
        assert.ok(Math.abs(drawn[0][side] - over[side]) <= 1, `the figures' canvas ${JSON.stringify(drawn[0])} over the boxes ${JSON.stringify(over)}`);
      }
      // And the scene's upper left, where a stray copy was seen, as it was before the zoom.
      const after = await page.screenshot();
      const { differing } = inkDifference(before, after, { x: 0, y: 0, width: 400, height: 200 });
      assert.equal(differing, 0, 'the scene\'s upper left unchanged by the zoom and its reset');
    } finally {
      await browser.close();
    }
  });
});
