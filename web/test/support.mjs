// What the page's tests share: a static server for the built site on localhost, and Debian's
// Chromium, headless, through playwright-core (its own browser downloads are never used).
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

export const siteDir = resolve(process.env.TYNGDLEK_SITE ?? new URL('../../build-web', import.meta.url).pathname);
export const simPath = resolve(process.env.TYNGDLEK_SIM ??
  new URL('../../build/src/tools/sim/tyngdlek-sim', import.meta.url).pathname);

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.bmp': 'image/bmp',
};

// Serves dir on a free port of 127.0.0.1; `extra` maps a path to [type, bytes] served besides.
export async function serve(dir = siteDir, extra = {}) {
  const requests = [];
  const server = createServer((req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    requests.push(path);
    if (extra[path]) {
      res.writeHead(200, { 'Content-Type': extra[path][0] });
      res.end(extra[path][1]);
      return;
    }
    const file = normalize(join(dir, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(dir)) {
      res.writeHead(403).end();
      return;
    }
    try {
      if (!statSync(file).isFile()) throw new Error('no file');
      res.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
      res.end(readFileSync(file));
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { url, requests, close: () => new Promise((ok) => server.close(ok)) };
}

// Debian's Chromium with a fresh profile; closed with the returned function.
export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'tyngdlek-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.TYNGDLEK_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    viewport: { width: 1366, height: 768 },
    locale: 'sv-SE',
    acceptDownloads: true,
  });
  const close = async () => {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Opens the page with the clock in the test's hand and answers the start question "Nej";
// `before`, a function, runs in the page before its own script.
export async function openPage(context, url, { answer = '#startNo', query = '?provklocka', before } = {}) {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  if (before) await page.addInitScript(before);
  await page.goto(url + query);
  await page.locator(answer).click();
  await page.waitForFunction(() => document.body.dataset.started === 'true');
  return { page, errors };
}

// tyngdlek-sim's output for the given arguments (this machine's build, the reference).
export function sim(args) {
  return execFileSync(simPath, args, { encoding: 'utf8', env: { ...process.env, LC_ALL: 'C' } });
}

// The rows of tyngdlek-sim's table: [tick, t, v, E, h, top].
export function simRows(args) {
  return sim(args).trim().split('\n').slice(1).map((line) => line.trim().split(/\s+/).slice(0, 6));
}

// The panel's readouts, top to bottom.
export const readoutIds = ['timeReadout', 'velocityReadout', 'energyReadout',
  'accelerationReadout', 'heightReadout'];

// Steps the page's clock n ticks, one at a time, and returns what the panel and the scene show
// after each: [t, v, E, h, top], the figures as drawn on the panel. The page's own text (what a
// screen reader reads) must say the same after every step, with the leading zero that the
// drawn figures leave out (",5" drawn is "0,5" there), or the evaluation throws.
export function stepAndRead(page, n) {
  return page.evaluate(([count, ids]) => {
    const rows = [];
    for (let i = 0; i < count; ++i) {
      if (window.tyngdlek.step(1) !== 1) break;
      const drawn = window.tyngdlek.readoutsShown();
      const text = ids.map((id) => document.getElementById(id).textContent);
      const spoken = drawn.map((figures) => figures.replace(/^(-?)([,.])/, '$10$2'));
      if (text.join('|') !== spoken.join('|')) {
        throw new Error(`step ${i + 1}: drawn ${drawn.join('|')}, text ${text.join('|')}`);
      }
      const [t, v, e, , h] = drawn;
      rows.push([t, v, e, h, String(Number(document.getElementById('ball').dataset.top))]);
    }
    return rows;
  }, [n, readoutIds]);
}

// How far two screenshots (PNG) of the same size differ: the pixels whose darkness, averaged
// over each pixel and its neighbours, differs by more than a quarter of the range, and the dark
// pixels of the second, for scale. The average lets the same glyphs drawn a fraction of a
// pixel apart or smoothed a little differently pass; another glyph does not. Decoded in a
// blank page of the browser, which has the decoder.
export async function inkDifference(context, pngA, pngB) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async (pictures) => {
      const darkness = async (base64) => {
        const picture = new Image();
        picture.src = `data:image/png;base64,${base64}`;
        await picture.decode();
        const { width, height } = picture;
        const canvas = new OffscreenCanvas(width, height);
        const g = canvas.getContext('2d');
        g.drawImage(picture, 0, 0);
        const rgba = g.getImageData(0, 0, width, height).data;
        const dark = (x, y) => {
          const i = 4 * (Math.min(height - 1, Math.max(0, y)) * width + Math.min(width - 1, Math.max(0, x)));
          return 255 - (rgba[i] + rgba[i + 1] + rgba[i + 2]) / 3;
        };
        const sharp = [];
        const smooth = [];
        for (let y = 0; y < height; ++y) {
          for (let x = 0; x < width; ++x) {
            let sum = 0;
            for (let dy = -1; dy <= 1; ++dy) for (let dx = -1; dx <= 1; ++dx) sum += dark(x + dx, y + dy);
            sharp.push(dark(x, y));
            smooth.push(sum / 9);
          }
        }
        return { width, height, sharp, smooth };
      };
      const [a, b] = await Promise.all(pictures.map(darkness));
      if (a.width !== b.width || a.height !== b.height) throw new Error('sizes differ');
      let differing = 0;
      let ink = 0;
      for (let i = 0; i < a.sharp.length; ++i) {
        if (Math.abs(a.smooth[i] - b.smooth[i]) > 64) ++differing;
        if (b.sharp[i] > 64) ++ink;
      }
      return { differing, ink };
    }, [pngA, pngB].map((png) => png.toString('base64')));
  } finally {
    await page.close();
  }
}

// A point of the scene (its own pixels) in the page's coordinates.
export function scenePoint(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const scene = document.getElementById('scene');
    const rect = scene.getBoundingClientRect();
    const scale = rect.width / scene.offsetWidth;
    return [rect.left + sx * scale, rect.top + sy * scale];
  }, [x, y]);
}
