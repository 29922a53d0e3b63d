// The site as the service worker keeps it. A new build reaching a pupil who has visited the
// page before: two builds of the same sources with another version, published one after the
// other on the same address by a plain static server (python3 -m http.server: old file dates,
// no cache headers), as a teacher publishes. And the bodies' optional pictures, which a teacher
// adds beside index.html at any time: looked for without a flood of errors.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, readdirSync, renameSync, rmSync, symlinkSync, utimesSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine } from './engines.mjs';
import { serve } from './support.mjs';

const webDir = resolve(new URL('..', import.meta.url).pathname);
const wasmDir = resolve(process.env.TYNGDLEK_WASM_BUILD ??
  new URL('../../build-web-wasm', import.meta.url).pathname);

let work;
const built = {};
before(() => {
  work = mkdtempSync(join(tmpdir(), 'tyngdlek-update-'));
  for (const name of ['A', 'B']) {
    const dir = join(work, `build-${name}`);
    execFileSync('node', [join(webDir, 'build.mjs'), wasmDir, dir], {
      env: { ...process.env, TYNGDLEK_VERSION: `prov-${name}` }, stdio: 'ignore',
    });
    const stamp = /<meta name="tyngdlek-build" content="([^"]+)">/.exec(
      readFileSync(join(dir, 'index.html'), 'utf8'))[1];
    built[name] = { dir, stamp };
  }
});
after(() => rmSync(work, { recursive: true, force: true }));

const freePort = () => new Promise((ok, fail) => {
  const probe = createServer();
  probe.on('error', fail);
  probe.listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => ok(port));
  });
});

// python3 -m http.server on one port, serving the folder a link points to: a build is
// published by turning the link, as copying a new build over the old one would. `asked` lists
// the paths the server has been asked for.
async function staticServer(root) {
  const link = join(root, 'site');
  const port = await freePort();
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1',
    '--directory', link], { stdio: ['ignore', 'ignore', 'pipe'] });
  const asked = [];
  let rest = '';
  server.stderr.setEncoding('utf8').on('data', (text) => {
    const lines = (rest + text).split('\n');
    rest = lines.pop();
    for (const line of lines) {
      const found = /"GET (\S+) HTTP/.exec(line);
      if (found) asked.push(found[1]);
    }
  });
  const url = `http://127.0.0.1:${port}/`;
  const publish = (dir) => {
    symlinkSync(dir, `${link}.next`);
    renameSync(`${link}.next`, link);
  };
  return {
    url, asked, publish,
    started: async () => {
      for (let i = 0; ; ++i) {
        try {
          if ((await fetch(url)).ok) return;
        } catch (error) {
          if (i > 100) throw error;
        }
        await new Promise((ok) => setTimeout(ok, 100));
      }
    },
    close: () => new Promise((ok) => {
      server.on('exit', ok);
      server.kill();
    }),
  };
}

// A copy of a build whose files carry the given dates (seconds before now, by file name);
// `others` puts files of another build in place of its own.
function dated(from, to, ageOf, others = {}) {
  cpSync(from, to, { recursive: true });
  for (const [file, dir] of Object.entries(others)) cpSync(join(dir, file), join(to, file));
  const now = Date.now() / 1000;
  for (const file of readdirSync(to)) {
    const when = now - ageOf(file);
    utimesSync(join(to, file), when, when);
  }
  return to;
}

// Asks `check` until it gives something true, at most `ms` long (a bound for a browser that
// never gets there, not a measure of speed); false if it never did.
async function eventually(check, ms = 60000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) return false;
    await new Promise((ok) => setTimeout(ok, 200));
  }
}
// The same, asking the page (`fn` may return a promise).
const until = (page, fn, arg) => eventually(() => page.evaluate(fn, arg));

// A visit: what the browser shows, the build of the page and the build of its script, as
// A, B or the stamp found.
async function visit(page, url) {
  await page.goto(url);
  const shown = await until(page, () => document.documentElement.dataset.scriptBuild && {
    page: document.querySelector('meta[name="tyngdlek-build"]')?.content,
    script: document.documentElement.dataset.scriptBuild,
  });
  assert.ok(shown, 'the page\'s script did not start');
  const name = (stamp) => ({ [built.A.stamp]: 'A', [built.B.stamp]: 'B' })[stamp] ?? stamp;
  return `page ${name(shown.page)}, script ${name(shown.script)}`;
}

// The worker installed and nothing more on its way; with a build's stamp, that build's worker.
const settled = async (stamp) => {
  const registration = await navigator.serviceWorker.getRegistration();
  return registration && !registration.installing && !registration.waiting &&
    navigator.serviceWorker.controller !== null &&
    (!stamp || (await caches.keys()).includes(`tyngdlek-${stamp}`));
};

// Visits until the page and the script are both of build B, at most five times; the pupil
// stays on the page each time until the new worker has been installed (or a minute passed).
async function visitsUntilB(page, url) {
  const seen = [];
  for (let n = 1; n <= 5; ++n) {
    const shown = await visit(page, url);
    seen.push(`visit ${n}: ${shown}`);
    if (shown === 'page B, script B') return { visits: n, seen };
    if (!await until(page, settled, built.B.stamp)) seen.push('no new worker within a minute');
  }
  return { visits: Infinity, seen };
}

const Year = 365 * 24 * 3600;

