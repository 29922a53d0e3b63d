// "Läs upp" on the page, in Chromium: what would be said, and in which voice, heard through a
// stand-in for the browser's speech put in place before the page's script; the page without
// a Swedish voice; and Chromium's own speech through a speech-dispatcher of the test's own.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { chromium } from 'playwright-core';
import { launch, openPage, serve } from './support.mjs';

// A stand-in for speechSynthesis: the voices given (the first one the default, as a browser
// lists it), and every utterance spoken with its voice's language.
function speechStandIn(voices) {
  const spoken = [];
  let cancels = 0;
  class Utterance {
    constructor(text) {
      this.text = text;
      this.voice = null;
      this.lang = '';
    }
  }
  const speech = new EventTarget();
  speech.getVoices = () => voices.map((v, i) => ({ ...v, default: i === 0, localService: true }));
  speech.speak = (u) => spoken.push({ text: u.text, voice: u.voice && u.voice.lang, lang: u.lang });
  speech.cancel = () => { cancels += 1; };
  Object.defineProperty(window, 'speechSynthesis', { value: speech, configurable: true });
  window.SpeechSynthesisUtterance = Utterance;
  window.heardSpeech = () => ({ spoken, cancels });
}

const heard = (page) => page.evaluate(() => window.heardSpeech());
const texts = async (page) => (await heard(page)).spoken.map((u) => u.text);

async function chooseInMenu(page, action) {
  await page.keyboard.press('Shift+F10');
  await page.locator(`#sceneMenu [data-action="${action}"]`).click();
}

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

describe('Läs upp', () => {
  test('the key reads the panel in a Swedish voice, then changes are said once until asked off', async () => {
    const english = { name: 'English (America)', lang: 'en-US' };
    const swedish = { name: 'Swedish', lang: 'sv-SE' };
    const { page, errors } = await openPage(browser.context, server.url, {
      before: `(${speechStandIn})(${JSON.stringify([english, { name: 'German', lang: 'de' }, swedish])})`,
    });
    assert.equal(await page.locator('#menuStopReading').isDisabled(), true);
    await page.evaluate(() => window.tyngdlek.step(150));
    await page.locator('#massField').focus(); // the key works in a field too
    await page.keyboard.press('Control+Shift+L');
    // tyngdlek-sim --ticks 150: 1.5  14.7  1076.0  16.2, the acceleration 9.8.
    const readings = 'Tid 1,5 sekunder, hastighet 14,7 meter per sekund, rörelseenergi 1076,0 ' +
      'joule, acceleration 9,8 meter per sekund i kvadrat, höjd 16,2 meter';
    await page.waitForFunction(() => window.heardSpeech().spoken.length === 1);
    assert.deepEqual((await heard(page)).spoken,
      [{ text: readings, voice: 'sv-SE', lang: 'sv-SE' }]);
    assert.equal(await page.locator('#massField').inputValue(), '10');
    assert.equal(await page.locator('#menuStopReading').isDisabled(), false);

    // The pause key twice, time running, and the body list from the keyboard.
    await page.keyboard.press('Pause');
    await page.keyboard.press('Pause');
    await page.evaluate(() => window.tyngdlek.step(20));
    await page.locator('#bodyList').focus();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.evaluate(() => window.tyngdlek.step(20));
    assert.deepEqual(await texts(page), [readings, 'Pausad', 'Tiden går', 'Himlakropp Mars']);
    assert.ok((await heard(page)).spoken.every((u) => u.voice === 'sv-SE'));

    // A drag holds time without a pause of the pupil's: nothing is said.
    const box = await page.locator('#ball').boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 + 30);
    await page.mouse.up();
    await page.evaluate(() => window.tyngdlek.step(5));
    assert.equal((await texts(page)).length, 4);

    const cancels = (await heard(page)).cancels;
    await chooseInMenu(page, 'stopReading');
    assert.ok((await heard(page)).cancels > cancels);
    assert.equal(await page.locator('#menuStopReading').isDisabled(), true);
    await page.keyboard.press('Pause');
    await page.evaluate(() => window.tyngdlek.step(5));
    assert.equal((await texts(page)).length, 4);

    // From the menu it comes on again, with the panel as it is now.
    await chooseInMenu(page, 'readAloud');
    await page.waitForFunction(() => window.heardSpeech().spoken.length === 5);
    const panel = await page.evaluate(() => window.tyngdlek.readoutsShown());
    assert.deepEqual(panel.map((t) => /^-?\d*,\d$/.test(t)), [true, true, true, true, true]);
    const spoken = panel.map((t) => t.replace(/^(-?),/, '$10,').replace(/^-/, 'minus '));
    assert.equal((await texts(page))[4], `Tid ${spoken[0]} sekunder, hastighet ${spoken[1]} meter ` +
      `per sekund, rörelseenergi ${spoken[2]} joule, acceleration ${spoken[3]} meter per sekund ` +
      `i kvadrat, höjd ${spoken[4]} meter`);
    assert.equal(panel[3], '3,7'); // Mars
    assert.deepEqual(errors, []);
    await page.close();
  });

  for (const [what, voices] of [
    ['no voices at all', []],
    ['voices, none of them Swedish', [{ name: 'English', lang: 'en-GB' }, { name: 'Finnish', lang: 'fi-FI' }]],
  ]) {
    test(`with ${what} the command says so in the message box`, async () => {
      const { page, errors } = await openPage(browser.context, server.url, {
        before: `(${speechStandIn})(${JSON.stringify(voices)})`,
      });
      await page.keyboard.press('Control+Shift+L');
      await page.locator('#messageBox[open]').waitFor();
      assert.equal(await page.locator('#messageText').textContent(),
        'Mätvärdena kan inte läsas upp: webbläsaren har ingen svensk röst för talsyntes.');
      await page.keyboard.press('Enter');
      await page.keyboard.press('Pause');
      assert.deepEqual(await texts(page), []);
      assert.equal(await page.locator('#menuStopReading').isDisabled(), true);
      assert.deepEqual(errors, []);
      await page.close();
    });
  }

  test('the menu keys pass over "Sluta läsa upp" while it is off', async () => {
    const { page } = await openPage(browser.context, server.url, {
      before: `(${speechStandIn})(${JSON.stringify([{ name: 'Swedish', lang: 'sv' }])})`,
    });
    await page.keyboard.press('Shift+F10');
    const names = [];
    const entries = await page.evaluate(() => document.querySelectorAll('#sceneMenu [data-action]').length);
    for (let i = 0; i < entries; ++i) {
      names.push(await page.evaluate(() => document.activeElement.dataset.action));
      await page.keyboard.press('ArrowDown');
    }
    assert.ok(names.includes('readAloud'));
    assert.ok(!names.includes('stopReading'));
    await page.close();
  });
});

