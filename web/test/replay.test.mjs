// "Steg bakåt", the time line, "Fortsätt härifrån" and the energy bars on the page, in the
// three engines a class has: the keys and the menu as a pupil uses them, every tick shown
// against tyngdlek-sim's row, the question before ticks are dropped, and the run going on
// from the tick shown as the tool runs.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine, openStartedPage } from './engines.mjs';
import { serve, simRows, stepAndRead } from './support.mjs';

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

// What the panel and the scene show now: [t, v, E, h, top], as stepAndRead reads them.
function shown(page) {
  return page.evaluate(() => {
    const [t, v, e, , h] = window.tyngdlek.readoutsShown();
    return [t, v, e, h, String(Number(document.getElementById('ball').dataset.top))];
  });
}

const text = (page, id) => page.evaluate((i) => document.getElementById(i)?.textContent ?? null, id);
const visible = (page, id) => page.evaluate((i) => {
  const element = document.getElementById(i);
  return element !== null && !element.hidden && element.getBoundingClientRect().width > 0;
}, id);

for (const name of engineNames) {
  describe(`replay in ${name}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(name);
    });
    after(async () => {
      await browser?.close();
    });

    test('back tick by tick as the tool printed them, then on from there as the tool runs', async () => {
      const page = await openStartedPage(browser, server.url);
      const reference = simRows(['--separator', ',', '--ticks', '440']);
      await stepAndRead(page, 300);
      assert.equal(await visible(page, 'timeLine'), false, 'no time line while running');
      await page.click('#pauseButton');
      assert.equal(await visible(page, 'timeLine'), true);
      assert.equal(await text(page, 'timeLineCaption'), 'Nu: tick 300, t = 3,0 s');
      await page.focus('#bodyList');
      for (let tick = 299; tick >= 240; --tick) {
        await page.press(',');
        assert.deepEqual(await shown(page), reference[tick - 1].slice(1), `tick ${tick}`);
      }
      assert.equal(await text(page, 'timeLineCaption'), 'Visar tick 240 av 300, t = 2,4 s');
      assert.match(await text(page, 'status'), /^Tick 240: tid 2,4 s, hastighet /);
      // In a number field the comma is the field's.
      await page.focus('#massField');
      await page.press(',');
      assert.equal(await text(page, 'timeLineCaption'), 'Visar tick 240 av 300, t = 2,4 s');

      // H asks; Nej keeps everything.
      await page.focus('#bodyList');
      await page.press('h');
      await page.waitFor(() => document.getElementById('continueHereBox')?.open);
      assert.equal(await text(page, 'continueHereText'),
        'Fortsätta från tick 240 (t = 2,4 s)? Det som spelats in efter det, 60 tick, tas bort ' +
        'ur inspelningen och diagrammet.');
      await page.click('#continueHereNo');
      await page.waitFor(() => !document.getElementById('continueHereBox').open);
      assert.equal(await text(page, 'timeLineCaption'), 'Visar tick 240 av 300, t = 2,4 s');
      // Ja goes on from the tick shown.
      await page.press('h');
      await page.waitFor(() => document.getElementById('continueHereBox')?.open);
      await page.click('#continueHereYes');
      await page.waitFor(() => document.getElementById('timeLineCaption').textContent ===
        'Nu: tick 240, t = 2,4 s');
      assert.deepEqual(await shown(page), reference[239].slice(1));
      await page.click('#pauseButton');
      const rows = await stepAndRead(page, 200);
      rows.forEach((row, i) => assert.deepEqual(row, reference[240 + i].slice(1), `tick ${241 + i}`));
      await page.close();
    });

    test('the diagram marks the tick shown; going on from it brings back its body', async () => {
      const page = await openStartedPage(browser, server.url);
      await stepAndRead(page, 150);
      // Tellus/Månen from the list, as a pupil chooses it with the keyboard.
      await page.focus('#bodyList');
      await page.press('ArrowDown');
      await page.press('Enter');
      assert.equal(await page.evaluate(() => document.getElementById('bodyList').selectedIndex), 3);
      await stepAndRead(page, 100);
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden);
      await page.click('#pauseButton');
      await page.focus('#bodyList');
      await page.press(',');
      assert.match(await text(page, 'diagramReadout'), /^t = 2,49 s/);
      for (let i = 0; i < 149; ++i) await page.press(',');
      assert.equal(await text(page, 'timeLineCaption'), 'Visar tick 100 av 250, t = 1,0 s');
      assert.match(await text(page, 'diagramReadout'), /^t = 1,00 s/);
      assert.equal(await text(page, 'accelerationReadout'), '9,8');
      await page.press('h');
      await page.waitFor(() => document.getElementById('continueHereBox')?.open);
      await page.click('#continueHereYes');
      await page.waitFor(() => document.getElementById('timeLineCaption').textContent ===
        'Nu: tick 100, t = 1,0 s');
      assert.equal(await page.evaluate(() => document.getElementById('bodyList').selectedIndex), 2);
      assert.equal(await text(page, 'accelerationReadout'), '9,8');
      await page.close();
    });

    test('the energy bars beside the ball, shown and hidden with E', async () => {
      const page = await openStartedPage(browser, server.url);
      assert.equal(await visible(page, 'energyBars'), false);
      await page.focus('#bodyList');
      await page.press('e');
      assert.equal(await visible(page, 'energyBars'), true);
      await stepAndRead(page, 150);
      const bars = await page.evaluate(() => {
        const box = document.getElementById('energyBars').getBoundingClientRect();
        const ball = document.getElementById('ball').getBoundingClientRect();
        const rows = [...document.querySelectorAll('#energyBars .energy-bar')]
          .map((row) => [...row.querySelectorAll('span')].map((span) => span.textContent));
        return { right: box.right, ballLeft: ball.left, rows };
      });
      assert.ok(bars.right < bars.ballLeft, `bars ${bars.right}, ball ${bars.ballLeft}`);
      assert.deepEqual(bars.rows.map(([label]) => label), ['Rörelseenergi', 'Lägesenergi', 'Summa',
        'Avgiven vid studsar', 'I flykten (steget 10 ms)', 'Vid släppet']);
      // Two decimals and the panel's comma; the kinetic energy is the panel's.
      for (const [, value] of bars.rows) assert.match(value, /^-?\d+,\d\d J$/);
      const kinetic = Number(bars.rows[0][1].replace(' J', '').replace(',', '.'));
      const panel = Number((await shown(page))[2].replace(',', '.'));
      assert.ok(Math.abs(kinetic - panel) <= 0.051, `bars ${kinetic}, panel ${panel}`);
      assert.equal(bars.rows[3][1], '0,00 J', 'no bounce yet');
      await page.press('e');
      assert.equal(await visible(page, 'energyBars'), false);
      await page.close();
    });
  });
}
