// The recording is not lost by leaving the page by accident: a finger's gesture on the scene
// or the panel does not go back a page or zoom, and leaving with measurements asks first.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { scenePoint, serve } from './support.mjs';

// The page the pupil comes from, so that the browser has a page to go back to.
const lesson = '<!doctype html><html lang="sv"><title>Lektionen</title><a href="/?provklocka">Tyngdlek</a></html>';

let server;
let browser;
before(async () => {
  server = await serve(undefined, { '/lektion.html': ['text/html; charset=utf-8', lesson] });
  browser = await chromium.launch({
    executablePath: process.env.TYNGDLEK_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run'],
  });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A tablet: touch, a phone's viewport rules; the page reached by a link from the lesson's
// page, "Nej" tapped and two seconds recorded.
async function openOnTablet() {
  const context = await browser.newContext({
    viewport: { width: 1024, height: 700 }, hasTouch: true, isMobile: true, locale: 'sv-SE',
  });
  const page = await context.newPage();
  await page.goto(`${server.url}lektion.html`);
  await page.locator('a').tap();
  await page.locator('#startNo').tap();
  await page.waitForFunction(() => document.body.dataset.started === 'true');
  await page.evaluate(() => window.tyngdlek.step(200));
  const cdp = await context.newCDPSession(page);
  return { context, page, cdp };
}

// Fingers moved from their starting points by (dx, dy) each, in ten steps.
async function gesture(cdp, starts, [dx, dy]) {
  const points = (f) => starts.map(([x, y], id) => ({ x: x + f * dx[id], y: y + f * dy[id], id }));
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points(0) });
  for (let i = 1; i <= 10; ++i) {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: points(i / 10) });
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// What the pupil sees: the page's address, the time recorded, the zoom.
const state = (page) => page.evaluate(() => ({
  address: location.pathname + location.search,
  time: document.getElementById('timeReadout')?.textContent,
  zoom: visualViewport.scale,
}));

describe('a finger on the scene or the panel (Chromium only)', () => {
  test('a swipe sideways or a pinch goes nowhere, and the recording stays', async () => {
    const cases = [
      // what, the fingers' starting points in the scene's pixels, how far each moves
      ['a swipe to the right over the scene', [[100, 300]], [[400], [0]]],
      ['a swipe to the right over the ground', [[100, 585]], [[400], [0]]],
      ['a swipe to the right over the panel', [[600, 300]], [[240], [0]]],
      ['two fingers spread over the scene', [[250, 300], [350, 300]], [[-150, 150], [0, 0]]],
    ];
    const lost = [];
    for (const [what, starts, moves] of cases) {
      const { context, page, cdp } = await openOnTablet();
      try {
        const recorded = await state(page);
        assert.deepEqual(recorded, { address: '/?provklocka', time: '2,0', zoom: 1 }, what);
        const points = [];
        for (const [x, y] of starts) points.push(await scenePoint(page, x, y));
        const scale = await page.evaluate(() => {
          const scene = document.getElementById('scene');
          return scene.getBoundingClientRect().width / scene.offsetWidth;
        });
        await gesture(cdp, points, moves.map((m) => m.map((d) => d * scale)));
        // Going back or zooming follows the fingers' release; give it the time it takes.
        await page.waitForEvent('framenavigated', { timeout: 2000 }).catch(() => {});
        const after = await state(page);
        if (JSON.stringify(after) !== JSON.stringify(recorded)) lost.push(`${what}: ${JSON.stringify(after)}`);
      } finally {
        await context.close();
      }
    }
    assert.deepEqual(lost, []);
  });
});

describe('leaving the page', () => {
  test('with measurements recorded the browser asks first; without, the page goes at once', async () => {
    const cases = [
      // what, what the pupil does before leaving (after a key press, which lets a page ask),
      // whether the browser asks
      ['two seconds recorded', async (page) => {
        await page.locator('#startNo').click();
        await page.evaluate(() => window.tyngdlek.step(200));
      }, true],
      ['the measurements cleared', async (page) => {
        await page.locator('#startNo').click();
        await page.evaluate(() => window.tyngdlek.step(200));
        await page.mouse.click(...(await scenePoint(page, 100, 300)), { button: 'right' });
        await page.locator('#sceneMenu [data-action="clear"]').click();
      }, false],
      ['the start question not yet answered', async (page) => {
        await page.keyboard.press('Tab');
      }, false],
    ];
    for (const [what, act, asks] of cases) {
      const context = await browser.newContext({ viewport: { width: 1366, height: 768 }, locale: 'sv-SE' });
      try {
        const page = await context.newPage();
        await page.goto(`${server.url}?provklocka`);
        await page.locator('#startQuestion[open]').waitFor();
        await act(page);
        const dialogs = [];
        page.on('dialog', (dialog) => {
          dialogs.push(dialog.type());
          dialog.dismiss(); // the pupil stays
        });
        const left = page.waitForURL('**/lektion.html', { timeout: 2000 }).then(() => true, () => false);
        await page.evaluate(() => {
          location.href = '/lektion.html';
        });
        const gone = await left;
        assert.deepEqual({ dialogs, gone }, asks ? { dialogs: ['beforeunload'], gone: false } :
          { dialogs: [], gone: true }, what);
        if (asks) assert.equal(await page.locator('#timeReadout').textContent(), '2,0', what);
      } finally {
        await context.close();
      }
    }
  });
});
