// The page's side panel built from the program's table of rows (src/panel.js over the
// WebAssembly's panelRows()): on the real page, in Debian's Chromium, the panel it builds must be
// the panel the page shows, element for element, text for text and pixel for pixel; and each
// readout row must show the reading its caption names.
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { launch, openPage, serve } from './support.mjs';

const here = new URL('.', import.meta.url);
const wasmModule = new URL('../../build-web-wasm/src/web/tyngdlek.mjs', here);

// The page's own modules under /src/ and the WebAssembly's module under /module/, beside the
// built site.
function extras() {
  const files = {};
  for (const name of readdirSync(new URL('../src/', here))) {
    if (name.endsWith('.js')) {
      files[`/src/${name}`] = ['text/javascript; charset=utf-8',
        readFileSync(new URL(`../src/${name}`, here))];
    }
  }
  files['/module/tyngdlek.mjs'] = ['text/javascript; charset=utf-8', readFileSync(wasmModule)];
  return files;
}

let server;
let browser;
before(async () => {
  server = await serve(undefined, extras());
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Every element of the panel in document order: what it is, what it says and where it lies.
// The readouts' figures are left out: they show the running program.
function describePanel() {
  return [...document.querySelectorAll('#panel *')]
    .filter((element) => element.tagName !== 'OPTION')
    .map((element) => {
      const rect = element.getBoundingClientRect();
      const attributes = {};
      for (const name of ['id', 'class', 'for', 'role', 'aria-label', 'aria-labelledby',
        'aria-describedby', 'hidden', 'type', 'inputmode', 'maxlength']) {
        if (element.hasAttribute(name)) attributes[name] = element.getAttribute(name);
      }
      const leaf = element.children.length === 0 && !element.classList.contains('readout') &&
        element.tagName !== 'INPUT' && element.tagName !== 'SELECT';
      return {
        tag: element.tagName,
        attributes,
        text: leaf ? element.textContent : null,
        box: [rect.left, rect.top, rect.width, rect.height].map((v) => Math.round(v * 100) / 100),
      };
    });
}

describe('the panel built from the table of rows', () => {
  test('is the panel the page shows, and puts each reading in its row', async () => {
    const { page, errors } = await openPage(browser.context, server.url);
    const shown = await page.evaluate(describePanel);
    const rowTexts = await page.evaluate(async () => {
      const { takeTexts } = await import('/src/texts.js');
      const { buildPanel } = await import('/src/panel.js');
      const createModule = (await import('/module/tyngdlek.mjs')).default;
      const wasm = await createModule({ locateFile: (path) => `/${path}` });
      takeTexts(wasm);
      const built = buildPanel(wasm, wasm.layout());
      return built.rowTexts(['t', 'v', 'E', 'h', 'a']);
    });
    const built = await page.evaluate(describePanel);
    assert.deepEqual(built, shown);
    // The model gives time, velocity, energy, height, acceleration; the panel shows the
    // acceleration above the height.
    assert.deepEqual(rowTexts, ['t', 'v', 'E', 'a', 'h']);
    const captions = await page.locator('#motionGroup .caption').allTextContents();
    assert.deepEqual(captions, ['Tid =', 'Hastighet =', 'Rörelseenergi =', 'Acceleration =',
      'Höjd =']);
    const units = await page.locator('#motionGroup .unit').allTextContents();
    assert.deepEqual(units, ['s', 'm/s', 'J', 'm/s²', 'm']);
    assert.deepEqual(await page.locator('#ballGroup .caption').allTextContents(),
      ['Studsfaktor =', 'Massa =']);
    assert.deepEqual(errors, []);
    await page.close();
  });
});
