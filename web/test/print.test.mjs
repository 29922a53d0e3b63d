// Printing from the browser with the diagram open: Chromium's own print to PDF of the page's
// print layout is one A4 sheet with the charts and the whole bounce log, read back with
// poppler (pdfinfo, pdftotext) and drawn to a picture (pdftoppm) for a person to look at.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launchEngine, openStartedPage } from './engines.mjs';
import { serve } from './support.mjs';

let server;
let dir;
before(async () => {
  server = await serve();
  dir = mkdtempSync(join(tmpdir(), 'tyngdlek-print-'));
});
after(async () => {
  await server?.close();
  // Kept for a look where asked: TYNGDLEK_KEEP_PRINT=1.
  if (dir && !process.env.TYNGDLEK_KEEP_PRINT) rmSync(dir, { recursive: true, force: true });
});

const poppler = (tool, ...args) => execFileSync(tool, args, { encoding: 'utf8' });
// The words of a text, whatever the spaces and line breaks between them.
const words = (text) => text.split(/\s+/).filter(Boolean);

describe('the print layout in chromium', () => {
  let browser;
  before(async () => {
    browser = await launchEngine('chromium');
  });
  after(async () => {
    await browser?.close();
  });

  // ticks: the run before printing (a few bounces; the ball at rest, the log at its longest).
  for (const ticks of [1500, 60000]) {
    test(`after ${ticks} ticks: one A4 page with the charts and the whole bounce log`, async () => {
      const page = await openStartedPage(browser, server.url);
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden &&
        document.getElementById('diagramCanvas').width > 1);
      await page.evaluate((n) => window.tyngdlek.step(n), ticks);
      const log = await page.evaluate(() => ({
        caption: document.querySelector('#bounceLog h3').textContent,
        headings: [...document.querySelectorAll('#bounceLog thead th')].map((e) => e.textContent),
        rows: [...document.querySelectorAll('#bounceLogBody tr')].map((row) =>
          [...row.cells].map((cell) => cell.textContent)),
      }));
      assert.ok(log.rows.length >= 2, `bounces logged: ${log.rows.length}`);
      const pdf = join(dir, `print-${ticks}.pdf`);
      writeFileSync(pdf, await page.raw.pdf({ preferCSSPageSize: true, printBackground: true }));
      const info = poppler('pdfinfo', pdf);
      assert.match(info, /^Pages:\s+1$/m);
      // A4 on its side, in points: 842 × 595.
      const [, w, h] = info.match(/^Page size:\s+([\d.]+) x ([\d.]+) pts/m);
      assert.deepEqual([Math.round(w), Math.round(h)], [842, 595]);
      const text = poppler('pdftotext', '-layout', pdf, '-');
      const lines = text.split('\n').map((line) => words(line).join(' '));
      assert.ok(lines.includes(words(log.caption).join(' ')), `the log's caption in:\n${text}`);
      assert.ok(lines.includes(log.headings.join(' ')), `the log's headings in:\n${text}`);
      for (const row of log.rows) {
        const cells = words(row.join(' ')).join(' ');
        assert.ok(lines.includes(cells), `the row ${cells} in:\n${text}`);
      }
      // Nothing of the screen: no panel, no buttons.
      assert.doesNotMatch(text, /Spara diagram som bild|Kopiera|Paus/);
      // A picture of the sheet to look at (kept with TYNGDLEK_KEEP_PRINT=1).
      poppler('pdftoppm', '-r', '80', '-png', '-singlefile', pdf, join(dir, `print-${ticks}`));
      await page.close();
    });
  }
});
