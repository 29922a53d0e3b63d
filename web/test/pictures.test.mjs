// The scene's pictures arriving late, as over a school's slow network: the floor and its edge
// piece still stand where the window has them (the floor's top 60 px above the bottom), in
// each of the three engines. The page places them by their heights, which a picture has only
// once it has loaded.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine } from './engines.mjs';
import { serve } from './support.mjs';

let server;
before(async () => {
  server = await serve(undefined, {}, { slow: { '/ground.png': 1500, '/edge.png': 1500 } });
});
after(async () => {
  await server?.close();
});

for (const engine of engineNames) {
  describe(`slow pictures in ${engine}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(engine);
    });
    after(async () => {
      await browser?.close();
    });

    test('the floor and its edge stand where the window has them', async () => {
      const page = await browser.newPage();
      try {
        await page.goto(`${server.url}?provklocka`);
        await page.click('#startNo');
        await page.waitFor(() => document.body.dataset.started === 'true');
        const placed = await page.evaluate(() => ['ground', 'edge'].map((id) => {
          const picture = document.getElementById(id);
          return [picture.offsetLeft, picture.offsetTop, picture.offsetWidth, picture.offsetHeight];
        }));
        assert.deepEqual(placed, [[-176, 546, 871, 62], [692, 569, 105, 39]]);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  });
}
