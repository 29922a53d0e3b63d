// The page's two whole-number fields in Debian's Chromium, played from the same table of cases
// as the desktop's field and window (tests/presentation/field-cases.json): the same keys and pastes
// must leave the same text, with the same refusal where the window gives one.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { launch, openPage, serve } from './support.mjs';

const table = JSON.parse(readFileSync(
  new URL('../../tests/presentation/field-cases.json', import.meta.url), 'utf8'));
const ids = { bounce: 'bounceField', mass: 'massField' };
const keys = { Up: 'ArrowUp', Down: 'ArrowDown', Backspace: 'Backspace', Delete: 'Delete' };

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
  await browser.context.grantPermissions(['clipboard-read', 'clipboard-write'],
    { origin: server.url });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// Waits until the field shows the text, or a while; what it shows then is what is compared.
async function settledValue(page, id, expected) {
  try {
    await page.waitForFunction(([field, text]) => document.getElementById(field).value === text,
      [id, expected], { timeout: 2000 });
  } catch {
    // compared below, with the text it does show
  }
  return page.locator(`#${id}`).inputValue();
}

describe('the fields play the table the desktop plays', () => {
  for (const [index, c] of table.cases.entries()) {
    test(`${c.field} ${index}: ${c.what}`, async () => {
      const { page, errors } = await openPage(browser.context, server.url);
      const id = ids[c.field];
      const field = page.locator(`#${id}`);
      assert.equal(await field.evaluate((e) => e.maxLength), table.fields[c.field].maxLength,
        "the table's length limit is the page's");
      await field.fill(c.start);
      await field.evaluate((e, select) => {
        e.focus();
        if (select) e.select();
        else e.setSelectionRange(e.value.length, e.value.length);
      }, c.select ?? false);
      for (const action of c.do) {
        if (action.type !== undefined) {
          await page.keyboard.type(action.type);
        } else if (action.paste !== undefined) {
          await page.evaluate((text) => navigator.clipboard.writeText(text), action.paste);
          await page.keyboard.press('Shift+Insert');
        } else {
          assert.ok(keys[action.key], `a key the table should not name: ${action.key}`);
          await page.keyboard.press(keys[action.key]);
        }
      }
      const box = page.locator('#messageBox');
      if (c.window) {
        await page.locator('#messageBox[open]').waitFor({ timeout: 5000 });
        assert.equal(await page.locator('#messageText').textContent(), c.window.message);
        await page.evaluate(() => {
          window.dialogClosed = new Promise((ok) => document.getElementById('messageBox')
            .addEventListener('close', () => ok(), { once: true }));
        });
        await page.keyboard.press('Enter');
        await page.evaluate(() => window.dialogClosed);
      }
      const expected = c.window ? c.window.shown : c.shown;
      assert.equal(await settledValue(page, id, expected), expected);
      assert.equal(await box.evaluate((b) => b.open), false, 'no box is left open');
      assert.deepEqual(errors, []);
      await page.close();
    });
  }
});
