// The tempo and "Steg framåt" on the page, in Chromium: the clock's rate at each tempo with
// frames fed by the test, the caption, the menu and the keys, and readouts that stay
// tyngdlek-sim's after every tick.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, openPage, scenePoint, serve, simRows, stepAndRead } from './support.mjs';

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

// What the panel and the scene show now: [t, v, E, h, top], as stepAndRead reads them.
function shown(page) {
  return page.evaluate(() => {
    const [t, v, e, , h] = window.tyngdlek.readoutsShown();
    return [t, v, e, h, String(Number(document.getElementById('ball').dataset.top))];
  });
}

// tyngdlek-sim's row after `ticks` ticks, as shown(): [t, v, E, h, top].
function simAfter(ticks) {
  return simRows(['--separator', ',', '--ticks', String(ticks)]).at(-1).slice(1);
}

async function openMenu(page) {
  await page.mouse.click(...(await scenePoint(page, 100, 300)), { button: 'right' });
  await page.locator('#sceneMenu').waitFor({ state: 'visible' });
}

async function chooseTempo(page, name) {
  await openMenu(page);
  await page.locator('#sceneMenu').getByRole('menuitemradio', { name, exact: true }).click();
}

describe('the tempo', () => {
  test('100, 25 and 10 ticks a second at 60 Hz, the readouts tyngdlek-sim\'s', async () => {
    const { page, errors } = await openPage(browser.context, server.url);
    const panelBefore = await page.locator('#panel').boundingBox();
    const cases = [
      { name: 'Sakta (¼)', perSecond: 25, caption: 'Sakta (¼)' },
      { name: 'Mycket sakta (1/10)', perSecond: 10, caption: 'Mycket sakta (1/10)' },
      { name: 'Normal', perSecond: 100, caption: null },
      { name: 'Sakta (¼)', perSecond: 25, caption: 'Sakta (¼)' },
    ];
    let total = 0;
    for (const c of cases) {
      await chooseTempo(page, c.name);
      assert.equal(await page.evaluate(() => window.tyngdlek.ticksPerSecond()), c.perSecond, c.name);
      // Three seconds of frames at 60 Hz, then a frame rate below the tick rate (20 Hz).
      const at60 = await page.evaluate(() => window.tyngdlek.frames(180, 1000 / 60));
      assert.ok(Math.abs(at60 - 3 * c.perSecond) <= 1, `${c.name}: ${at60} ticks in 3 s at 60 Hz`);
      const at20 = await page.evaluate(() => window.tyngdlek.frames(40, 50));
      assert.ok(Math.abs(at20 - 2 * c.perSecond) <= 1, `${c.name}: ${at20} ticks in 2 s at 20 Hz`);
      total += at60 + at20;
      assert.deepEqual(await shown(page), simAfter(total), `${c.name}: after ${total} ticks`);
      const checked = await page.locator('#sceneMenu [aria-checked="true"]').allTextContents();
      assert.deepEqual(checked, [c.name]);
      const caption = page.locator('#tempoCaption');
      if (c.caption === null) {
        assert.equal(await caption.isVisible(), false, 'no caption at Normal');
      } else {
        assert.equal(await caption.textContent(), c.caption);
        // Left of the ball's column, clear of the panel, and the panel as it was.
        const box = await caption.boundingBox();
        const ball = await page.locator('#ball').boundingBox();
        assert.ok(box.width > 20 && box.x + box.width < ball.x, `caption ${JSON.stringify(box)}`);
        assert.ok(box.x + box.width < panelBefore.x);
      }
      assert.deepEqual(await page.locator('#panel').boundingBox(), panelBefore);
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('"<" and ">" take the next slower and faster tempo, not in a field', async () => {
    const { page } = await openPage(browser.context, server.url);
    const rate = () => page.evaluate(() => window.tyngdlek.ticksPerSecond());
    await page.locator('#pauseButton').focus();
    const cases = [['<', 25], ['<', 10], ['<', 10], ['>', 25], ['>', 100], ['>', 100], ['<', 25]];
    for (const [key, perSecond] of cases) {
      await page.keyboard.press(key);
      assert.equal(await rate(), perSecond, `${key} to ${perSecond}`);
    }
    await page.locator('#massField').focus();
    await page.keyboard.press('<');
    assert.equal(await rate(), 25, 'a field keeps its keys');
    await page.close();
  });
});

describe('Steg framåt', () => {
  test('from the menu and the key, one tick each, equal to tyngdlek-sim\'s', async () => {
    const { page, errors } = await openPage(browser.context, server.url);
    const ticks = () => page.evaluate(() => window.tyngdlekTicks());
    // 240 ticks, the ball close to its first bounce; then paused.
    const run = await stepAndRead(page, 240);
    assert.equal(run.length, 240);
    // Running, a step is offered as unavailable and the key does nothing.
    await openMenu(page);
    const entry = page.locator('#sceneMenu [data-action="step"]');
    assert.equal(await entry.getAttribute('aria-disabled'), 'true');
    await entry.click({ force: true });
    assert.equal(await ticks(), 240);
    await page.locator('#pauseButton').focus();
    await page.keyboard.press('.');
    assert.equal(await ticks(), 240);

    await page.locator('#pauseButton').click();
    assert.equal(await page.evaluate(() => window.tyngdlek.running()), false);
    await openMenu(page);
    assert.equal(await entry.getAttribute('aria-disabled'), 'false');
    await entry.click();
    const rows = [await shown(page)];
    await page.locator('#bodyList').focus();
    for (let i = 0; i < 29; ++i) {
      await page.keyboard.press('.');
      rows.push(await shown(page));
    }
    assert.equal(await ticks(), 270);
    const reference = simRows(['--separator', ',', '--ticks', '270']).slice(240);
    reference.forEach((row, i) => assert.deepEqual(rows[i], row.slice(1), `tick ${row[0]}`));
    assert.ok(rows.some((row, i) => i > 0 && Number(row[4]) < Number(rows[i - 1][4])),
      'the steps go through the bounce');
    assert.equal(await page.evaluate(() => window.tyngdlek.running()), false);
    assert.equal(await page.locator('#pauseButton').textContent(), 'Fortsätt');
    const [t, v] = rows.at(-1);
    assert.match(await page.locator('#status').textContent(),
      new RegExp(`^Tid ${t} s, hastighet ${v.replace(/^(-?),/, '$10,')} m/s, `));

    // In a number field the point is the field's.
    await page.locator('#bounceField').focus();
    await page.keyboard.press('.');
    assert.equal(await ticks(), 270);
    // And time goes on from the steps as from ticks.
    await page.locator('#pauseButton').click();
    const more = await stepAndRead(page, 30);
    assert.deepEqual(more.at(-1), simAfter(300));
    assert.deepEqual(errors, []);
    await page.close();
  });
});
