// What the page gives a screen reader beside what it shows, checked in headless Chromium: the
// bounce log changed row by row and left alone while the reader is in it, the charts read
// from the keyboard, the confirmations in the status region and gone from it afterwards, and
// the readings' text with its leading zero. (web/test/orca.test.mjs hears all of it through
// Orca itself.)
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { launch, openPage, serve } from './support.mjs';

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

// The bounce log's rows as [element, texts].
const logRows = (page) => page.evaluate(() => [...document.querySelectorAll('#bounceLogBody tr')]
  .map((tr) => [...tr.cells].map((td) => td.textContent)));

describe('the page for a reader', () => {
  test('the bounce log keeps its rows, adds the new ones and waits while the reader is in it', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.keyboard.press('Control+g');
    await page.locator('#lessonTools').waitFor();
    // Through the first bounces: the rows shown are marked, to see whether they survive.
    await page.evaluate(() => window.tyngdlek.step(1500));
    const first = await logRows(page);
    assert.ok(first.length >= 1, `bounces logged: ${first.length}`);
    await page.evaluate(() => document.querySelectorAll('#bounceLogBody tr')
      .forEach((tr) => { tr.dataset.seen = 'yes'; }));
    await page.evaluate(() => window.tyngdlek.step(1500));
    const later = await logRows(page);
    assert.ok(later.length > first.length, `more bounces: ${first.length} then ${later.length}`);
    const kept = await page.evaluate(() => [...document.querySelectorAll('#bounceLogBody tr')]
      .map((tr) => tr.dataset.seen === 'yes'));
    assert.deepEqual(kept.slice(0, first.length), first.map(() => true),
      'the rows shown before are the same elements');
    assert.deepEqual(later.slice(0, first.length - 1), first.slice(0, -1),
      'the rows before the last are unchanged');

    // The reader in the table: nothing changes until the focus leaves it.
    await page.locator('#bounceLog .log-scroll').focus();
    const held = await logRows(page);
    await page.evaluate(() => window.tyngdlek.step(1500));
    assert.deepEqual(await logRows(page), held, 'unchanged while the focus is in the table');
    await page.locator('#copyBounceLogButton').focus();
    const caught = await logRows(page);
    assert.ok(caught.length > held.length, `caught up on leaving: ${held.length} then ${caught.length}`);
    // Cleared: the rows go.
    await page.evaluate(() => {
      document.querySelector('[data-action="clear"]').click();
      window.tyngdlek.step(1);
    });
    assert.ok((await logRows(page)).length < caught.length, 'cleared with the recording');
    await page.close();
  });

  test('the charts take the focus and move a cursor through the recorded time', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.keyboard.press('Control+g');
    await page.locator('#lessonTools').waitFor();
    await page.evaluate(() => window.tyngdlek.step(500));
    const chart = page.locator('#diagramCanvas');
    await chart.focus();
    const state = () => chart.evaluate((c) => ({
      now: Number(c.getAttribute('aria-valuenow')), text: c.getAttribute('aria-valuetext'),
      description: c.getAttribute('aria-description'),
    }));
    const atEnd = await state();
    assert.equal(await chart.getAttribute('role'), 'slider');
    assert.equal(atEnd.now, 5);
    assert.match(atEnd.description, /^Höjden, hastigheten och energierna över tiden\. Vid tiden 5,0 s: höjd \d+,\d\d m, .* (1 studs|\d+ studsar) i det senaste fallet\.$/);
    // [key, the time at the cursor afterwards]
    const cases = [['ArrowLeft', 4], ['ArrowLeft', 3], ['ArrowRight', 4], ['Home', 0.01],
      ['ArrowLeft', 0.01], ['PageUp', 4.99], ['End', 5], ['ArrowRight', 5]];
    for (const [key, time] of cases) {
      await page.keyboard.press(key);
      const at = await state();
      assert.ok(Math.abs(at.now - time) < 0.015, `${key}: at ${at.now}, wanted ${time}`);
      const shown = String(at.now.toFixed(2)).replace('.', ',');
      assert.ok(at.text.startsWith(`${shown} s: höjd `), `${key}: ${at.text}`);
      assert.equal(await page.locator('#diagramReadout').textContent().then((t) => t.startsWith(`t = ${shown} s`)), true);
    }
    assert.match((await state()).text, /^5,00 s: höjd \d+,\d{3} m, hastighet -?−?\d+,\d{3} m\/s, rörelseenergi \d+,\d\d J, lägesenergi \d+,\d\d J, summa \d+,\d\d J$/);
    await page.close();
  });

  test('pause, a chosen body and a copy are said in the status region, which empties again', async () => {
    const { page } = await openPage(browser.context, server.url);
    const status = page.locator('#status');
    // [what is done, what is said]
    const cases = [
      [() => page.locator('#pauseButton').click(), 'Pausad'],
      [() => page.keyboard.press('Pause'), 'Rörelsen fortsätter'],
      [async () => {
        await page.locator('#bodyList').focus();
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Enter');
      }, 'Mars vald, acceleration 3,7 m/s²'],
    ];
    for (const [act, said] of cases) {
      await act();
      await page.waitForFunction((text) => document.getElementById('status').textContent === text, said);
    }
    await page.waitForFunction(() => document.getElementById('status').textContent === '',
      null, { timeout: 10000 });
    assert.equal(await status.textContent(), '');
    await page.close();
  });

  test('the page\'s text gives the readings with their leading zero, the drawing stays', async () => {
    const { page } = await openPage(browser.context, server.url);
    // Held at rest by a drop: velocity and energy are zero.
    await page.locator('#pauseButton').click();
    await page.keyboard.press('Control+h');
    await page.locator('#inputText').fill('10');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.querySelector('dialog[open]'));
    const [drawn, text, ball] = await page.evaluate(() => [
      window.tyngdlek.readoutsShown(),
      ['timeReadout', 'velocityReadout', 'energyReadout', 'accelerationReadout', 'heightReadout']
        .map((id) => document.getElementById(id).textContent),
      document.getElementById('ball').getAttribute('aria-description'),
    ]);
    assert.deepEqual(drawn.slice(1), [',0', ',0', '9,8', '10,0']);
    assert.deepEqual(text.slice(1), ['0,0', '0,0', '9,8', '10,0']);
    assert.equal(ball, 'Höjd över marken 10,0 m');
    await page.close();
  });
});
