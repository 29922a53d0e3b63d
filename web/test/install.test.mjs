// The page as an app: Chromium's own installability check (the one behind "Installera
// Tyngdlek" on a Chromebook) through the DevTools protocol, the manifest's fields as the browser
// read them, the icons as a launcher and an iPad's home screen take them, the same check
// offline from the service worker's copy, and the version the site's files carry.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { decodePng, launch, serve, siteDir } from './support.mjs';

const root = resolve(new URL('../..', import.meta.url).pathname);
// The program's version as the project declares it.
const projectVersion = /project\(Tyngdlek VERSION ([0-9.]+)/.exec(readFileSync(join(root, 'CMakeLists.txt'), 'utf8'))[1];

const rgb = (css) => css.match(/[\d.]+/g).slice(0, 3).map(Number);

describe('the page installs as an app in Chromium', () => {
  let browser;
  let server;
  let page;
  let cdp;
  before(async () => {
    browser = await launch();
    server = await serve();
    page = await browser.context.newPage();
    await page.goto(server.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    cdp = await browser.context.newCDPSession(page);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  test('the installability check finds nothing missing, and the manifest says what a class needs', async () => {
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    const { url, errors, data, manifest } = await cdp.send('Page.getAppManifest');
    assert.equal(url, `${server.url}tyngdlek.webmanifest`);
    assert.deepEqual(errors, []);
    assert.equal(manifest.name, 'Tyngdlek');
    assert.equal(manifest.description,
      'Tyngdlek i solsystemet: en boll faller och studsar under tyngdkraften på tio himlakroppar.');
    assert.equal(manifest.display, 'kStandalone');
    assert.equal(manifest.startUrl, server.url);
    assert.equal(manifest.scope, server.url);
    assert.equal(manifest.id, server.url);
    const raw = JSON.parse(data);
    assert.equal(raw.short_name, 'Tyngdlek');
    assert.equal(raw.lang, 'sv');
    // The app's window and splash in the colour the page stands on.
    const pageColour = rgb(await page.evaluate(() => getComputedStyle(document.body).backgroundColor));
    assert.deepEqual(rgb(manifest.themeColor), pageColour);
    assert.deepEqual(rgb(manifest.backgroundColor), pageColour);
    assert.deepEqual(raw.icons.map((icon) => [icon.sizes, icon.purpose]),
      [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']]);
  });

  test('the icons: the ball filling the square, or whole inside the circle a launcher or an iPad keeps', async () => {
    const { data } = await cdp.send('Page.getAppManifest');
    const pageColour = rgb(await page.evaluate(() => getComputedStyle(document.body).backgroundColor));
    const touch = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').href);
    const icons = [...JSON.parse(data).icons.map((icon) => ({ ...icon, src: new URL(icon.src, server.url).href })),
      { src: touch, sizes: '180x180', purpose: 'opaque' }];
    for (const icon of icons) {
      const response = await fetch(icon.src);
      assert.equal(response.status, 200, icon.src);
      const picture = decodePng(Buffer.from(await response.arrayBuffer()));
      const size = Number(icon.sizes.split('x')[0]);
      assert.deepEqual([picture.width, picture.height, picture.channels], [size, size, 4], icon.src);
      const at = (x, y) => [...picture.data.subarray((y * size + x) * 4, (y * size + x) * 4 + 4)];
      const middle = Math.floor(size / 2);
      if (icon.purpose === 'any') {
        // The ball touches the square's sides; around it the icon is transparent.
        assert.equal(at(0, 0)[3], 0, `${icon.src}: a corner`);
        assert.equal(at(middle, 1)[3] > 0 && at(1, middle)[3] > 0, true, `${icon.src}: the ball's edge`);
        assert.equal(at(middle, middle)[3], 255, `${icon.src}: the ball`);
      } else {
        // Opaque, on the page's colour, the ball inside the middle 80 % circle.
        let outside = 0;
        let transparent = 0;
        for (let y = 0; y < size; ++y) {
          for (let x = 0; x < size; ++x) {
            const pixel = at(x, y);
            if (pixel[3] !== 255) ++transparent;
            const dx = x + 0.5 - size / 2;
            const dy = y + 0.5 - size / 2;
            if (dx * dx + dy * dy > (0.4 * size) ** 2 && pixel.slice(0, 3).join() !== pageColour.join()) ++outside;
          }
        }
        assert.equal(transparent, 0, `${icon.src}: pixels not opaque`);
        assert.equal(outside, 0, `${icon.src}: pixels of the ball outside the safe circle`);
        assert.notDeepEqual(at(middle, middle).slice(0, 3), pageColour, `${icon.src}: the ball in the middle`);
      }
    }
  });

  test('offline, the page is still installable from the service worker\'s copy', async () => {
    await server.close();
    await page.reload();
    await page.waitForFunction(() => document.getElementById('startQuestion')?.open);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
  });
});

test('the site\'s files carry the program\'s version', () => {
  const file = (name) => readFileSync(join(siteDir, name), 'utf8');
  for (const name of ['index.html', 'tyngdlek.html']) {
    assert.match(file(name), new RegExp(`<meta name="tyngdlek-version" content="${projectVersion.replaceAll('.', '\\.')}">`), name);
    assert.ok(/<meta name="tyngdlek-build" content="([^"]+)">/.exec(file(name))[1].startsWith(`${projectVersion}-`), name);
  }
  for (const name of ['tyngdlek.js', 'tyngdlek.css']) {
    assert.ok(file(name).startsWith(`/* Tyngdlek ${projectVersion}, bygge ${projectVersion}-`), name);
  }
  assert.ok(/const Build = '([^']+)'/.exec(file('sw.js'))[1].startsWith(`${projectVersion}-`), 'sw.js');
});
