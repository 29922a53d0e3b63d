// The page in one file, tyngdlek.html, as a pupil opens it: a double click on a disk, a USB
// stick or the school's file share, so a file: address with no server and no network. The file
// is copied alone into an empty folder, so nothing of the site beside it can help. In each of
// the three engines: the start question, the ball falling in real time, the readouts equal to
// tyngdlek-sim's tick for tick, and nothing loaded from outside the file but the bodies'
// optional pictures beside it. And the site's own page opened the same way, from a copy of the
// whole site, is never left blank.
import assert from 'node:assert/strict';
import { copyFileSync, cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine } from './engines.mjs';
import { sim, siteDir, simRows, stepAndRead } from './support.mjs';

// The program's version as the project declares it.
const projectVersion = /project\(Tyngdlek VERSION ([0-9.]+)/.exec(
  readFileSync(new URL('../../CMakeLists.txt', import.meta.url), 'utf8'))[1];

// The page's budget: every file of it at most 1 MB once compressed.
const BudgetGzip = 1000 * 1000;

let folder;
let address;
before(() => {
  folder = mkdtempSync(join(tmpdir(), 'tyngdlek-usb-'));
  copyFileSync(join(siteDir, 'tyngdlek.html'), join(folder, 'tyngdlek.html'));
  address = pathToFileURL(join(folder, 'tyngdlek.html')).href;
});
after(() => rmSync(folder, { recursive: true, force: true }));

test('the one file is within the page\'s budget and names nothing beside it to load', () => {
  const page = readFileSync(join(siteDir, 'tyngdlek.html'));
  assert.ok(gzipSync(page, { level: 9 }).length <= BudgetGzip,
    `tyngdlek.html is ${gzipSync(page, { level: 9 }).length} bytes gzipped`);
  const text = page.toString('utf8');
  // Every script, style sheet, icon and picture the page names is inside it.
  const outside = [...text.matchAll(/<(?:script|link|img)\b[^>]*\b(?:src|href)="([^"]*)"/g)]
    .map((m) => m[1]).filter((url) => !url.startsWith('data:'));
  assert.deepEqual(outside, []);
  assert.deepEqual(text.match(/<script\b[^>]*>/g), ['<script>', '<script type="module">'], 'the scripts, inline');
  assert.doesNotMatch(text, /rel="manifest"/);
});

for (const engine of engineNames) {
  describe(`the one file from a disk in ${engine}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(engine);
    });
    after(async () => {
      await browser?.close();
    });

    test('asks the start question, and the ball falls in real time on "Nej"', async () => {
      const page = await browser.newPage();
      try {
        await page.goto(address);
        await page.waitFor(() => document.getElementById('startQuestion')?.open &&
          document.getElementById('startText').textContent === 'Skall helskärmsläge inträdas?');
        await page.click('#startNo');
        await page.waitFor(() => Number(document.getElementById('ball').dataset.top) > 100,
          null, { timeout: 60000 });
        assert.equal(await page.evaluate(() => document.body.dataset.failed ?? null), null);
        // The pictures are drawn: the floor and the ball have their sizes from their data.
        assert.deepEqual(await page.evaluate(() => ['ground', 'ball', 'edge'].map((id) => {
          const picture = document.getElementById(id);
          return [picture.complete, picture.naturalWidth, picture.naturalHeight];
        })), [[true, 871, 62], [true, 31, 31], [true, 105, 39]]);
        // No service worker for a file, and nothing loaded but what the file holds and the
        // bodies' pictures a school may put beside it.
        assert.equal(await page.evaluate(() => Boolean(navigator.serviceWorker?.controller)), false);
        const loaded = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name));
        const beside = new URL('.', address).href;
        const own = (url) => url.startsWith('data:') || url.startsWith('blob:') ||
          (url.startsWith(beside) && url.endsWith('.bmp'));
        assert.deepEqual(loaded.filter((url) => !own(url)), []);
        if (page.requests) {
          assert.deepEqual(page.requests.filter((url) => url !== address && !own(url)), []);
        }
        await page.screenshot().then((png) => writeFileSync(join(tmpdir(), `installable-${engine}.png`), png));
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

    test('"Spara mätvärden" saves from the file the CSV tyngdlek-sim writes', async () => {
      const page = await browser.newPage();
      try {
        await page.goto(`${address}?provklocka`);
        await page.click('#startNo');
        await page.waitFor(() => document.body.dataset.started === 'true');
        await page.evaluate(() => window.tyngdlek.step(900));
        await page.press('Control+s');
        await page.waitFor(() => document.getElementById('saveBox').open);
        await page.click('#saveCsv');
        const { name, content } = await page.download(() => page.click('#saveOk'));
        assert.equal(name, 'tyngdlek-mätvärden.csv');
        const seven = content.toString('utf8').split('\r\n')
          .map((line) => line.split(',').slice(0, 7).join(',')).join('\r\n');
        assert.equal(seven, sim(['--format', 'csv', '--ticks', '900']));
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

    test('"Om Tyngdlek" gives the version, the licence and the source, and opens the statement the file holds', async () => {
      const page = await browser.newPage();
      try {
        await page.goto(`${address}?provklocka`);
        await page.click('#startNo');
        await page.waitFor(() => document.body.dataset.started === 'true');
        await page.press('Shift+F10');
        await page.click('#sceneMenu [data-action="about"]');
        await page.waitFor(() => document.getElementById('messageBox').open);
        // The program itself: its version, its licence and how to get its source.
        const about = await page.evaluate(() => document.getElementById('messageText').textContent);
        assert.ok(about.startsWith('Tyngdlek – ett program för undervisning i mekanik.\n'), about);
        assert.ok(about.endsWith(`\n\nVersion ${projectVersion}\n`
          + 'Licens: GNU General Public License, version 3 eller senare (GPL-3.0-or-later): '
          + 'fri att använda, ändra och dela vidare.\n'
          + 'Källkoden får du av den som gav dig programmet; licensen ger dig rätt till den.'), about);
        const window = await page.opened(() => page.click('#messageLink'));
        const statement = await window.waitFor(() => {
          const title = document.querySelector('h1')?.textContent;
          return title ? { title, lang: document.documentElement.lang,
            headings: [...document.querySelectorAll('h2')].map((h) => h.textContent),
            links: [...document.querySelectorAll('a')].map((a) => a.getAttribute('href')) } : null;
        });
        assert.equal(statement.title, 'Tillgänglighetsredogörelse för Tyngdlek');
        assert.equal(statement.lang, 'sv');
        assert.ok(statement.headings.includes('Brister vi känner till'), statement.headings.join(' | '));
        assert.ok(!statement.links.includes('index.html'), 'no link to a page beside the file');
        await window.close();
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });

    test('the site\'s own page opened as a file starts, or says to open tyngdlek.html instead', async () => {
      const site = mkdtempSync(join(tmpdir(), 'tyngdlek-site-copy-'));
      const page = await browser.newPage();
      try {
        cpSync(siteDir, site, { recursive: true });
        await page.goto(pathToFileURL(join(site, 'index.html')).href);
        const shown = await page.waitFor(() => {
          if (document.getElementById('startQuestion')?.open) return { question: true };
          const notice = document.getElementById('fileNotice');
          return notice && !notice.hidden ? { notice: notice.textContent, app: getComputedStyle(document.getElementById('app')).display } : null;
        });
        if (!shown.question) {
          assert.equal(shown.notice, 'Tyngdlek kan inte starta här: webbläsaren kör inte sidans program när '
            + 'sidan öppnas som en fil. Öppna i stället tyngdlek.html i samma mapp, hela Tyngdlek i en enda '
            + 'fil, eller sidan på skolans webbplats.');
          assert.equal(shown.app, 'none', 'the scene without its program is not shown');
        } else {
          // A browser that runs it says nothing of the kind, then or later.
          await page.click('#startNo');
          await page.waitFor(() => Number(document.getElementById('ball').dataset.top) > 100,
            null, { timeout: 60000 });
          assert.equal(await page.evaluate(() => document.getElementById('fileNotice')?.hidden ?? true), true);
        }
      } finally {
        await page.close();
        rmSync(site, { recursive: true, force: true });
      }
    });

    test('the readouts are tyngdlek-sim\'s, tick for tick, through a fall and bounces', async () => {
      const page = await browser.newPage();
      try {
        await page.goto(`${address}?provklocka`);
        await page.click('#startNo');
        await page.waitFor(() => document.body.dataset.started === 'true');
        const rows = await stepAndRead(page, 1500);
        const reference = simRows(['--separator', ',', '--ticks', '1500']);
        assert.equal(rows.length, reference.length);
        for (let i = 0; i < reference.length; ++i) {
          assert.deepEqual(rows[i], reference[i].slice(1), `tick ${reference[i][0]}`);
        }
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  });
}
