// The page in Debian's Chromium, headless: what a pupil does with it, checked against the
// desktop's reference, tyngdlek-sim. The clock is stepped by the test (?provklocka) wherever
// the result depends on the number of ticks, so a slow machine changes nothing.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import {
  inkDifference, launch, openPage, readoutIds, scenePoint, serve, sim, simRows, stepAndRead,
} from './support.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const text = (page, id) => page.locator(`#${id}`).textContent();

// Answers the open dialog with a key and waits until the page has taken the answer: a dialog
// looks closed a task before its close event, where the page reads the answer, comes.
async function answerDialog(page, id, key = 'Enter') {
  await page.evaluate((dialog) => {
    window.dialogClosed = new Promise((ok) =>
      document.getElementById(dialog).addEventListener('close', () => ok(), { once: true }));
  }, id);
  await page.keyboard.press(key);
  await page.evaluate(() => window.dialogClosed);
}

// The page's readout rows against tyngdlek-sim's: t, v, E, h and the ball's top.
function assertSameRows(pageRows, simTable, what) {
  assert.equal(pageRows.length, simTable.length, `${what}: number of ticks`);
  for (let i = 0; i < simTable.length; ++i) {
    assert.deepEqual(pageRows[i], simTable[i].slice(1), `${what}: tick ${simTable[i][0]}`);
  }
}

