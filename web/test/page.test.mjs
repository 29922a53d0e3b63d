// The page in the three engines a class has (Chromium, Firefox ESR, WebKitGTK): what a pupil
// does with it, checked against the desktop's reference, tyngdlek-sim. The clock is stepped by
// the test (?provklocka) wherever the result depends on the number of ticks, so a slow machine
// changes nothing. WebKit's driver has no finger, so the touch tests run in the other two.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine, openStartedPage } from './engines.mjs';
import {
  inkDifference, readoutIds, scenePoint, serve, serveBefore, sim, simRows,
  stepAndRead,
} from './support.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

const text = (page, id) => page.evaluate((e) => document.getElementById(e).textContent, id);
const value = (page, id) => page.evaluate((e) => document.getElementById(e).value, id);
// Shown as Playwright's isVisible means it: a box, and not hidden by visibility.
const visible = (page, selector) => page.evaluate((s) => {
  const e = document.querySelector(s);
  return Boolean(e && e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden');
}, selector);
const waitOpen = (page, selector) => page.waitFor((s) => document.querySelector(s) !== null, selector);
const ballAt = (page) => page.evaluate(() => {
  const ball = document.getElementById('ball');
  return [Number(ball.dataset.left), Number(ball.dataset.top)];
});
const delay = (ms) => new Promise((ok) => setTimeout(ok, ms));

// The body list's option with that name, as a selector.
async function bodyOption(page, name) {
  const index = await page.evaluate((label) =>
    [...document.getElementById('bodyList').options].findIndex((o) => o.textContent === label), name);
  assert.ok(index >= 0, `the body list has ${name}`);
  return `#bodyList option:nth-child(${index + 1})`;
}

// The clipboard through the browser's own copy and paste (Ctrl+C, Ctrl+V) in a text area of
// the test's, laid in the page for the moment: no engine asks for a permission for that.
async function copyToClipboard(page, copied) {
  await page.evaluate((value) => {
    const scratch = document.createElement('textarea');
    scratch.id = 'testScratch';
    scratch.value = value;
    document.body.append(scratch);
    scratch.focus();
    scratch.select();
  }, copied);
  await page.press('Control+c');
  await page.evaluate(() => document.getElementById('testScratch').remove());
}
// What is pasted, as the paste event carries it (a text area's value would have its line ends
// made \n).
async function clipboardText(page) {
  await page.evaluate(() => {
    const scratch = document.createElement('textarea');
    scratch.id = 'testScratch';
    scratch.addEventListener('paste', (event) => {
      scratch.dataset.pasted = event.clipboardData.getData('text/plain');
    });
    document.body.append(scratch);
    scratch.focus();
  });
  await page.press('Control+v');
  return page.evaluate(() => {
    const scratch = document.getElementById('testScratch');
    scratch.remove();
    return scratch.dataset.pasted ?? null;
  });
}

// Answers the open dialog with a key and waits until the page has taken the answer: a dialog
// looks closed a task before its close event, where the page reads the answer, comes.
async function answerDialog(page, id, key = 'Enter') {
  await page.evaluate((dialog) => {
    window.dialogClosed = new Promise((ok) =>
      document.getElementById(dialog).addEventListener('close', () => ok(), { once: true }));
  }, id);
  await page.press(key);
  await page.evaluate(() => window.dialogClosed);
}

// The page's readout rows against tyngdlek-sim's: t, v, E, h and the ball's top.
function assertSameRows(pageRows, simTable, what) {
  assert.equal(pageRows.length, simTable.length, `${what}: number of ticks`);
  for (let i = 0; i < simTable.length; ++i) {
    assert.deepEqual(pageRows[i], simTable[i].slice(1), `${what}: tick ${simTable[i][0]}`);
  }
}

for (const engine of engineNames) {
  describe(`the page in ${engine}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(engine);
    });
    after(async () => {
      await browser?.close();
    });

    test('loads from localhost, the ball falls in real time, and nothing is asked of another site', async () => {
      const page = await browser.newPage();
      await page.goto(server.url);
      await page.waitFor(() => document.getElementById('startQuestion')?.textContent
        .includes('Skall helskärmsläge inträdas?'));
      // Time stands still while the question is open; the button reads "Paus" as laid out.
      assert.equal(await text(page, 'timeReadout'), '0');
      assert.equal(await text(page, 'pauseButton'), 'Paus');
      await page.click('#startNo');
      await page.waitFor(() => Number(document.getElementById('ball').dataset.top) > 100,
        null, { timeout: 60000 });
      // The window's layout: the panel 13 px inside the right edge, the floor's top 60 px above
      // the bottom, the ground ending at 695.
      const geometry = await page.evaluate(() => {
        const box = (id) => {
          const e = document.getElementById(id);
          return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight];
        };
        return { panel: box('panel'), ground: box('ground'), edge: box('edge'), scene: box('scene') };
      });
      assert.deepEqual(geometry.scene.slice(2), [862, 606]);
      assert.deepEqual(geometry.panel, [592, 16, 257, 585]);
      assert.deepEqual(geometry.ground, [-176, 546, 871, 62]);
      assert.equal(geometry.edge[0], 692);
      assert.equal(await text(page, 'accelerationReadout'), '9,8');
      assert.equal(await value(page, 'bounceField'), '81');
      assert.equal(await value(page, 'massField'), '10');
      // What the page loaded, by its own account, and by the engine's where it tells.
      const own = (url) => url.startsWith(server.url) || url.startsWith('blob:') || url.startsWith('data:');
      const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
      assert.ok(loaded.length > 0, 'the page lists what it loaded');
      assert.deepEqual(loaded.filter((url) => !own(url)), []);
      if (page.requests) {
        // The model's module, asked for with its build in the address (tyngdlek.wasm?v=…).
        assert.ok(page.requests.some((url) => url.split('?')[0] === `${server.url}tyngdlek.wasm`),
          'the engine tells the requests');
        assert.deepEqual(page.requests.filter((url) => !own(url)), []);
      }
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    test('works offline once it has been visited', async () => {
      const own = await serve();
      const page = await browser.newPage();
      try {
        await page.goto(own.url);
        await page.evaluate(async () => {
          await navigator.serviceWorker.ready;
        });
        // The server gone: nothing answers on its address any more.
        await own.close();
        await page.goto(own.url);
        await page.click('#startNo');
        await page.waitFor(() => Number(document.getElementById('ball').dataset.top) > 100,
          null, { timeout: 60000 });
        assert.equal(await page.evaluate(() => document.body.dataset.failed ?? null), null);
      } finally {
        await own.close();
        await page.close();
      }
    });

    test('"Ja" to the start question: the scene takes the screen, and the physics its height', async () => {
      const page = await openStartedPage(browser, server.url, { answer: '#startYes' });
      // The browser's own change to full screen comes a moment later. A window still smaller
      // than the screen (WebKit's test browser never goes to full screen on its display) has
      // the panel in a column of its own beside the scene, as any small window has.
      const inScene = await page.waitFor(() => document.getElementById('panel').parentElement ===
        document.getElementById('scene'), null, { timeout: 5000 }).then(() => true, () => false);
      const shown = await page.evaluate(() => {
        const box = (id) => {
          const e = document.getElementById(id);
          return [e.offsetLeft, e.offsetTop, e.offsetWidth, e.offsetHeight];
        };
        return { screen: [screen.width, screen.height], scene: box('scene'), panel: box('panel'),
          ground: box('ground') };
      });
      const [w, h] = shown.screen;
      assert.deepEqual(shown.scene.slice(2), [w, h]);
      if (inScene) {
        assert.deepEqual(shown.panel.slice(0, 2), [w - 270, 16]);
      } else {
        assert.equal(engine, 'webkit', 'only WebKit\'s test browser stays out of full screen');
        assert.ok(await page.evaluate(() => !document.getElementById('panelDock').hidden &&
          document.getElementById('panelDock').contains(document.getElementById('panel'))));
      }
      assert.deepEqual(shown.ground.slice(0, 2), [-176, h - 60]);
      const rows = await stepAndRead(page, 600);
      assertSameRows(rows, simRows(['--separator', ',', '--client-height', String(h),
        '--outer-height', String(h), '--ticks', '600']), `full screen ${w} x ${h}`);
      await page.close();
    });

    test('the readouts are tyngdlek-sim\'s, tick for tick, through a fall and bounces', async () => {
      const page = await openStartedPage(browser, server.url);
      const rows = await stepAndRead(page, 1500);
      assertSameRows(rows, simRows(['--separator', ',', '--ticks', '1500']), 'Tellus');
      // The ball fell and came up again.
      const tops = rows.map((r) => Number(r[4]));
      const lowest = Math.max(...tops);
      assert.ok(lowest > 500, 'the ball reaches the floor');
      assert.ok(tops[tops.length - 1] < lowest, 'and bounces up');
      assert.deepEqual(page.errors, []);
      await page.close();
    });

    test('the figures drawn over the readouts look as the page\'s own text would, in its place', async (t) => {
      await t.test('where the browser gives the font\'s box', () => figuresInPlace(server.url));
      // As in Firefox before 116, which gives only the ink's extent. WebKit has always given
      // the font's box (and its own box differs from the ink's more than the others' do).
      await t.test('where it does not', {
        skip: engine === 'webkit' && 'WebKit always gives the font\'s box',
      }, async () => {
        const own = await serveBefore(() => {
          for (const name of ['fontBoundingBoxAscent', 'fontBoundingBoxDescent']) {
            Object.defineProperty(TextMetrics.prototype, name, { get: () => undefined });
          }
        });
        try {
          await figuresInPlace(own.url);
        } finally {
          await own.close();
        }
      });
    });

    async function figuresInPlace(url) {
      const page = await openStartedPage(browser, url);
      // Mid-fall, so that every readout has figures; the scene scaled up, scaled down beside
      // the diagram, and scaled down in a smaller window.
      await page.evaluate(() => window.tyngdlek.step(137));
      for (const [width, height, diagram] of [[1366, 768, false], [1366, 768, true], [1024, 600, true]]) {
        await page.setViewport(width, height);
        if (diagram !== await visible(page, '#lessonTools')) {
          await page.press(diagram ? 'Control+g' : 'Escape');
          await page.waitFor((d) => !document.getElementById('lessonTools').hidden === d, diagram);
        }
        await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
        const boxes = await page.evaluate((ids) => ids.map((id) => {
          const box = document.getElementById(id).getBoundingClientRect();
          return { x: box.x * devicePixelRatio, y: box.y * devicePixelRatio,
            width: box.width * devicePixelRatio, height: box.height * devicePixelRatio };
        }), readoutIds);
        const drawn = await page.screenshot();
        await page.evaluate(() => {
          document.querySelector('.readout-face').style.visibility = 'hidden';
          return new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok)));
        });
        const written = await page.screenshot();
        await page.evaluate(() => { document.querySelector('.readout-face').style.visibility = ''; });
        readoutIds.forEach((id, i) => {
          const { differing, ink } = inkDifference(drawn, written, boxes[i]);
          assert.ok(ink > 20, `${id} at ${width} x ${height}: the text is there`);
          assert.ok(differing <= ink / 4, `${id} at ${width} x ${height}: ${differing} of ${ink} pixels differ`);
        });
      }
      await page.close();
    }

    test('while the ball runs, the text a screen reader reads follows the drawn figures', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.evaluate(() => window.tyngdlek.startClock());
      const seconds = (shown) => Number(shown.replace(',', '.'));
      const seen = new Set();
      // Read in real time, ten times a second: what is sampled is the running clock.
      for (let i = 0; i < 15; ++i) {
        await delay(100);
        const [written, drawn] = await page.evaluate(() => [
          document.getElementById('timeReadout').textContent, window.tyngdlek.readoutsShown()[0]]);
        // At most a quarter second behind, and one frame's ticks.
        const behind = seconds(drawn) - seconds(written);
        assert.ok(behind >= 0 && behind <= 0.5, `drawn ${drawn}, text ${written}`);
        seen.add(written);
      }
      assert.ok(seen.size >= 3, `the text changed as time went on: ${[...seen].join(' ')}`);
      // Paused, the text says what is drawn at once.
      await page.click('#pauseButton');
      assert.equal(await text(page, 'timeReadout'),
        await page.evaluate(() => window.tyngdlek.readoutsShown()[0]));
      await page.close();
    });

    test('the body, bounce factor and mass chosen in the panel give tyngdlek-sim\'s readouts', async () => {
      const page = await openStartedPage(browser, server.url);
      // A selection alone, as the arrow keys make it, applies nothing; the desktop applies a
      // body on the pointer's release.
      await page.evaluate(() => {
        const list = document.getElementById('bodyList');
        list.selectedIndex = [...list.options].findIndex((o) => o.textContent === 'Tellus/Månen');
        list.dispatchEvent(new Event('input', { bubbles: true }));
        list.dispatchEvent(new Event('change', { bubbles: true }));
      });
      assert.equal(await text(page, 'accelerationReadout'), '9,8');
      await page.click(await bodyOption(page, 'Mars'));
      assert.equal(await text(page, 'accelerationReadout'), '3,7');
      await page.fill('#bounceField', '95');
      await page.fill('#massField', '250');
      assert.deepEqual([await value(page, 'bounceField'), await value(page, 'massField')], ['95', '250']);
      const rows = await stepAndRead(page, 2000);
      assertSameRows(rows, simRows(['--separator', ',', '--body', 'Mars', '--bounce', '95',
        '--mass', '250', '--ticks', '2000']), 'Mars, 95 %, 250 kg');
      await page.close();
    });

    test('a body\'s background picture beside index.html is shown; a missing one changes nothing', async () => {
      // A 2 x 2 bitmap, 24 bits, bottom-up rows padded to 4 bytes.
      const bmp = (b, g, r) => {
        const pixels = Buffer.from([b, g, r, b, g, r, 0, 0, b, g, r, b, g, r, 0, 0]);
        const header = Buffer.alloc(54);
        header.write('BM', 0);
        header.writeUInt32LE(54 + pixels.length, 2);
        header.writeUInt32LE(54, 10);
        header.writeUInt32LE(40, 14);
        header.writeInt32LE(2, 18);
        header.writeInt32LE(2, 22);
        header.writeUInt16LE(1, 26);
        header.writeUInt16LE(24, 28);
        return Buffer.concat([header, pixels]);
      };
      const own = await serve(undefined, {
        '/Tellus.bmp': ['image/bmp', bmp(255, 0, 0)],
        '/Tellus-Månen.bmp': ['image/bmp', bmp(0, 0, 255)],
      });
      const page = await openStartedPage(browser, own.url);
      const shown = () => page.evaluate(() =>
        decodeURIComponent(document.getElementById('background').style.backgroundImage));
      await page.waitFor(() => document.getElementById('background').style.backgroundImage !== '');
      assert.match(await shown(), /\/Tellus\.bmp"\)$/);
      await page.click(await bodyOption(page, 'Mars'));
      await page.waitFor(() => document.getElementById('background').dataset.looked === 'Mars.bmp');
      assert.ok(own.requests.includes('/Mars.bmp'));
      assert.match(await shown(), /\/Tellus\.bmp"\)$/, 'no picture for Mars: the last one stays');
      await page.click(await bodyOption(page, 'Tellus/Månen'));
      await page.waitFor(() => document.getElementById('background').style.backgroundImage.includes('Tellus-M'));
      assert.match(await shown(), /\/Tellus-Månen\.bmp"\)$/);
      await page.close();
      await own.close();
    });

    test('Ctrl+Alt+Enter in "Studsfaktor" asks for the scale; the readouts follow tyngdlek-sim --ppm', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.focus('#bounceField');
      await page.press('Control+Alt+Enter');
      await waitOpen(page, '#inputBox[open]');
      assert.equal(await text(page, 'inputPrompt'), 'Ange antalet bildpunkter per meter:');
      assert.equal(await value(page, 'inputText'), '20');
      await page.fill('#inputText', '0');
      await page.press('Enter');
      await waitOpen(page, '#messageBox[open]');
      assert.equal(await text(page, 'messageText'),
        'Orimligt värde. Skalan måste vara mellan 1 och 100000 bildpunkter per meter.');
      await answerDialog(page, 'messageBox');
      await page.focus('#bounceField');
      await page.press('Control+Alt+Enter');
      await waitOpen(page, '#inputBox[open]');
      await page.fill('#inputText', '45');
      await answerDialog(page, 'inputBox');
      const rows = await stepAndRead(page, 800);
      assertSameRows(rows, simRows(['--separator', ',', '--ppm', '45', '--ticks', '800']), '45 px/m');
      await page.close();
    });

    test('the body list from the keyboard: the arrows select, Return applies', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.focus('#bodyList');
      await page.press('ArrowDown');
      assert.equal(await value(page, 'bodyList'), '3');
      assert.equal(await text(page, 'accelerationReadout'), '9,8');
      await page.press('Enter');
      assert.equal(await text(page, 'accelerationReadout'), '1,6');
      await page.close();
    });

    test('pause and resume: the button, the Pause key, and time standing still', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.evaluate(() => window.tyngdlek.step(50));
      const before = await text(page, 'timeReadout');
      await page.click('#pauseButton');
      assert.equal(await text(page, 'pauseButton'), 'Fortsätt');
      assert.equal(await page.evaluate(() => window.tyngdlek.step(100)), 0);
      assert.equal(await text(page, 'timeReadout'), before);
      await page.focus('#pauseButton');
      await page.press('Space');
      assert.equal(await text(page, 'pauseButton'), 'Paus');
      assert.equal(await page.evaluate(() => window.tyngdlek.step(50)), 50);
      assert.equal(await text(page, 'timeReadout'), '1,0');
      await page.press('Pause');
      assert.equal(await text(page, 'pauseButton'), 'Fortsätt');
      await page.close();
    });

    test('the ball dragged with the mouse', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.evaluate(() => window.tyngdlek.step(20));
      const [left, top] = await ballAt(page);
      // Grabbed 10 px into the ball, taken 200 px right and down to a top of 300 (half a pixel
      // in, so that the page's scaling cannot round to the neighbouring pixel).
      const [x0, y0] = await scenePoint(page, left + 10.5, top + 10.5);
      const [x1, y1] = await scenePoint(page, left + 210.5, 310.5);
      await page.mouseMove(x0, y0);
      await page.mouseDown();
      assert.equal(await text(page, 'pauseButton'), 'Fortsätt', 'time stands still while held');
      await page.mouseMove(x1, y1, { steps: 8 });
      assert.deepEqual(await ballAt(page), [left + 200, 300]);
      await page.mouseUp();
      assert.equal(await text(page, 'pauseButton'), 'Paus', 'a running ball runs again');
      // Let go at rest: the readouts are those of a drop from that top.
      assert.equal(await text(page, 'velocityReadout'), '0,0');
      const rows = await stepAndRead(page, 300);
      const reference = simRows(['--separator', ',', '--drop-top', '300', '--ticks', '300']);
      // Time went on from the ticks before; the motion is the drop's.
      assert.deepEqual(rows.map((r) => r.slice(1)), reference.map((r) => r.slice(2)));
      await page.close();
    });

    test('the ball dragged with a finger', { skip: engine === 'webkit' && 'its driver has no finger' }, async () => {
      const page = await openStartedPage(browser, server.url);
      await page.evaluate(() => window.tyngdlek.step(20));
      const [left, top] = await ballAt(page);
      const [tx0, ty0] = await scenePoint(page, left + 15.5, top + 15.5);
      const [tx1, ty1] = await scenePoint(page, left + 15.5 - 100, 215.5);
      await page.touchStart(tx0, ty0);
      assert.equal(await text(page, 'pauseButton'), 'Fortsätt', 'time stands still while held');
      for (let i = 1; i <= 8; ++i) {
        await page.touchMove(tx0 + ((tx1 - tx0) * i) / 8, ty0 + ((ty1 - ty0) * i) / 8);
      }
      await page.touchEnd();
      assert.deepEqual(await ballAt(page), [left - 100, 200]);
      assert.equal(await text(page, 'pauseButton'), 'Paus');
      await page.close();
    });

    test('a double tap with a finger hides and shows the panel; slow or apart taps do not', {
      skip: engine === 'webkit' && 'its driver has no finger',
    }, async () => {
      const page = await openStartedPage(browser, server.url);
      const tap = async ([x, y]) => {
        await page.touchStart(x, y);
        await page.touchEnd();
      };
      // What a tap makes (the pointer events, then the click, and a double tap's dblclick
      // right after it) arrives after the touch events: the panel is read once both taps'
      // clicks have come, and the task that brought the last one has ended.
      await page.evaluate(() => {
        window.clicks = 0;
        document.addEventListener('click', () => { window.clicks += 1; }, true);
      });
      const panelShown = async () => {
        await page.waitFor(() => window.clicks >= 2);
        await page.evaluate(() => new Promise((ok) => setTimeout(ok, 0)));
        await page.evaluate(() => { window.clicks = 0; });
        return visible(page, '#panel');
      };
      const ball = await ballAt(page);
      const background = await scenePoint(page, 100, 300);
      const ground = await scenePoint(page, 300, 590);
      const cases = [
        // what, the two taps, the pause between them (ms), the panel shown afterwards
        ['a double tap on the ball', [await scenePoint(page, ball[0] + 15, ball[1] + 15)], 50, true],
        ['a double tap on the scene', [background], 50, false],
        ['two taps half a second apart', [background], 600, false],
        ['two quick taps 100 px apart', [ground, await scenePoint(page, 400, 590)], 50, false],
        ['a double tap on the ground', [ground], 50, true],
      ];
      for (const [what, points, gap, shown] of cases) {
        await tap(points[0]);
        await delay(gap);
        await tap(points[1] ?? points[0]);
        assert.equal(await panelShown(), shown, what);
      }
      await page.close();
    });

    test('the fields take what the desktop fields take and refuse the rest with its messages', async () => {
      const page = await openStartedPage(browser, server.url);
      // Letters are not typed at all; the length is limited.
      await page.fill('#bounceField', 'a5b0-');
      assert.equal(await value(page, 'bounceField'), '50');
      await page.fill('#bounceField', '1234');
      assert.equal(await value(page, 'bounceField'), '100', '123 is settled to the top bound');
      // Up stays at the top bound; Down at 0 offers -1, which is refused with the desktop's
      // message, and the field goes back to 0.
      await page.press('ArrowUp');
      assert.equal(await value(page, 'bounceField'), '100');
      await page.fill('#bounceField', '0');
      await page.press('ArrowDown');
      await waitOpen(page, '#messageBox[open]');
      assert.equal(await text(page, 'messageText'),
        'Orimligt värde. Studsfaktorn måste vara mer än eller lika med 0 %.');
      await answerDialog(page, 'messageBox');
      assert.equal(await value(page, 'bounceField'), '0');
      await page.press('ArrowUp');
      assert.equal(await value(page, 'bounceField'), '1');
      // A mass of 0 is refused with the desktop's message and the field goes back to 10.
      const cases = [
        ['0', 'Orimligt värde. Massan måste vara mer än 0 kg.'],
        ['1.5', 'Orimligt värde. Massan måste vara mer än 0 kg.'], // no integer: the bottom bound
      ];
      for (const [typed, refusal] of cases) {
        await page.fill('#massField', typed);
        await waitOpen(page, '#messageBox[open]');
        assert.equal(await text(page, 'messageText'), refusal);
        await answerDialog(page, 'messageBox');
        assert.equal(await value(page, 'massField'), '10', `after ${typed}`);
      }
      await page.fill('#massField', '20000000000');
      assert.equal(await value(page, 'massField'), '1000000000');
      await page.close();
    });

    test('Shift+Insert pastes into a field, Ctrl+V types nothing, a paste too long is refused whole', {
      // Not the page's: WebKitGTK pastes nothing on Shift+Insert, not even in a bare text area.
      skip: engine === 'webkit' && 'WebKitGTK does not paste on Shift+Insert',
    }, async () => {
      const page = await openStartedPage(browser, server.url);
      await copyToClipboard(page, '25');
      await page.fill('#massField', '');
      await page.press('Control+v');
      assert.equal(await value(page, 'massField'), '');
      await page.press('Shift+Insert');
      assert.equal(await value(page, 'massField'), '25');
      await copyToClipboard(page, '12345678901');
      await page.focus('#massField');
      await page.press('Shift+Insert');
      assert.equal(await value(page, 'massField'), '25');
      await page.close();
    });

    test('"Kopiera mätvärden" in the scene\'s menu puts the spreadsheet text on the clipboard', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.evaluate(() => window.tyngdlek.step(250));
      await page.clickAt(...(await scenePoint(page, 100, 300)), { button: 'right' });
      const item = '#sceneMenu [data-action="copy"]';
      await page.waitFor((s) => document.querySelector(s).getClientRects().length > 0, item);
      assert.equal(await page.evaluate((s) => document.querySelector(s).textContent, item), 'Kopiera mätvärden');
      await page.click(item);
      await page.waitFor(() => document.getElementById('status').textContent !== '');
      // The page's line ends are a spreadsheet's \r\n; WebKit puts text on the clipboard with
      // the system's own.
      const lines = (await clipboardText(page)).split(engine === 'webkit' ? '\n' : '\r\n');
      assert.equal(lines.length, 252);
      assert.deepEqual(lines[250].split('\t').slice(0, 5),
        simRows(['--separator', ',', '--ticks', '250']).at(-1).slice(0, 5));
      await page.close();
    });

    test('a double click on the scene hides and shows the panel; on the ball it does not', async () => {
      const page = await openStartedPage(browser, server.url);
      const ball = await ballAt(page);
      await page.dblclickAt(...(await scenePoint(page, ball[0] + 15, ball[1] + 15)));
      assert.equal(await visible(page, '#panel'), true);
      await page.dblclickAt(...(await scenePoint(page, 100, 300)));
      assert.equal(await visible(page, '#panel'), false);
      assert.equal(await visible(page, '.readout-face'), false, 'the figures go with it');
      // Hidden, the panel's controls are out of the keyboard's reach.
      await page.evaluate(() => document.activeElement?.blur());
      for (let i = 0; i < 6; ++i) {
        await page.press('Tab');
        const inPanel = await page.evaluate(() =>
          document.getElementById('panel').contains(document.activeElement));
        assert.equal(inPanel, false);
      }
      await page.dblclickAt(...(await scenePoint(page, 300, 590))); // the ground
      assert.equal(await visible(page, '#panel'), true);
      assert.equal(await visible(page, '.readout-face'), true);
      await page.close();
    });

    test('"Släpp bollen från höjd…" puts the ball there, and refuses heights outside the scene', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.evaluate(() => window.tyngdlek.step(30));
      await page.press('Control+h');
      await waitOpen(page, '#inputBox[open]');
      assert.equal(await text(page, 'inputPrompt'), 'Ange bollens höjd över marken i meter:');
      assert.equal(await page.evaluate(() => window.tyngdlek.step(10)), 0, 'time stands still');
      await page.fill('#inputText', '12,5');
      await answerDialog(page, 'inputBox');
      assert.equal(await text(page, 'heightReadout'), '12,5');
      assert.equal(await text(page, 'pauseButton'), 'Paus');
      await page.press('Control+h');
      await waitOpen(page, '#inputBox[open]');
      await page.fill('#inputText', '500');
      await page.press('Enter');
      await waitOpen(page, '#messageBox[open]');
      assert.match(await text(page, 'messageText'), /^Orimligt värde\. Höjden måste vara mellan 0 och \d+,\d m\.$/);
      await answerDialog(page, 'messageBox', 'Escape');
      assert.equal(await text(page, 'heightReadout'), '12,5');
      await page.close();
    });

    test('"Spara mätvärden" saves the CSV tyngdlek-sim writes, and the text for a spreadsheet', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.evaluate(() => window.tyngdlek.step(900));
      const saved = async (format) => {
        await page.press('Control+s');
        await waitOpen(page, '#saveBox[open]');
        await page.click(format);
        assert.equal(await page.evaluate((f) => document.querySelector(f).checked, format), true);
        const { name, content } = await page.download(() => page.click('#saveOk'));
        return [name, content.toString('utf8')];
      };
      const [csvName, csv] = await saved('#saveCsv');
      assert.equal(csvName, 'tyngdlek-mätvärden.csv');
      const seven = csv.split('\r\n').map((line) => line.split(',').slice(0, 7).join(',')).join('\r\n');
      assert.equal(seven, sim(['--format', 'csv', '--ticks', '900']));
      const [textName, tab] = await saved('#saveText');
      assert.equal(textName, 'tyngdlek-mätvärden.txt');
      const lines = tab.split('\r\n');
      assert.equal(lines.length, 902); // header, 900 ticks, the last line end
      // With the page's decimal comma; the readouts as the panel writes them.
      assert.deepEqual(lines[900].split('\t').slice(0, 5),
        simRows(['--separator', ',', '--ticks', '900']).at(-1).slice(0, 5));
      await page.close();
    });

    test('the diagram follows the recording and the bounce log fills', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden);
      await page.evaluate(() => window.tyngdlek.step(3000));
      const log = await page.evaluate(() => {
        const rows = document.querySelectorAll('#bounceLogBody tr');
        return { count: rows.length, first: rows[0]?.querySelector('td')?.textContent };
      });
      assert.ok(log.count >= 3, `bounces logged: ${log.count}`);
      assert.equal(log.first, '1');
      // The canvas has been drawn on: curves in the body's colour (Tellus, blue).
      const coloured = await page.evaluate(() => {
        const canvas = document.getElementById('diagramCanvas');
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let count = 0;
        for (let i = 0; i < data.length; i += 4) {
          if (data[i] === 0x1f && data[i + 1] === 0x5f && data[i + 2] === 0xbf) ++count;
        }
        return count;
      });
      assert.ok(coloured > 100, `pixels of the curves: ${coloured}`);
      // Pointing reads off the nearest tick's values.
      const [cx, cy] = await page.centre('#diagramCanvas');
      await page.mouseMove(cx, cy);
      await page.waitFor(() => document.getElementById('diagramReadout').textContent !== '');
      assert.match(await text(page, 'diagramReadout'),
        /^t = \d+,\d\d s {3}h = [-−]?\d+,\d{3} m {3}v = [-−]?\d+,\d{3} m\/s {3}Ek = \d+,\d\d J {3}Ep = [-−]?\d+,\d\d J {3}E = \d+,\d\d J$/);
      await page.click('#showAllButton');
      assert.equal(await page.evaluate(() =>
        document.getElementById('showAllButton').getAttribute('aria-pressed')), 'true');
      await page.press('Escape');
      assert.equal(await visible(page, '#lessonTools'), false);
      await page.close();
    });

    test('the diagram is drawn again at its new size when the window changes, also paused', async () => {
      // A tablet turned from landscape to portrait while the ball stands still: the canvas is
      // drawn again at its new size, not left stretched until time goes on.
      const page = await openStartedPage(browser, server.url);
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden);
      await page.evaluate(() => {
        window.tyngdlek.step(300);
        window.tyngdlek.startClock();
      });
      await page.press('Pause');
      assert.equal(await text(page, 'pauseButton'), 'Fortsätt');
      const size = () => page.evaluate(() => {
        const canvas = document.getElementById('diagramCanvas');
        return {
          drawn: [canvas.width, canvas.height],
          shown: [Math.round(canvas.clientWidth * devicePixelRatio),
            Math.round(canvas.clientHeight * devicePixelRatio)],
        };
      });
      let before = await size();
      assert.deepEqual(before.drawn, before.shown);
      for (const [width, height] of [[768, 1024], [1366, 768]]) {
        await page.setViewport(width, height);
        // The canvas takes its new size with the layout; the picture follows it.
        const changed = await page.waitFor((shownBefore) => {
          const canvas = document.getElementById('diagramCanvas');
          const shown = [Math.round(canvas.clientWidth * devicePixelRatio),
            Math.round(canvas.clientHeight * devicePixelRatio)];
          return shown.join() !== shownBefore.join() && canvas.width === shown[0]
            && canvas.height === shown[1];
        }, before.shown, { timeout: 5000 }).catch(() => false);
        const after = await size();
        assert.ok(changed, `${width}×${height}: drawn ${after.drawn}, shown ${after.shown}, before ${before.shown}`);
        before = after;
      }
      await page.close();
    });

    test('axe-core finds no violations, with the panel, the diagram and a question', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.evaluate(() => window.tyngdlek.step(600));
      // Given by the test's own channel: the page's policy lets no inline script run.
      await page.addScript(axeSource);
      const check = async (what) => {
        const found = await page.evaluate(async () => {
          const result = await window.axe.run(document);
          return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
        });
        assert.deepEqual(found, [], what);
      };
      await check('the page');
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden);
      await check('with the diagram');
      await page.press('Control+h');
      await waitOpen(page, '#inputBox[open]');
      await check('with the height question');
      await page.close();
    });
  });
}