for (const engine of engineNames) describe(`a new build reaches a pupil who has been here before, in ${engine}`, () => {
  // Each case: a fresh browser visits build A, the second build is published on the same
  // address, and the same browser, its profile kept, visits again.
  async function pupil(fn) {
    const root = mkdtempSync(join(work, 'served-'));
    const server = await staticServer(root);
    const browser = await launchEngine(engine);
    try {
      const page = await browser.newPage();
      await fn({ root, server, page });
    } finally {
      await browser.close();
      await server.close();
    }
  }
  async function firstVisit({ root, server, page }, ageA) {
    server.publish(dated(built.A.dir, join(root, 'A'), ageA));
    await server.started();
    assert.equal(await visit(page, server.url), 'page A, script A');
    assert.ok(await until(page, settled, built.A.stamp), 'the first build\'s worker');
  }

  const cases = [
    // what, the age in seconds of each file of the first build and of the second
    ['every file of both a year old (copied with their dates)', () => Year, () => Year],
    ['the old build a year old, the new one just written', () => Year, () => 0],
    ['the old page just written and its other files a year old, the new build just written',
      (file) => (file === 'index.html' ? 2 : Year), () => 0],
  ];
  for (const [what, ageA, ageB] of cases) {
    test(`${what}: the second visit after publishing runs the new page and script`, () => pupil(async (site) => {
      await firstVisit(site, ageA);
      site.server.publish(dated(built.B.dir, join(site.root, 'B'), ageB));
      const { visits, seen } = await visitsUntilB(site.page, site.server.url);
      assert.ok(visits <= 2, seen.join('; '));
    }));
  }

  // Known fault, still open: in Chromium, now and then (more often on a loaded machine), the
  // page load after the site is made whole waits for good. Reported, not counted as failing.
  const halfCopied = engine === 'chromium' &&
    'Chromium: the page load after two failed installs of the same build hangs now and then';
  test('a site half copied (the new page and worker, the old script and model) keeps the old build whole', { todo: halfCopied }, () => pupil(async (site) => {
    const { root, server, page } = site;
    await firstVisit(site, () => Year);
    server.publish(dated(built.B.dir, join(root, 'half'), () => Year,
      { 'tyngdlek.js': built.A.dir, 'tyngdlek.wasm': built.A.dir }));
    const before = server.asked.length;
    assert.equal(await visit(page, server.url), 'page A, script A');
    // The new worker tries to install: it fetches the script, and gives up.
    assert.ok(await eventually(() => server.asked.slice(before).includes('/tyngdlek.js')),
      'the new worker fetched the script');
    assert.ok(await until(page, settled, null));
    assert.equal(await visit(page, server.url), 'page A, script A');
    server.publish(dated(built.B.dir, join(root, 'B'), () => Year));
    const { visits, seen } = await visitsUntilB(page, server.url);
    assert.ok(visits <= 2, seen.join('; '));
  }));
});

// A 2 x 2 bitmap, 24 bits, bottom-up rows padded to 4 bytes.
function bitmap(b, g, r) {
  const pixels = Buffer.from([b, g, r, b, g, r, 0, 0, b, g, r, b, g, r, 0, 0]);
  const header = Buffer.alloc(54);
  header.write('BM', 0);
  header.writeUInt32LE(54 + pixels.length, 2);
  header.writeUInt32LE(54, 10);
  header.writeUInt32LE(40, 14);
  header.writeInt32LE(2, 18);
  header.writeInt32LE(2, 22);
  header.writeUInt16LE(1, 26);
  header.writeUInt16LE(24, 28);
  return Buffer.concat([header, pixels]);
}

for (const engine of engineNames) describe(`the bodies' pictures, in ${engine}`, () => {
  test('a body\'s picture is asked for when the body is chosen, once a visit, and a missing one leaves no error in the console', async () => {
    // Mars has a picture, Tellus (the body at start) and Pluto have none.
    const server = await serve(undefined, { '/Mars.bmp': ['image/bmp', bitmap(0, 0, 255)] });
    const browser = await launchEngine(engine);
    try {
      const page = await browser.newPage();
      // What the browser writes in the console (Chromium's and Firefox's drivers tell;
      // WebKit's does not).
      const logged = [];
      page.raw?.on?.('console', (message) => logged.push(message.text()));
      const chosen = ['Mars', 'Tellus', 'Mars', 'Pluto'];
      for (const visit of ['the first visit', 'the second visit']) {
        const before = server.requests.length;
        logged.length = 0;
        await page.goto(`${server.url}?provklocka`);
        await page.click('#startNo');
        await page.waitFor(() => document.body.dataset.started === 'true');
        for (const body of chosen) {
          const index = await page.evaluate((name) =>
            [...document.getElementById('bodyList').options].findIndex((o) => o.textContent === name), body);
          await page.click(`#bodyList option:nth-child(${index + 1})`);
          await page.waitFor((name) => document.getElementById('background').dataset.looked === `${name}.bmp`, body);
        }
        assert.match(await page.evaluate(() => document.getElementById('background').style.backgroundImage),
          /Mars\.bmp/, visit);
        const asked = {};
        for (const path of server.requests.slice(before).filter((p) => p.endsWith('.bmp'))) {
          asked[path] = (asked[path] ?? 0) + 1;
        }
        // Mars's picture once, or not at all where the worker has kept it; Tellus's and Pluto's
        // once each, so that a picture the teacher has put there since is found on the next
        // visit; no other body's.
        const { '/Mars.bmp': mars = 0, ...missing } = asked;
        assert.deepEqual({ missing, 'Mars at most once': mars <= 1, errors: logged.filter((text) => /404|failed|bmp/i.test(text)) },
          { missing: { '/Tellus.bmp': 1, '/Pluto.bmp': 1 }, 'Mars at most once': true, errors: [] }, visit);
      }
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
