// "Spara diagram som bild…" on the page, in the three engines: the download is a PNG named as
// the catalogue names it, of the canvas's own size, showing the curves in the body's colour.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine, openStartedPage } from './engines.mjs';
import { serve } from './support.mjs';

const Tellus = [0x1f, 0x5f, 0xbf]; // the diagram view's colour of Tellus, blue
const Signature = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

for (const name of engineNames) {
  describe(`"Spara diagram som bild" in ${name}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(name);
    });
    after(async () => {
      await browser?.close();
    });

    test('the download is a PNG of the canvas, with the curves in the body\'s colour', async () => {
      const page = await openStartedPage(browser, server.url);
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden &&
        document.getElementById('diagramCanvas').width > 1);
      await page.evaluate(() => window.tyngdlek.step(1500));
      assert.equal(await page.evaluate(() =>
        document.getElementById('saveImageButton').textContent), 'Spara diagram som bild…');
      const { name: file, content } = await page.download(() => page.click('#saveImageButton'));
      // The canvas as it was saved (WebKit settles its layout a little after the section opens).
      const canvas = await page.evaluate(() => {
        const c = document.getElementById('diagramCanvas');
        return [c.width, c.height];
      });
      assert.equal(file, 'tyngdlek-diagram.png');
      assert.deepEqual([...content.subarray(0, 8)], Signature);
      assert.equal(content.toString('latin1', 12, 16), 'IHDR');
      assert.deepEqual([content.readUInt32BE(16), content.readUInt32BE(20)], canvas);
      // The file's pixels, as the browser's own decoder reads the saved bytes back.
      const counts = await page.evaluate(async ([base64, colour]) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const image = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const scratch = document.createElement('canvas');
        scratch.width = image.width;
        scratch.height = image.height;
        const g = scratch.getContext('2d');
        g.drawImage(image, 0, 0);
        const data = g.getImageData(0, 0, image.width, image.height).data;
        let body = 0;
        let white = 0;
        for (let i = 0; i < data.length; i += 4) {
          if (data[i] === colour[0] && data[i + 1] === colour[1] && data[i + 2] === colour[2]) ++body;
          if (data[i] === 255 && data[i + 1] === 255 && data[i + 2] === 255 && data[i + 3] === 255) ++white;
        }
        return { body, white, all: data.length / 4 };
      }, [content.toString('base64'), Tellus]);
      assert.ok(counts.body > 100, `pixels of Tellus's curves: ${counts.body}`);
      // An opaque white ground, as on the screen, not a transparent one.
      assert.ok(counts.white > counts.all / 2, `white pixels: ${counts.white} of ${counts.all}`);
      await page.close();
    });
  });
}