// speech-dispatcher on a socket of its own with espeak-ng's voices and ALSA's null device
// (nothing is heard), its log at the level that records what it is given to say; ended by its
// process id.
async function ownSpeechServer(dir) {
  writeFileSync(join(dir, 'speechd.conf'), 'LogLevel 5\nDisableAutoSpawn\n' +
    'AudioOutputMethod "alsa"\nAudioALSADevice "null"\n' +
    'AddModule "espeak-ng" "sd_espeak-ng" ""\nDefaultModule espeak-ng\n');
  const socket = join(dir, 'speechd.sock');
  const server = spawn('speech-dispatcher', ['--run-single', '--timeout', '0', '--config-dir', dir,
    '--communication-method', 'unix_socket', '--socket-path', socket, '--log-dir', dir,
    '--pid-file', join(dir, 'speechd.pid')],
  { stdio: 'ignore' });
  for (let i = 0; i < 100 && !existsSync(socket); ++i) await new Promise((ok) => setTimeout(ok, 50));
  return {
    up: existsSync(socket),
    address: `unix_socket:${socket}`,
    log: () => { try { return readFileSync(join(dir, 'speech-dispatcher.log'), 'utf8'); } catch { return ''; } },
    stop: () => new Promise((ok) => {
      if (server.exitCode !== null) { ok(); return; }
      server.once('exit', ok);
      process.kill(server.pid, 'SIGTERM');
    }),
  };
}

// The real speechSynthesis, watched: each utterance's text and the voice it is given.
function speechSpy() {
  const spoken = [];
  const speak = speechSynthesis.speak.bind(speechSynthesis);
  speechSynthesis.speak = (u) => {
    spoken.push({ text: u.text, voice: u.voice && `${u.voice.name}|${u.voice.lang}` });
    speak(u);
  };
  window.heardSpeech = () => ({ spoken, cancels: 0 });
}

describe('Läs upp with Chromium\'s own speech', () => {
  test('started with --enable-speech-dispatcher, a Swedish voice of espeak-ng says the readings', async () => {
    const dir = mkdtempSync(join(tmpdir(), 'tyngdlek-speechd-'));
    const speechd = await ownSpeechServer(dir);
    let context;
    try {
      assert.ok(speechd.up, 'speech-dispatcher starts');
      context = await chromium.launchPersistentContext(join(dir, 'profile'), {
        executablePath: process.env.TYNGDLEK_CHROMIUM ?? '/usr/bin/chromium',
        headless: true,
        args: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
          '--disable-background-networking', '--disable-component-update', '--disable-sync',
          '--enable-speech-dispatcher'],
        env: { ...process.env, SPEECHD_ADDRESS: speechd.address },
        viewport: { width: 1366, height: 768 },
        locale: 'sv-SE',
      });
      const { page, errors } = await openPage(context, server.url, { before: speechSpy });
      const voices = await page.evaluate(async () => {
        for (let i = 0; i < 50 && speechSynthesis.getVoices().length === 0; ++i) {
          await new Promise((ok) => setTimeout(ok, 100));
        }
        const all = speechSynthesis.getVoices();
        return { count: all.length, default: all.find((v) => v.default)?.lang };
      });
      assert.ok(voices.count > 0, 'Chromium lists speech-dispatcher\'s voices');
      assert.doesNotMatch(voices.default ?? '', /^sv/); // the default is no Swedish voice
      await page.evaluate(() => window.tyngdlek.step(150));
      await page.keyboard.press('Control+Shift+L');
      await page.waitForFunction(() => window.heardSpeech().spoken.length === 1);
      const [utterance] = (await heard(page)).spoken;
      console.log(`voices: ${voices.count}, default ${voices.default}, chosen ${utterance.voice}`);
      assert.match(utterance.voice, /\|sv([-_].*)?$/);
      assert.equal(utterance.text, 'Tid 1,5 sekunder, hastighet 14,7 meter per sekund, ' +
        'rörelseenergi 1076,0 joule, acceleration 9,8 meter per sekund i kvadrat, höjd 16,2 meter');
      // speech-dispatcher was given the sentence.
      for (let i = 0; i < 100 && !speechd.log().includes('Tid 1,5 sekunder'); ++i) {
        await new Promise((ok) => setTimeout(ok, 50));
      }
      assert.ok(speechd.log().includes('Tid 1,5 sekunder'), 'speech-dispatcher receives the sentence');
      assert.deepEqual(errors, []);
    } finally {
      await context?.close();
      await speechd.stop();
      rmSync(dir, { recursive: true, force: true });
    }
  });
});
