// The page's two whole-number fields in the three browser engines, played from the same table of
// cases as the rules, the desktop's field and the real window (tests/presentation/
// field-cases.json; the window's run is tests/system/fields-window-test.sh): the same keys and
// pastes must leave the same text, with the same refusal where the window gives one. The start
// is typed over the field's whole text, as a pupil would, and as the window's run does.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { engineNames, launchEngine, openStartedPage } from './engines.mjs';
import { serve } from './support.mjs';

const table = JSON.parse(readFileSync(
  new URL('../../tests/presentation/field-cases.json', import.meta.url), 'utf8'));
const ids = { bounce: 'bounceField', mass: 'massField' };
const keys = { Up: 'ArrowUp', Down: 'ArrowDown', Backspace: 'Backspace', Delete: 'Delete' };

// WebKitGTK's driver gives Shift+Insert no paste (the key arrives, the clipboard is not read),
// so there the cases with a paste are not played.
const pastes = { chromium: true, firefox: true, webkit: false };

let server;
before(async () => {
  server = await serve();
});
after(async () => {
  await server?.close();
});

// Waits until the field shows the text, or a while; what it shows then is what is compared.
async function settledValue(page, id, expected) {
  try {
    await page.waitFor(([field, text]) => document.getElementById(field).value === text,
      [id, expected], { timeout: 2000 });
  } catch {
    // compared below, with the text it does show
  }
  return page.evaluate((field) => document.getElementById(field).value, id);
}

// Puts the text on the clipboard from inside a key press of the pupil's (Shift alone), where
// every engine lets a page write it, then pastes it with Shift+Insert.
async function paste(page, text) {
  await page.evaluate((pasted) => {
    window.clipboardWritten = new Promise((ok, fail) => {
      document.addEventListener('keydown', () => {
        navigator.clipboard.writeText(pasted).then(ok, fail);
      }, { once: true, capture: true });
    });
  }, text);
  await page.press('Shift');
  await page.evaluate(() => window.clipboardWritten);
  await page.press('Shift+Insert');
}

for (const name of engineNames) {
  describe(`the fields play the table the desktop plays, in ${name}`, () => {
    let browser;
    before(async () => {
      browser = await launchEngine(name);
    });
    after(async () => {
      await browser?.close();
    });

    for (const [index, c] of table.cases.entries()) {
      const pasted = c.do.some((action) => action.paste !== undefined);
      test(`${c.field} ${index}: ${c.what}`, { skip: pasted && !pastes[name] }, async () => {
        const page = await openStartedPage(browser, server.url);
        const id = ids[c.field];
        assert.equal(await page.evaluate((field) => document.getElementById(field).maxLength, id),
          table.fields[c.field].maxLength, "the table's length limit is the page's");
        await page.fill(`#${id}`, c.start);
        assert.equal(await settledValue(page, id, c.start), c.start, 'the start is typed');
        await page.evaluate(([field, select]) => {
          const element = document.getElementById(field);
          element.focus();
          if (select) element.select();
          else element.setSelectionRange(element.value.length, element.value.length);
        }, [id, c.select ?? false]);
        for (const action of c.do) {
          if (action.type !== undefined) {
            await page.type(action.type);
          } else if (action.paste !== undefined) {
            await paste(page, action.paste);
          } else {
            assert.ok(keys[action.key], `a key the table should not name: ${action.key}`);
            await page.press(keys[action.key]);
          }
        }
        if (c.window) {
          await page.waitFor(() => document.getElementById('messageBox').open, null,
            { timeout: 5000 });
          assert.equal(await page.evaluate(() =>
            document.getElementById('messageText').textContent), c.window.message);
          await page.press('Enter');
          await page.waitFor(() => !document.getElementById('messageBox').open, null,
            { timeout: 5000 });
        }
        const expected = c.window ? c.window.shown : c.shown;
        assert.equal(await settledValue(page, id, expected), expected);
        assert.equal(await page.evaluate(() => document.getElementById('messageBox').open), false,
          'no box is left open');
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  });
}
