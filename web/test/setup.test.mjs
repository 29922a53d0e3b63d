// A lesson's set-up in the page's address, through the real page in Debian's Chromium: what
// the link sets, what it answers, and what the page says about what it could not set. The
// clock is the test's (?provklocka), so nothing depends on the machine's speed.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { launch, serve } from './support.mjs';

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

// Opens the page with the test's clock and the given set-up.
async function openWith(query) {
  const page = await browser.context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error));
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.goto(`${server.url}?provklocka&${query}`);
  return { page, errors, requests };
}

const started = (page) => page.waitForFunction(() => document.body.dataset.started === 'true');
const text = (page, id) => page.locator(`#${id}`).textContent();

// What the panel shows after the start: the body, the fields, the ball and the pause button.
async function shown(page) {
  return page.evaluate(() => ({
    body: document.getElementById('bodyList').selectedIndex,
    bounce: document.getElementById('bounceField').value,
    mass: document.getElementById('massField').value,
    top: window.tyngdlek.ballTop(),
    pause: document.getElementById('pauseButton').textContent,
    acceleration: document.getElementById('accelerationReadout').textContent,
  }));
}

describe('a set-up in the address', () => {
  test('the lesson\'s link sets body, bounce factor, mass and height, paused; the question is still asked', async () => {
    const { page, errors } = await openWith(
      'kropp=Tellus/M%C3%A5nen&studsfaktor=70&massa=1&hojd=10&paus');
    await page.locator('#startQuestion[open]').waitFor();
    await page.locator('#startNo').click();
    await started(page);
    const s = await shown(page);
    assert.equal(s.body, 3);
    assert.equal(s.bounce, '70');
    assert.equal(s.mass, '1');
    assert.equal(s.top, 345, '10 m above the ground at 20 px/m');
    assert.equal(s.pause, 'Fortsätt', 'paused');
    assert.equal(s.acceleration, '1,6');
    assert.equal(await page.evaluate(() => window.tyngdlek.step(5)), 0, 'time waits for Fortsätt');
    await page.locator('#pauseButton').click();
    assert.equal(await page.evaluate(() => window.tyngdlek.step(5)), 5);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('helskarm=nej answers the start question; diagram opens the lesson tools', async () => {
    const { page } = await openWith('helskarm=nej&kropp=Mars&diagram');
    await started(page);
    assert.equal(await page.locator('#startQuestion[open]').count(), 0, 'no question');
    const s = await shown(page);
    assert.equal(s.body, 4);
    assert.equal(s.acceleration, '3,7');
    assert.equal(s.pause, 'Paus', 'running');
    assert.equal(await page.locator('#lessonTools').isVisible(), true);
    await page.close();
  });

  test('tempo=sakta plays the ticks at a quarter and says so where the ball is', async () => {
    const { page } = await openWith('helskarm=nej&tempo=sakta');
    await started(page);
    assert.equal(await page.evaluate(() => window.tyngdlek.ticksPerSecond()), 25);
    assert.equal(await page.locator('#tempoCaption').isVisible(), true);
    assert.equal(await text(page, 'tempoCaption'), 'Sakta (¼)');
    await page.close();
  });

  const refusals = [
    ['massa=0&studsfaktor=50', { bounce: '50', mass: '10' },
      'Länken anger massa 0 kg; massan måste vara mer än 0 kg. Övriga värden används.'],
    ['hojd=30&kropp=Mars', { body: 4, top: 72 },
      'Länken anger höjd 30 m; höjden måste vara mellan 0 och 27,2 m. Övriga värden används.'],
    ['f%C3%A4rg=r%C3%B6d&kropp=Pluto', { body: 9 },
      'Länken har ett namn som programmet inte känner till: färg. Övriga värden används.'],
    ['studsfaktor=50&studsfaktor=60', { bounce: '50' },
      'Länken anger studsfaktor mer än en gång; den första används. Övriga värden används.'],
    ['massa=1%000', { mass: '10' },
      'Länken anger massa 1\uFFFD0 kg; det är inget heltal. Övriga värden används.'],
    ['kropp=Mars%E2%80%8F', { body: 2 },
      'Länken anger kropp Mars\uFFFD; det finns ingen sådan himlakropp i listan. Övriga värden används.'],
    [`kropp=${'x'.repeat(3000)}`, { body: 2 },
      `Länken anger kropp ${'x'.repeat(40)}…; det finns ingen sådan himlakropp i listan. Övriga värden används.`],
  ];
  for (const [query, expected, said] of refusals) {
    test(`${query.slice(0, 40)}: one message, the rest is used`, async () => {
      const { page } = await openWith(`helskarm=nej&${query}`);
      await page.locator('#messageBox[open]').waitFor();
      assert.equal(await text(page, 'messageText'), said);
      assert.equal(await page.evaluate(() => document.body.dataset.started), undefined,
        'time waits for the message');
      await page.keyboard.press('Enter');
      await started(page);
      const s = await shown(page);
      for (const [key, value] of Object.entries(expected)) assert.equal(s[key], value, key);
      await page.close();
    });
  }

  test('a script or a picture in a link is shown as text and never runs or loads', async () => {
    const { page, requests } = await openWith(
      'helskarm=nej&kropp=%3Cimg%20src%3Dzz.png%20onerror%3Dwindow.hit%3D1%3E' +
      '&massa=%3Cscript%3Ewindow.hit%3D2%3C%2Fscript%3E');
    await page.locator('#messageBox[open]').waitFor();
    assert.equal(await text(page, 'messageText'),
      'Länken anger kropp <img src=zz.png onerror=window.hit=1>; det finns ingen sådan ' +
      'himlakropp i listan. Länken anger massa <script>window.hit=2</script> kg; det är inget ' +
      'heltal. Övriga värden används.');
    assert.equal(await page.locator('#messageText *').count(), 0, 'no element made of it');
    await page.keyboard.press('Enter');
    await started(page);
    assert.equal(await page.evaluate(() => window.hit), undefined);
    assert.deepEqual(requests.filter((url) => new URL(url).pathname.includes('zz.png')), []);
    await page.close();
  });

  test('"Dela uppställning…" gives the link of the set-up as it stands, and its code scans back to it', async () => {
    const { page } = await openWith('helskarm=nej&kropp=Mars&studsfaktor=70&massa=1&hojd=10&paus');
    await started(page);
    await page.keyboard.press('Shift+F10');
    await page.locator('#sceneMenu button[data-action="share"]').click();
    await page.locator('#shareBox[open]').waitFor();
    const link = await page.locator('#shareLink').inputValue();
    assert.equal(link, `${server.url}?kropp=Mars&studsfaktor=70&massa=1&skala=20&hojd=10&paus`);
    const folder = mkdtempSync(join(tmpdir(), 'tyngdlek-qr-'));
    try {
      const picture = join(folder, 'kod.png');
      writeFileSync(picture, await page.locator('#shareCode').screenshot());
      const read = execFileSync('zbarimg', ['--quiet', '--raw', '-Sdisable', '-Sqrcode.enable', picture],
        { encoding: 'utf8' }).trim();
      assert.equal(read, link);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    // The link opens the same start; the pupil still answers the start question.
    const again = await browser.context.newPage();
    await again.goto(`${link}&provklocka`);
    await again.locator('#startNo').click();
    await again.waitForFunction(() => document.body.dataset.started === 'true');
    assert.deepEqual(await shown(again), await shown(page));
    await again.close();
    await page.close();
  });
});
