// Low vision: the browser's zoom enlarges the panel's text (the scene may scale, its picture is
// its meaning), and a window 320 CSS px wide shows the whole panel without sideways scrolling.
// A zoom of z is a window of 1/z the CSS pixels at z device pixels each; Chromium's device
// emulation gives exactly that (Chromium only: the other engines' drivers cannot set it).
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

// The page at a zoom of `zoom` in a 1366 × 768 window: what its panel text measures in device
// pixels, and whether every control of the panel is inside the window's width.
async function measure(zoom, width = 1366, height = 768) {
  const { page } = await openPage(browser.context, server.url);
  const cdp = await browser.context.newCDPSession(page);
  await cdp.send('Emulation.setDeviceMetricsOverride', {
    width: Math.round(width / zoom), height: Math.round(height / zoom), deviceScaleFactor: zoom,
    mobile: false,
  });
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  const shown = await page.evaluate(() => {
    const caption = document.querySelector('#motionGroup .caption');
    const controls = ['pauseButton', 'bodyList', 'bounceField', 'massField']
      .map((id) => document.getElementById(id).getBoundingClientRect());
    return {
      captionPx: caption.getBoundingClientRect().height * devicePixelRatio,
      captionCss: caption.offsetHeight, // its own size, before any scaling of the scene
      inside: controls.every((r) => r.width > 0 && r.left >= 0 && r.right <= innerWidth + 0.5),
      sideways: document.scrollingElement.scrollWidth > innerWidth + 1,
    };
  });
  await page.close();
  return shown;
}

describe('zoom and reflow (Chromium only)', () => {
  test('200 % and 400 % zoom enlarge the panel\'s text two and four times its own size', async () => {
    // Its own size: the text's CSS pixels, which the scene may scale up or down to fit.
    const own = (await measure(1)).captionCss;
    for (const zoom of [2, 4]) {
      const m = await measure(zoom);
      assert.ok(m.captionPx >= zoom * own - 0.5,
        `${zoom * 100} %: ${m.captionPx.toFixed(1)} device px, its own size ${own} px`);
      assert.ok(m.inside, `${zoom * 100} %: every control of the panel inside the window's width`);
    }
  });

  test('a window 320 CSS px wide shows the panel whole without sideways scrolling', async () => {
    const narrow = await measure(1, 320, 640);
    assert.ok(narrow.inside, 'every control of the panel inside the window\'s width');
    assert.equal(narrow.sideways, false, 'no sideways scrolling');
  });
});
