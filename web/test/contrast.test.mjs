// Text over pictures must stand out from what is behind it (4.5:1), in every engine: here the
// credit line's white letters over the ground's light tiles. What is behind each letter pixel
// is read from the same box with the letters made transparent.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine, openStartedPage } from './engines.mjs';
import { decodePng, serve } from './support.mjs';

const luminance = (r, g, b) => {
  const c = (v) => {
    const s = v / 255;
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * c(r) + 0.7152 * c(g) + 0.0722 * c(b);
};

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

for (const name of engineNames) {
  describe(`contrast in ${name}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(name);
    });
    after(async () => {
      await browser?.close();
    });

    test('the credit line\'s letters stand out from the ground behind them', async () => {
      const page = await openStartedPage(browser, server.url);
      const [box, width] = await page.evaluate(() => {
        const r = document.getElementById('credit').getBoundingClientRect();
        return [{ left: r.left, top: r.top, right: r.right, bottom: r.bottom }, window.innerWidth];
      });
      // Two frames after a change of style, the picture on the screen shows it in every engine.
      const painted = () => page.evaluate(() => new Promise((done) =>
        requestAnimationFrame(() => requestAnimationFrame(done))));
      await painted();
      const written = decodePng(await page.screenshot());
      await page.evaluate(() => { document.getElementById('credit').style.color = 'transparent'; });
      await painted();
      const bare = decodePng(await page.screenshot());
      await page.evaluate(() => { document.getElementById('credit').style.color = ''; });
      // The screenshot's pixels per CSS pixel; the box's edge rows and columns are left out.
      const ratio = written.width / width;
      const at = (image, x, y) => {
        const i = image.channels * (y * image.width + x);
        return luminance(image.data[i], image.data[i + 1], image.data[i + 2]);
      };
      let letters = 0;
      let worst = 21;
      for (let y = Math.ceil(box.top * ratio) + 1; y < Math.floor(box.bottom * ratio) - 1; ++y) {
        for (let x = Math.ceil(box.left * ratio) + 1; x < Math.floor(box.right * ratio) - 1; ++x) {
          const behind = at(bare, x, y);
          if (at(written, x, y) - behind > 0.3) {
            ++letters;
            worst = Math.min(worst, 1.05 / (behind + 0.05));
          }
        }
      }
      assert.ok(letters > 50, `the letters are drawn (${letters} pixels)`);
      assert.ok(worst >= 4.5, `white on what is behind it: ${worst.toFixed(2)}:1`);
      await page.close();
    });
  });
}
