// The accessibility statement shipped with the site: reached from "Om Tyngdlek", in Swedish,
// saying what meets the guidelines, what does not yet and how to report a shortcoming, and
// itself without a fault axe-core finds.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { launch, openPage, serve } from './support.mjs';

const require = createRequire(import.meta.url);
const axeSource = readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

describe('the accessibility statement', () => {
  test('"Om Tyngdlek" links to it, and it says what it must, without a fault axe finds', async () => {
    const { page } = await openPage(browser.context, server.url);
    await page.keyboard.press('Shift+F10');
    await page.locator('#sceneMenu button[data-action="about"]').click();
    await page.locator('#messageBox[open]').waitFor();
    const link = page.locator('#messageLink');
    assert.equal(await link.isVisible(), true);
    assert.equal(await link.textContent(), 'Tillgänglighetsredogörelse');
    const href = new URL(await link.getAttribute('href'), server.url).href;
    await page.keyboard.press('Enter');
    // Another message carries no link.
    await page.keyboard.press('Control+h');
    await page.locator('#inputText').fill('500');
    await page.keyboard.press('Enter');
    await page.locator('#messageBox[open]').waitFor();
    assert.equal(await link.isVisible(), false);
    await page.close();

    const statement = await browser.context.newPage();
    const answer = await statement.goto(href);
    assert.equal(answer.status(), 200);
    assert.equal(await statement.getAttribute('html', 'lang'), 'sv');
    const headings = await statement.locator('h1, h2').allTextContents();
    for (const wanted of ['Tillgänglighetsredogörelse för Tyngdlek', 'Det här fungerar',
      'Brister vi känner till', 'Rapportera en brist', 'Tillsyn']) {
      assert.ok(headings.includes(wanted), `${wanted} in ${headings.join(' | ')}`);
    }
    assert.match(await statement.textContent('body'), /WCAG 2\.1/);
    await statement.addScriptTag({ content: axeSource });
    const violations = await statement.evaluate(async () =>
      (await window.axe.run(document)).violations.map((v) => v.id));
    assert.deepEqual(violations, []);
    await statement.close();
  });
});
