// What the page's tests share: a static server for the built site on localhost, tyngdlek-sim
// as the reference, reading the page's readouts and screenshots, and Debian's Chromium,
// headless, through playwright-core (its own browser downloads are never used) for what only
// Chromium can drive. engines.mjs drives each of the three engines behind one interface.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { inflateSync } from 'node:zlib';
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
  '.webmanifest': 'application/manifest+json',
  '.bmp': 'image/bmp',
};

// Serves dir on a free port of 127.0.0.1; `extra` maps a path to [type, bytes] served besides,
// `slow` a path to the milliseconds its answer waits (a school's slow network).
export async function serve(dir = siteDir, extra = {}, { slow = {} } = {}) {
  const requests = [];
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    requests.push(path);
    if (slow[path]) await new Promise((ok) => setTimeout(ok, slow[path]));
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
  // Closed, it answers no one, not even a browser that keeps a connection open.
  const close = () => new Promise((ok) => {
    server.close(() => ok());
    server.closeAllConnections();
  });
  return { url, requests, close };
}

// Serves the site with a script of the test's that runs before the page's own (fn, called
// with no argument): for engines that have no hook of their own for that.
export function serveBefore(fn, dir = siteDir) {
  const page = readFileSync(join(dir, 'index.html'), 'utf8')
    .replace('<script type="module"', '<script src="/before-page.js"></script>\n<script type="module"');
  const html = ['text/html; charset=utf-8', page];
  return serve(dir, { '/': html, '/index.html': html,
    '/before-page.js': ['text/javascript; charset=utf-8', `(${fn})();\n`] });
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
// after each (page: any engine's page, or playwright's): [t, v, E, h, top], the figures as drawn
// on the panel. The page's own text (what a screen reader reads) must say the same after every
// step, with the leading zero that the drawn figures leave out (",5" drawn is "0,5" there), or
// the evaluation throws.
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

// The pixels of a PNG as the browsers write their screenshots (8 bits a channel, grey, grey
// and alpha, RGB or RGBA, not interlaced): { width, height, channels, data }.
export function decodePng(png) {
  if (png.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let offset = 8;
  let header;
  const compressed = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('latin1', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
        colour: body[9], interlace: body[12] };
    } else if (type === 'IDAT') {
      compressed.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 4: 2, 6: 4 }[header?.colour];
  if (!channels || header.depth !== 8 || header.interlace !== 0) {
    throw new Error(`a PNG of a kind not read here: ${JSON.stringify(header)}`);
  }
  const { width, height } = header;
  const raw = inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const data = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = y * stride;
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? data[row + i - channels] : 0;
      const b = y > 0 ? data[row - stride + i] : 0;
      const c = y > 0 && i >= channels ? data[row - stride + i - channels] : 0;
      let predicted;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) >> 1; break;
        case 4: {
          const p = a + b - c;
          const pa = Math.abs(p - a);
          const pb = Math.abs(p - b);
          const pc = Math.abs(p - c);
          predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`PNG row filter ${filter}`);
      }
      data[row + i] = (line[i] + predicted) & 0xff;
    }
  }
  return { width, height, channels, data };
}

// How far two screenshots (PNG) of the same size differ within the rectangle clip (in the
// pictures' pixels, the whole picture if none): the pixels whose darkness, averaged over each
// pixel and its neighbours, differs by more than a quarter of the range, and the dark pixels
// of the second, for scale. The average lets the same glyphs drawn a fraction of a pixel
// apart or smoothed a little differently pass; another glyph does not.
export function inkDifference(pngA, pngB, clip) {
  const [a, b] = [pngA, pngB].map(decodePng);
  if (a.width !== b.width || a.height !== b.height) throw new Error('sizes differ');
  const left = Math.max(0, Math.round(clip?.x ?? 0));
  const top = Math.max(0, Math.round(clip?.y ?? 0));
  const right = Math.min(a.width, Math.round((clip?.x ?? 0) + (clip?.width ?? a.width)));
  const bottom = Math.min(a.height, Math.round((clip?.y ?? 0) + (clip?.height ?? a.height)));
  const darkness = (picture, x, y) => {
    const cx = Math.min(right - 1, Math.max(left, x));
    const cy = Math.min(bottom - 1, Math.max(top, y));
    const i = (cy * picture.width + cx) * picture.channels;
    const grey = picture.channels < 3 ? picture.data[i]
      : (picture.data[i] + picture.data[i + 1] + picture.data[i + 2]) / 3;
    return 255 - grey;
  };
  const smooth = (picture, x, y) => {
    let sum = 0;
    for (let dy = -1; dy <= 1; ++dy) for (let dx = -1; dx <= 1; ++dx) sum += darkness(picture, x + dx, y + dy);
    return sum / 9;
  };
  let differing = 0;
  let ink = 0;
  for (let y = top; y < bottom; ++y) {
    for (let x = left; x < right; ++x) {
      if (Math.abs(smooth(a, x, y) - smooth(b, x, y)) > 64) ++differing;
      if (darkness(b, x, y) > 64) ++ink;
    }
  }
  return { differing, ink };
}

// A point of the scene (its own pixels) in the page's coordinates: a whole page pixel inside
// the same scene pixel where the scaling leaves one there, for WebKit's driver gives the page
// the pointer on whole pixels only, as a mouse on a screen does.
export function scenePoint(page, x, y) {
  return page.evaluate(([sx, sy]) => {
    const scene = document.getElementById('scene');
    const rect = scene.getBoundingClientRect();
    const scale = rect.width / scene.offsetWidth;
    const along = (origin, s) => {
      const exact = origin + s * scale;
      const first = origin + Math.floor(s) * scale;
      const whole = Math.round(exact);
      if (whole >= first && whole < first + scale) return whole;
      const next = Math.ceil(first);
      return next < first + scale ? next : exact;
    };
    return [along(rect.left, sx), along(rect.top, sy)];
  }, [x, y]);
}