describe('the page', () => {
  test('loads from localhost, the ball falls in real time, and nothing is asked of another site', async () => {
    const page = await browser.context.newPage();
    const outside = [];
    page.on('request', (request) => {
      if (!request.url().startsWith(server.url) && !request.url().startsWith('blob:')) {
        outside.push(request.url());
      }
    });
    const errors = [];
    page.on('pageerror', (error) => errors.push(error));
    await page.goto(server.url);
    await page.locator('#startQuestion').getByText('Skall helskärmsläge inträdas?').waitFor();
    // Time stands still while the question is open; the button reads "Paus" as laid out.
    assert.equal(await text(page, 'timeReadout'), '0');
    assert.equal(await text(page, 'pauseButton'), 'Paus');
    await page.locator('#startNo').click();
    await page.waitForFunction(() => Number(document.getElementById('ball').dataset.top) > 100,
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
    assert.equal(await page.locator('#bounceField').inputValue(), '81');
    assert.equal(await page.locator('#massField').inputValue(), '10');
    assert.deepEqual(outside, []);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('works offline once it has been visited', async () => {
    const own = await serve();
    const page = await browser.context.newPage();
    await page.goto(own.url);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    await own.close();
    await browser.context.setOffline(true);
    try {
      await page.reload();
      await page.locator('#startNo').click();
      await page.waitForFunction(() => Number(document.getElementById('ball').dataset.top) > 100,
        null, { timeout: 60000 });
      assert.equal(await page.evaluate(() => document.body.dataset.failed), undefined);
    } finally {
      await browser.context.setOffline(false);
      await page.close();
    }
  });

  test('"Ja" to the start question: the scene takes the screen, and the physics its height', async () => {
    const { page } = await openPage(browser.context, server.url, { answer: '#startYes' });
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
    assert.deepEqual(shown.panel.slice(0, 2), [w - 270, 16]);
    assert.deepEqual(shown.ground.slice(0, 2), [-176, h - 60]);
    const rows = await stepAndRead(page, 600);
    assertSameRows(rows, simRows(['--separator', ',', '--client-height', String(h),
      '--outer-height', String(h), '--ticks', '600']), `full screen ${w} x ${h}`);
    await page.close();
  });

  test('the readouts are tyngdlek-sim\'s, tick for tick, through a fall and bounces', async () => {
    const { page, errors } = await openPage(browser.context, server.url);
    const rows = await stepAndRead(page, 1500);
    assertSameRows(rows, simRows(['--separator', ',', '--ticks', '1500']), 'Tellus');
    // The ball fell and came up again.
    const tops = rows.map((r) => Number(r[4]));
    const lowest = Math.max(...tops);
    assert.ok(lowest > 500, 'the ball reaches the floor');
    assert.ok(tops[tops.length - 1] < lowest, 'and bounces up');
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('the figures drawn over the readouts look as the page\'s own text would, in its place', async (t) => {
    await t.test('where the browser gives the font\'s box', () => figuresInPlace());
    // As in Firefox before 116, which gives only the ink's extent.
    await t.test('where it does not', () => figuresInPlace(() => {
      for (const name of ['fontBoundingBoxAscent', 'fontBoundingBoxDescent']) {
        Object.defineProperty(TextMetrics.prototype, name, { get: () => undefined });
      }
    }));
  });

  async function figuresInPlace(before) {
    const { page } = await openPage(browser.context, server.url, { before });
    // Mid-fall, so that every readout has figures; the scene scaled up, scaled down beside the
    // diagram, and scaled down in a smaller window.
    await page.evaluate(() => window.tyngdlek.step(137));
    for (const [width, height, diagram] of [[1366, 768, false], [1366, 768, true], [1024, 600, true]]) {
      await page.setViewportSize({ width, height });
      if (diagram !== await page.locator('#lessonTools').isVisible()) {
        await page.keyboard.press(diagram ? 'Control+g' : 'Escape');
      }
      await page.evaluate(() => new Promise((ok) => requestAnimationFrame(() => requestAnimationFrame(ok))));
      for (const id of readoutIds) {
        const clip = await page.locator(`#${id}`).boundingBox();
        const face = page.locator('.readout-face');
        const drawn = await page.screenshot({ clip });
        await face.evaluate((canvas) => { canvas.style.visibility = 'hidden'; });
        const written = await page.screenshot({ clip });
        await face.evaluate((canvas) => { canvas.style.visibility = ''; });
        const { differing, ink } = await inkDifference(browser.context, drawn, written);
        assert.ok(ink > 20, `${id} at ${width} x ${height}: the text is there`);
        assert.ok(differing <= ink / 4, `${id} at ${width} x ${height}: ${differing} of ${ink} pixels differ`);
      }
    }
    await page.close();
  }

  test('while the ball runs, the text a screen reader reads follows the drawn figures', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.evaluate(() => window.tyngdlek.startClock());
    const seconds = (text) => Number(text.replace(',', '.'));
    const seen = new Set();
    for (let i = 0; i < 15; ++i) {
      await page.waitForTimeout(100);
      const [written, drawn] = await page.evaluate(() => [
        document.getElementById('timeReadout').textContent, window.tyngdlek.readoutsShown()[0]]);
      // At most a quarter second behind, and one frame's ticks.
      const behind = seconds(drawn) - seconds(written);
      assert.ok(behind >= 0 && behind <= 0.5, `drawn ${drawn}, text ${written}`);
      seen.add(written);
    }
    assert.ok(seen.size >= 3, `the text changed as time went on: ${[...seen].join(' ')}`);
    // Paused, the text says what is drawn at once.
    await page.locator('#pauseButton').click();
    assert.equal(await text(page, 'timeReadout'),
      await page.evaluate(() => window.tyngdlek.readoutsShown()[0]));
    await page.close();
  });

  test('the body, bounce factor and mass chosen in the panel give tyngdlek-sim\'s readouts', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.locator('#bodyList').selectOption({ label: 'Tellus/Månen' });
    // selectOption sets the selection only; the desktop applies a body on the pointer's release.
    assert.equal(await text(page, 'accelerationReadout'), '9,8');
    await page.locator('#bodyList option', { hasText: 'Mars' }).click();
    assert.equal(await text(page, 'accelerationReadout'), '3,7');
    await page.locator('#bounceField').fill('');
    await page.locator('#bounceField').pressSequentially('95');
    await page.locator('#massField').fill('');
    await page.locator('#massField').pressSequentially('250');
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
    const { page } = await openPage(browser.context, own.url);
    const shown = () => page.locator('#background').evaluate((e) => decodeURIComponent(e.style.backgroundImage));
    await page.waitForFunction(() => document.getElementById('background').style.backgroundImage !== '');
    assert.match(await shown(), /\/Tellus\.bmp"\)$/);
    await page.locator('#bodyList option', { hasText: 'Mars' }).click();
    await page.waitForFunction(() => document.getElementById('background').dataset.looked === 'Mars.bmp');
    assert.ok(own.requests.includes('/Mars.bmp'));
    assert.match(await shown(), /\/Tellus\.bmp"\)$/, 'no picture for Mars: the last one stays');
    await page.locator('#bodyList option', { hasText: 'Tellus/Månen' }).click();
    await page.waitForFunction(() => document.getElementById('background').style.backgroundImage.includes('Tellus-M'));
    assert.match(await shown(), /\/Tellus-Månen\.bmp"\)$/);
    await page.close();
    await own.close();
  });

  test('Ctrl+Alt+Enter in "Studsfaktor" asks for the scale; the readouts follow tyngdlek-sim --ppm', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.locator('#bounceField').press('Control+Alt+Enter');
    await page.locator('#inputBox[open]').waitFor();
    assert.equal(await text(page, 'inputPrompt'), 'Ange antalet bildpunkter per meter:');
    assert.equal(await page.locator('#inputText').inputValue(), '20');
    await page.locator('#inputText').fill('0');
    await page.keyboard.press('Enter');
    await page.locator('#messageBox[open]').waitFor();
    assert.equal(await text(page, 'messageText'),
      'Orimligt värde. Skalan måste vara mellan 1 och 100000 bildpunkter per meter.');
    await answerDialog(page, 'messageBox');
    await page.locator('#bounceField').press('Control+Alt+Enter');
    await page.locator('#inputText').fill('45');
    await answerDialog(page, 'inputBox');
    const rows = await stepAndRead(page, 800);
    assertSameRows(rows, simRows(['--separator', ',', '--ppm', '45', '--ticks', '800']), '45 px/m');
    await page.close();
  });

  test('the body list from the keyboard: the arrows select, Return applies', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.locator('#bodyList').focus();
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.locator('#bodyList').inputValue(), '3');
    assert.equal(await text(page, 'accelerationReadout'), '9,8');
    await page.keyboard.press('Enter');
    assert.equal(await text(page, 'accelerationReadout'), '1,6');
    await page.close();
  });

  test('pause and resume: the button, the Pause key, and time standing still', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.evaluate(() => window.tyngdlek.step(50));
    const before = await text(page, 'timeReadout');
    await page.locator('#pauseButton').click();
    assert.equal(await text(page, 'pauseButton'), 'Fortsätt');
    assert.equal(await page.evaluate(() => window.tyngdlek.step(100)), 0);
    assert.equal(await text(page, 'timeReadout'), before);
    await page.locator('#pauseButton').press('Space');
    assert.equal(await text(page, 'pauseButton'), 'Paus');
    assert.equal(await page.evaluate(() => window.tyngdlek.step(50)), 50);
    assert.equal(await text(page, 'timeReadout'), '1,0');
    await page.keyboard.press('Pause');
    assert.equal(await text(page, 'pauseButton'), 'Fortsätt');
    await page.close();
  });

  test('the ball dragged with the mouse, and with a finger', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.evaluate(() => window.tyngdlek.step(20));
    const ballBox = async () => page.locator('#ball').evaluate((b) => [Number(b.dataset.left), Number(b.dataset.top)]);
    let [left, top] = await ballBox();
    // Grabbed 10 px into the ball, taken 200 px right and down to a top of 300 (half a pixel
    // in, so that the page's scaling cannot round to the neighbouring pixel).
    const [x0, y0] = await scenePoint(page, left + 10.5, top + 10.5);
    const [x1, y1] = await scenePoint(page, left + 210.5, 310.5);
    await page.mouse.move(x0, y0);
    await page.mouse.down();
    assert.equal(await text(page, 'pauseButton'), 'Fortsätt', 'time stands still while held');
    await page.mouse.move(x1, y1, { steps: 8 });
    assert.deepEqual(await ballBox(), [left + 200, 300]);
    await page.mouse.up();
    assert.equal(await text(page, 'pauseButton'), 'Paus', 'a running ball runs again');
    // Let go at rest: the readouts are those of a drop from that top.
    assert.equal(await text(page, 'velocityReadout'), '0,0');
    const rows = await stepAndRead(page, 300);
    const reference = simRows(['--separator', ',', '--drop-top', '300', '--ticks', '300']);
    // Time went on from the ticks before; the motion is the drop's.
    assert.deepEqual(rows.map((r) => r.slice(1)), reference.map((r) => r.slice(2)));

    // A finger: touch events through the browser's own input, which makes pointer events.
    [left, top] = await ballBox();
    const [tx0, ty0] = await scenePoint(page, left + 15.5, top + 15.5);
    const [tx1, ty1] = await scenePoint(page, left + 15.5 - 100, 215.5);
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }],
    });
    await touch('touchStart', tx0, ty0);
    for (let i = 1; i <= 8; ++i) {
      await touch('touchMove', tx0 + ((tx1 - tx0) * i) / 8, ty0 + ((ty1 - ty0) * i) / 8);
    }
    await touch('touchEnd');
    assert.deepEqual(await ballBox(), [left - 100, 200]);
    assert.equal(await text(page, 'pauseButton'), 'Paus');
    await page.close();
  });

  test('the fields take what the desktop fields take and refuse the rest with its messages', async () => {
    const { page } = await openPage(browser.context, server.url);
    const bounce = page.locator('#bounceField');
    const mass = page.locator('#massField');
    // Letters are not typed at all; the length is limited.
    await bounce.fill('');
    await bounce.pressSequentially('a5b0-');
    assert.equal(await bounce.inputValue(), '50');
    await bounce.fill('');
    await bounce.pressSequentially('1234');
    assert.equal(await bounce.inputValue(), '100', '123 is settled to the top bound');
    // Up and Down within the bounds.
    await bounce.press('ArrowUp');
    assert.equal(await bounce.inputValue(), '100');
    await bounce.fill('');
    await bounce.pressSequentially('0');
    await bounce.press('ArrowDown');
    assert.equal(await bounce.inputValue(), '0');
    await bounce.press('ArrowUp');
    assert.equal(await bounce.inputValue(), '1');
    // A mass of 0 is refused with the desktop's message and the field goes back to 10.
    const cases = [
      ['0', 'Orimligt värde. Massan måste vara mer än 0 kg.'],
      ['1.5', 'Orimligt värde. Massan måste vara mer än 0 kg.'], // no integer: the bottom bound
    ];
    for (const [typed, refusal] of cases) {
      await mass.fill('');
      await mass.pressSequentially(typed);
      await page.locator('#messageBox[open]').waitFor();
      assert.equal(await text(page, 'messageText'), refusal);
      await answerDialog(page, 'messageBox');
      assert.equal(await mass.inputValue(), '10', `after ${typed}`);
    }
    await mass.fill('');
    await mass.pressSequentially('20000000000');
    assert.equal(await mass.inputValue(), '1000000000');
    // Ctrl+V types a control character, which the field does not take; Shift+Insert pastes,
    // and a paste too long for the field is refused whole.
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'],
      { origin: server.url });
    await page.evaluate(() => navigator.clipboard.writeText('25'));
    await mass.fill('');
    await mass.press('Control+v');
    assert.equal(await mass.inputValue(), '');
    await mass.press('Shift+Insert');
    assert.equal(await mass.inputValue(), '25');
    await page.evaluate(() => navigator.clipboard.writeText('12345678901'));
    await mass.press('Shift+Insert');
    assert.equal(await mass.inputValue(), '25');
    await page.close();
  });

  test('a double click on the scene hides and shows the panel; on the ball it does not', async () => {
    const { page } = await openPage(browser.context, server.url);
    const ball = await page.locator('#ball').evaluate((b) => [Number(b.dataset.left), Number(b.dataset.top)]);
    await page.mouse.dblclick(...(await scenePoint(page, ball[0] + 15, ball[1] + 15)));
    assert.equal(await page.locator('#panel').isVisible(), true);
    await page.mouse.dblclick(...(await scenePoint(page, 100, 300)));
    assert.equal(await page.locator('#panel').isVisible(), false);
    assert.equal(await page.locator('.readout-face').isVisible(), false, 'the figures go with it');
    // Hidden, the panel's controls are out of the keyboard's reach.
    await page.locator('body').focus();
    for (let i = 0; i < 6; ++i) {
      await page.keyboard.press('Tab');
      const inPanel = await page.evaluate(() =>
        document.getElementById('panel').contains(document.activeElement));
      assert.equal(inPanel, false);
    }
    await page.mouse.dblclick(...(await scenePoint(page, 300, 590))); // the ground
    assert.equal(await page.locator('#panel').isVisible(), true);
    assert.equal(await page.locator('.readout-face').isVisible(), true);
    await page.close();
  });

  test('a double tap with a finger hides and shows the panel; slow or apart taps do not', async () => {
    const { page } = await openPage(browser.context, server.url);
    // Touch events through the browser's own input: it makes the pointer, mouse-compatibility
    // and gesture events (taps, the double tap's dblclick) a tablet's browser makes.
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    const tap = async ([x, y]) => {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    };
    const pause = (ms) => new Promise((ok) => setTimeout(ok, ms));
    const panelShown = async () => {
      // What the taps make arrives after the touch events; let it all be handled first.
      await page.evaluate(() => new Promise((ok) => setTimeout(ok, 500)));
      return page.locator('#panel').isVisible();
    };
    const ball = await page.locator('#ball').evaluate((b) => [Number(b.dataset.left), Number(b.dataset.top)]);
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
      await pause(gap);
      await tap(points[1] ?? points[0]);
      assert.equal(await panelShown(), shown, what);
    }
    await page.close();
  });

  test('"Släpp bollen från höjd…" puts the ball there, and refuses heights outside the scene', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.evaluate(() => window.tyngdlek.step(30));
    await page.keyboard.press('Control+h');
    await page.locator('#inputBox[open]').waitFor();
    assert.equal(await text(page, 'inputPrompt'), 'Ange bollens höjd över marken i meter:');
    assert.equal(await page.evaluate(() => window.tyngdlek.step(10)), 0, 'time stands still');
    await page.locator('#inputText').fill('12,5');
    await answerDialog(page, 'inputBox');
    assert.equal(await text(page, 'heightReadout'), '12,5');
    assert.equal(await text(page, 'pauseButton'), 'Paus');
    await page.keyboard.press('Control+h');
    await page.locator('#inputText').fill('500');
    await page.keyboard.press('Enter');
    await page.locator('#messageBox[open]').waitFor();
    assert.match(await text(page, 'messageText'), /^Orimligt värde\. Höjden måste vara mellan 0 och \d+,\d m\.$/);
    await page.keyboard.press('Escape');
    assert.equal(await text(page, 'heightReadout'), '12,5');
    await page.close();
  });

  test('"Spara mätvärden" saves the CSV tyngdlek-sim writes, and the text for a spreadsheet', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.evaluate(() => window.tyngdlek.step(900));
    const saved = async (format) => {
      await page.keyboard.press('Control+s');
      await page.locator('#saveBox[open]').waitFor();
      await page.locator(format).check();
      const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#saveOk').click()]);
      return [download.suggestedFilename(), readFileSync(await download.path(), 'utf8')];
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

  test('"Kopiera mätvärden" puts the spreadsheet text on the clipboard', async () => {
    const { page } = await openPage(browser.context, server.url);
    await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'],
      { origin: server.url });
    await page.evaluate(() => window.tyngdlek.step(250));
    await page.mouse.click(...(await scenePoint(page, 100, 300)), { button: 'right' });
    await page.locator('#sceneMenu').getByRole('menuitem', { name: 'Kopiera mätvärden' }).click();
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const lines = copied.split('\r\n');
    assert.equal(lines.length, 252);
    assert.deepEqual(lines[250].split('\t').slice(0, 5),
      simRows(['--separator', ',', '--ticks', '250']).at(-1).slice(0, 5));
    await page.close();
  });

  test('the diagram follows the recording and the bounce log fills', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.keyboard.press('Control+g');
    await page.locator('#lessonTools').waitFor();
    await page.evaluate(() => window.tyngdlek.step(3000));
    const rows = await page.locator('#bounceLogBody tr').count();
    assert.ok(rows >= 3, `bounces logged: ${rows}`);
    assert.equal(await page.locator('#bounceLogBody tr').first().locator('td').first().textContent(), '1');
    // The canvas has been drawn on: curves in the body's colour (Tellus, blue).
    const coloured = await page.locator('#diagramCanvas').evaluate((canvas) => {
      const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
      let count = 0;
      for (let i = 0; i < data.length; i += 4) {
        if (data[i] === 0x1f && data[i + 1] === 0x77 && data[i + 2] === 0xb4) ++count;
      }
      return count;
    });
    assert.ok(coloured > 100, `pixels of the curves: ${coloured}`);
    // Pointing reads off the nearest tick's values.
    const canvasBox = await page.locator('#diagramCanvas').boundingBox();
    await page.mouse.move(canvasBox.x + canvasBox.width / 2, canvasBox.y + canvasBox.height / 2);
    assert.match(await text(page, 'diagramReadout'),
      /^t = \d+,\d\d s {3}h = [-−]?\d+,\d{3} m {3}v = [-−]?\d+,\d{3} m\/s {3}Ek = \d+,\d\d J {3}Ep = [-−]?\d+,\d\d J {3}E = \d+,\d\d J$/);
    await page.locator('#showAllButton').click();
    assert.equal(await page.locator('#showAllButton').getAttribute('aria-pressed'), 'true');
    await page.keyboard.press('Escape');
    assert.equal(await page.locator('#lessonTools').isVisible(), false);
    await page.close();
  });

  test('the diagram is drawn again at its new size when the window changes, also paused', async () => {
    // A tablet turned from landscape to portrait while the ball stands still: the canvas is
    // drawn again at its new size, not left stretched until time goes on.
    const { page } = await openPage(browser.context, server.url);
    await page.keyboard.press('Control+g');
    await page.locator('#lessonTools').waitFor();
    await page.evaluate(() => {
      window.tyngdlek.step(300);
      window.tyngdlek.startClock();
    });
    await page.keyboard.press('Pause');
    assert.equal(await text(page, 'pauseButton'), 'Fortsätt');
    const size = () => page.locator('#diagramCanvas').evaluate((canvas) => ({
      drawn: [canvas.width, canvas.height],
      shown: [Math.round(canvas.clientWidth * devicePixelRatio),
        Math.round(canvas.clientHeight * devicePixelRatio)],
    }));
    let before = await size();
    assert.deepEqual(before.drawn, before.shown);
    for (const [width, height] of [[768, 1024], [1366, 768]]) {
      await page.setViewportSize({ width, height });
      await page.waitForFunction(() => new Promise((ok) => setTimeout(() => ok(true), 300)));
      const after = await size();
      assert.notDeepEqual(after.shown, before.shown, `${width}×${height}: the canvas changed size`);
      assert.deepEqual(after.drawn, after.shown, `${width}×${height}`);
      before = after;
    }
    await page.close();
  });

  test('axe-core finds no violations, with the panel, the diagram and a question', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.evaluate(() => window.tyngdlek.step(600));
    // Evaluated by the test's own channel: the page's policy lets no inline script run.
    await page.evaluate(axeSource);
    const check = async (what) => {
      const result = await page.evaluate(() => window.axe.run(document));
      const found = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`);
      assert.deepEqual(found, [], what);
    };
    await check('the page');
    await page.keyboard.press('Control+g');
    await page.locator('#lessonTools').waitFor();
    await check('with the diagram');
    await page.keyboard.press('Control+h');
    await page.locator('#inputBox[open]').waitFor();
    await check('with the height question');
    await page.close();
  });
});
