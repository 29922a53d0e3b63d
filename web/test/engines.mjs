// The three browser engines a class has, behind one small page interface, so that a test
// written once runs in each:
// - chromium: Debian's Chromium, headless, through playwright-core;
// - firefox: Debian's Firefox ESR, headless, through puppeteer-core over WebDriver BiDi;
// - webkit: WebKitGTK's MiniBrowser, driven by WebKitGTK's WebDriver (the W3C protocol, spoken
//   here with fetch) on a private Xvfb display.
// Every launch has a fresh profile and the Swedish locale. Every process started here is ended
// by its id when the engine is closed, and when this process exits.
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch as launchChromium } from './support.mjs';

const allEngines = ['chromium', 'firefox', 'webkit'];

export const engineNames = process.env.TYNGDLEK_ENGINES
  ? process.env.TYNGDLEK_ENGINES.split(',').map((name) => name.trim()).filter((name) => {
    if (!allEngines.includes(name)) throw new Error(`TYNGDLEK_ENGINES: no engine "${name}"`);
    return true;
  })
  : allEngines;

const locale = 'sv-SE';

// The processes started here and still running: ended on exit whatever happened before.
const running = new Set();
function killRunning() {
  for (const pid of running) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
  running.clear();
}
process.on('exit', killRunning);
// A signal ends this process without its exit: the processes are ended first, then the signal
// does what it would have done.
for (const signal of ['SIGINT', 'SIGTERM', 'SIGHUP']) {
  process.once(signal, () => {
    killRunning();
    process.kill(process.pid, signal);
  });
}

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};
const delay = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Ends a process by its id, or a process group (one started here, detached, with all that it
// started) by the negative of its leader's: politely, then for good after a second.
async function stopPid(pid) {
  if (!pid) return;
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    running.delete(pid);
    return;
  }
  for (let i = 0; i < 50 && alive(pid); ++i) await delay(20);
  if (alive(pid)) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // gone in the meantime
    }
  }
  running.delete(pid);
}

// Polls fn(arg) in the page through evaluate until it is truthy; returns that value.
async function pollUntil(page, fn, arg, { timeout = 30000 } = {}) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(fn, arg);
    if (value) return value;
    if (Date.now() > end) throw new Error(`waitFor: not true within ${timeout} ms: ${fn}`);
    await delay(15);
  }
}

// What a download into dir made: the file that is new there once the browser has finished
// writing (no partial file of its own left, and the size the same twice running).
async function downloadInto(dir, trigger, { timeout = 30000 } = {}) {
  const files = () => readdirSync(dir, { withFileTypes: true }).filter((e) => e.isFile()).map((e) => e.name);
  const before = new Set(files());
  await trigger();
  const end = Date.now() + timeout;
  let last = null;
  for (;;) {
    const now = files();
    const partial = now.some((name) => /\.(part|download|wkdownload)$/.test(name));
    const fresh = now.filter((name) => !before.has(name) && !/\.(part|download|wkdownload)$/.test(name));
    if (fresh.length === 1 && !partial) {
      const size = statSync(join(dir, fresh[0])).size;
      if (last === `${fresh[0]}:${size}`) {
        return { name: fresh[0], content: readFileSync(join(dir, fresh[0])) };
      }
      last = `${fresh[0]}:${size}`;
    }
    if (Date.now() > end) throw new Error(`no download in ${dir} within ${timeout} ms: ${now.join(' ')}`);
    await delay(50);
  }
}

// A key as Playwright names it ('Control+Alt+Enter'): the modifiers and the key.
function splitKey(key) {
  const parts = key.split(/\+(?!$)/);
  return { modifiers: parts.slice(0, -1), key: parts.at(-1) };
}

// What every engine's page does alike, on top of its own evaluate and mouse.
class BasePage {
  constructor() {
    // The page's uncaught errors and rejections, as text. WebKit's driver reports none of its
    // own: there they are gathered by a listener from the first evaluate on, and come back
    // with the next evaluate's answer.
    this.errors = [];
    // The addresses the page asked for, where the engine tells (null in WebKit).
    this.requests = null;
  }

  waitFor(fn, arg, options) {
    return pollUntil(this, fn, arg, options);
  }

  // The centre of the first element the selector finds, once it is there and has a box,
  // scrolled into view first if it is outside.
  async centre(selector, options) {
    return this.waitFor((sel) => {
      const element = document.querySelector(sel);
      if (!element) return null;
      element.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      const box = element.getBoundingClientRect();
      if (box.width === 0 || box.height === 0) return null;
      return [box.left + box.width / 2, box.top + box.height / 2];
    }, selector, options);
  }

  async click(selector, options) {
    const [x, y] = await this.centre(selector);
    await this.clickAt(x, y, options);
  }

  async focus(selector) {
    await this.evaluate((sel) => document.querySelector(sel).focus(), selector);
  }

  // Empties a field with the keyboard (all selected, then deleted) and types the text.
  async fill(selector, text) {
    await this.evaluate((sel) => {
      const field = document.querySelector(sel);
      field.focus();
      field.select();
    }, selector);
    await this.press('Backspace');
    if (text) await this.type(text);
  }
}

// --- Chromium, through playwright-core ---------------------------------------------------

class ChromiumPage extends BasePage {
  constructor(page) {
    super();
    this.raw = page;
    this.requests = [];
    page.on('pageerror', (error) => this.errors.push(String(error)));
    page.on('request', (request) => this.requests.push(request.url()));
  }

  async goto(url) {
    await this.raw.goto(url);
  }

  evaluate(fn, arg) {
    return this.raw.evaluate(fn, arg);
  }

  addScript(source) {
    return this.raw.evaluate(source);
  }

  clickAt(x, y, { button = 'left' } = {}) {
    return this.raw.mouse.click(x, y, { button });
  }

  dblclickAt(x, y) {
    return this.raw.mouse.dblclick(x, y);
  }

  press(key) {
    return this.raw.keyboard.press(key);
  }

  type(text) {
    return this.raw.keyboard.type(text);
  }

  mouseMove(x, y, { steps = 1 } = {}) {
    return this.raw.mouse.move(x, y, { steps });
  }

  mouseDown() {
    return this.raw.mouse.down();
  }

  mouseUp() {
    return this.raw.mouse.up();
  }

  setViewport(width, height) {
    return this.raw.setViewportSize({ width, height });
  }

  // A finger, through the browser's own input: it makes the pointer, mouse-compatibility and
  // gesture events (taps, the double tap's dblclick) a tablet's browser makes.
  async touch(type, x, y) {
    if (!this.cdp) {
      this.cdp = await this.raw.context().newCDPSession(this.raw);
      await this.cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    }
    await this.cdp.send('Input.dispatchTouchEvent', {
      type: { start: 'touchStart', move: 'touchMove', end: 'touchEnd' }[type],
      touchPoints: type === 'end' ? [] : [{ x, y, id: 1 }],
    });
  }

  touchStart(x, y) {
    return this.touch('start', x, y);
  }

  touchMove(x, y) {
    return this.touch('move', x, y);
  }

  touchEnd() {
    return this.touch('end');
  }

  screenshot() {
    return this.raw.screenshot();
  }

  // The window the trigger opens (a link with a target, window.open), as a page of its own
  // with evaluate and close, once its document has loaded.
  async opened(trigger) {
    const [popup] = await Promise.all([this.raw.waitForEvent('popup'), trigger()]);
    await popup.waitForLoadState();
    return new ChromiumPage(popup);
  }

  async download(trigger) {
    const [download] = await Promise.all([this.raw.waitForEvent('download'), trigger()]);
    return { name: download.suggestedFilename(), content: readFileSync(await download.path()) };
  }

  close() {
    return this.raw.close();
  }
}

async function launchChromiumEngine() {
  const browser = await launchChromium();
  return {
    name: 'chromium',
    touch: true,
    context: browser.context,
    async newPage({ width = 1366, height = 768 } = {}) {
      const page = new ChromiumPage(await browser.context.newPage());
      await page.setViewport(width, height);
      return page;
    },
    close: () => browser.close(),
  };
}

// --- Firefox ESR, through puppeteer-core over WebDriver BiDi ------------------------------

class FirefoxPage extends BasePage {
  constructor(page) {
    super();
    this.raw = page;
    this.requests = [];
    page.on('pageerror', (error) => this.errors.push(String(error)));
    page.on('request', (request) => this.requests.push(request.url()));
    // A test leaves a page that has measurements by going to another address: the page's
    // question before leaving is answered "leave", as Chromium's driver does by itself.
    page.on('dialog', (dialog) => {
      if (dialog.type() === 'beforeunload') dialog.accept().catch(() => {});
    });
  }

  async goto(url) {
    await this.raw.goto(url);
  }

  evaluate(fn, arg) {
    return this.raw.evaluate(fn, arg);
  }

  addScript(source) {
    return this.raw.evaluate(source);
  }

  clickAt(x, y, { button = 'left' } = {}) {
    return this.raw.mouse.click(x, y, { button });
  }

  dblclickAt(x, y) {
    return this.raw.mouse.click(x, y, { count: 2 });
  }

  async press(combination) {
    const { modifiers, key } = splitKey(combination);
    for (const modifier of modifiers) await this.raw.keyboard.down(modifier);
    // Puppeteer's BiDi keyboard knows the space bar only as its character.
    await this.raw.keyboard.press(key === 'Space' ? ' ' : key);
    for (const modifier of modifiers.reverse()) await this.raw.keyboard.up(modifier);
  }

  type(text) {
    return this.raw.keyboard.type(text);
  }

  mouseMove(x, y, { steps = 1 } = {}) {
    return this.raw.mouse.move(x, y, { steps });
  }

  mouseDown() {
    return this.raw.mouse.down();
  }

  mouseUp() {
    return this.raw.mouse.up();
  }

  setViewport(width, height) {
    return this.raw.setViewport({ width, height });
  }

  // A finger, as WebDriver BiDi's touch pointer.
  touchStart(x, y) {
    return this.raw.touchscreen.touchStart(x, y);
  }

  touchMove(x, y) {
    return this.raw.touchscreen.touchMove(x, y);
  }

  touchEnd() {
    return this.raw.touchscreen.touchEnd();
  }

  async screenshot() {
    return Buffer.from(await this.raw.screenshot());
  }

  download(trigger) {
    return downloadInto(this.downloads, trigger);
  }

  async opened(trigger) {
    const [popup] = await Promise.all([new Promise((ok) => this.raw.once('popup', ok)), trigger()]);
    const page = new FirefoxPage(popup);
    await page.waitFor(() => document.readyState === 'complete');
    return page;
  }

  close() {
    return this.raw.close();
  }
}

async function launchFirefoxEngine() {
  const { default: puppeteer } = await import('puppeteer-core');
  // Downloads are saved there without a question.
  const downloads = mkdtempSync(join(tmpdir(), 'tyngdlek-firefox-downloads-'));
  // puppeteer makes a fresh profile in the temporary directory and removes it on close.
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.TYNGDLEK_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    extraPrefsFirefox: {
      'intl.accept_languages': locale,
      'intl.locale.requested': locale,
      'browser.download.useDownloadDir': true,
      'browser.download.folderList': 2,
      'browser.download.dir': downloads,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.start_downloads_in_tmp_dir': false,
      'browser.download.alwaysOpenPanel': false,
    },
  });
  const pid = browser.process()?.pid;
  // puppeteer starts it as the leader of a process group of its own, with all it starts.
  if (pid) running.add(-pid);
  return {
    name: 'firefox',
    touch: true,
    raw: browser,
    async newPage({ width = 1366, height = 768 } = {}) {
      const page = new FirefoxPage(await browser.newPage());
      page.downloads = downloads;
      await page.setViewport(width, height);
      return page;
    },
    async close() {
      await Promise.race([browser.close().catch(() => {}), delay(10000)]);
      if (pid) await stopPid(-pid);
      rmSync(downloads, { recursive: true, force: true });
    },
  };
}

// --- WebKitGTK, through its WebDriver on a private Xvfb ----------------------------------

// The W3C WebDriver key codes for Playwright's key names; other keys are their own character.
const webdriverKeys = {
  Enter: '\uE007', Escape: '\uE00C', Space: ' ', Tab: '\uE004', Backspace: '\uE003',
  Delete: '\uE017', Insert: '\uE016', Home: '\uE011', End: '\uE010', PageUp: '\uE00E',
  PageDown: '\uE00F', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Pause: '\uE00B', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A',
  Meta: '\uE03D',
};
for (let i = 1; i <= 12; ++i) webdriverKeys[`F${i}`] = String.fromCharCode(0xE031 + i - 1);

function webdriverKey(key) {
  if (webdriverKeys[key]) return webdriverKeys[key];
  if ([...key].length === 1) return key;
  throw new Error(`no WebDriver key for "${key}"`);
}

const freePort = () => new Promise((ok, fail) => {
  const server = createServer();
  server.on('error', fail);
  server.listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => ok(port));
  });
});

// An Xvfb of its own: the display number it chose comes back on file descriptor 3.
async function startXvfb() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-nolisten', 'tcp',
    '-noreset'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe'], detached: true });
  running.add(-xvfb.pid);
  let log = '';
  xvfb.stderr.on('data', (data) => { log += data; });
  const display = await new Promise((ok, fail) => {
    let text = '';
    const timer = setTimeout(() => fail(new Error(`Xvfb gave no display within 10 s: ${log}`)), 10000);
    xvfb.stdio[3].on('data', (data) => {
      text += data;
      if (text.includes('\n')) {
        clearTimeout(timer);
        ok(`:${text.trim()}`);
      }
    });
    xvfb.on('exit', (code) => {
      clearTimeout(timer);
      fail(new Error(`Xvfb ended (${code}): ${log}`));
    });
  });
  return { pid: xvfb.pid, display };
}

class WebDriverSession {
  constructor(base, log) {
    this.base = base;
    this.id = null;
    // What the driver and the browser wrote, the end of which comes with an ended session.
    this.log = log;
  }

  async call(method, path, body) {
    const url = `${this.base}${this.id && !path.startsWith('/session') && path !== '/status'
      ? `/session/${this.id}` : ''}${path}`;
    const response = await fetch(url, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const reply = await response.json();
    if (reply.value?.error) {
      const said = reply.value.error === 'invalid session id' ? `\n${this.log().slice(-4000)}` : '';
      throw new Error(`WebDriver ${method} ${path}: ${reply.value.error}: ${reply.value.message}${said}`);
    }
    return reply.value;
  }
}

class WebKitPage extends BasePage {
  constructor(engine, handle) {
    super();
    this.engine = engine;
    this.handle = handle;
  }

  // Every command goes to this page's window.
  async call(method, path, body) {
    await this.engine.switchTo(this.handle);
    return this.engine.session.call(method, path, body);
  }

  async goto(url) {
    await this.call('POST', '/url', { url });
  }

  // fn's source runs as the script's body; errors the page raised since the last call come
  // back with the result (the driver has no event for them).
  async evaluate(fn, arg) {
    const script = `const arg = arguments[0], done = arguments[arguments.length - 1];
      if (!window.__engineErrors) {
        window.__engineErrors = [];
        addEventListener('error', (e) => window.__engineErrors.push(String(e.error ?? e.message)));
        addEventListener('unhandledrejection', (e) => window.__engineErrors.push(String(e.reason)));
      }
      const seen = () => window.__engineErrors.splice(0);
      Promise.resolve().then(() => (${fn})(arg)).then(
        (value) => done({ value: value === undefined ? null : value, errors: seen() }),
        (error) => done({ error: String(error && error.stack ? error + '\\n' + error.stack : error), errors: seen() }));`;
    const reply = await this.call('POST', '/execute/async', { script, args: [arg ?? null] });
    this.errors.push(...reply.errors);
    if (reply.error !== undefined) throw new Error(`in the page: ${reply.error}`);
    return reply.value;
  }

  addScript(source) {
    return this.call('POST', '/execute/sync', { script: source, args: [] });
  }

  pointer(actions) {
    return this.call('POST', '/actions', {
      actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }],
    });
  }

  keys(actions) {
    return this.call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  clickAt(x, y, { button = 'left' } = {}) {
    const b = { left: 0, middle: 1, right: 2 }[button];
    this.at = [x, y];
    return this.pointer([{ type: 'pointerMove', x, y, origin: 'viewport' },
      { type: 'pointerDown', button: b }, { type: 'pointerUp', button: b }]);
  }

  dblclickAt(x, y) {
    this.at = [x, y];
    return this.pointer([{ type: 'pointerMove', x, y, origin: 'viewport' },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
  }

  press(combination) {
    const { modifiers, key } = splitKey(combination);
    const codes = [...modifiers, key].map(webdriverKey);
    return this.keys([...codes.map((value) => ({ type: 'keyDown', value })),
      ...codes.reverse().map((value) => ({ type: 'keyUp', value }))]);
  }

  type(text) {
    return this.keys([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
  }

  mouseMove(x, y, { steps = 1 } = {}) {
    const [x0, y0] = this.at ?? [0, 0];
    const moves = [];
    for (let i = 1; i <= steps; ++i) {
      moves.push({ type: 'pointerMove', origin: 'viewport', x: x0 + ((x - x0) * i) / steps,
        y: y0 + ((y - y0) * i) / steps });
    }
    this.at = [x, y];
    return this.pointer(moves);
  }

  mouseDown() {
    return this.pointer([{ type: 'pointerDown', button: 0 }]);
  }

  mouseUp() {
    return this.pointer([{ type: 'pointerUp', button: 0 }]);
  }

  // The window's rectangle is the outer one: the browser's bars are added to the viewport.
  async setViewport(width, height) {
    for (let attempt = 0; attempt < 3; ++attempt) {
      const [innerW, innerH, outerW, outerH] = await this.evaluate(() =>
        [innerWidth, innerHeight, outerWidth, outerHeight]);
      if (innerW === width && innerH === height) return;
      await this.call('POST', '/window/rect', { width: width + outerW - innerW, height: height + outerH - innerH });
      try {
        await this.waitFor(([w, h]) => innerWidth === w && innerHeight === h, [width, height], { timeout: 3000 });
        return;
      } catch {
        // the bars changed with the size: measure again
      }
    }
    throw new Error(`the WebKit window does not take a viewport of ${width} x ${height}`);
  }

  async screenshot() {
    return Buffer.from(await this.call('GET', '/screenshot'), 'base64');
  }

  // The new window among the session's, once the trigger has opened it and it has loaded.
  async opened(trigger) {
    const before = new Set(await this.call('GET', '/window/handles'));
    await trigger();
    let handle;
    for (let i = 0; !handle; ++i) {
      if (i > 600) throw new Error('no window opened within 15 s');
      handle = (await this.call('GET', '/window/handles')).find((h) => !before.has(h));
      if (!handle) await delay(25);
    }
    const page = new WebKitPage(this.engine, handle);
    await page.waitFor(() => document.readyState === 'complete' && location.href !== 'about:blank');
    return page;
  }

  // MiniBrowser saves a download in the user's download folder without a question.
  download(trigger) {
    return downloadInto(this.engine.downloads, trigger);
  }

  // The window is emptied and kept for the next page: MiniBrowser now and then ends itself
  // ("page crash") when a window is closed after one was in full screen.
  async close() {
    await this.evaluate(async () => {
      if (document.fullscreenElement) await document.exitFullscreen();
    });
    await this.goto('about:blank');
    this.engine.free.push(this.handle);
  }
}

async function launchWebKitEngine() {
  const profile = mkdtempSync(join(tmpdir(), 'tyngdlek-webkit-'));
  const pids = [];
  let session;
  let spare;
  const close = async () => {
    if (session?.id) {
      await Promise.race([session.call('DELETE', `/session/${session.id}`).catch(() => {}), delay(10000)]);
    }
    // The driver's process group (the driver, MiniBrowser and WebKit's processes under it),
    // then the display.
    for (const pid of pids.reverse()) await stopPid(-pid);
    rmSync(profile, { recursive: true, force: true });
  };
  try {
    mkdirSync(join(profile, 'config'));
    mkdirSync(join(profile, 'Downloads'));
    writeFileSync(join(profile, 'config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Downloads"\n');
    const xvfb = await startXvfb();
    pids.push(xvfb.pid);
    const env = {
      ...process.env,
      DISPLAY: xvfb.display,
      LANG: 'sv_SE.UTF-8',
      LANGUAGE: 'sv_SE',
      HOME: profile,
      XDG_CONFIG_HOME: join(profile, 'config'),
      XDG_DATA_HOME: join(profile, 'data'),
      XDG_CACHE_HOME: join(profile, 'cache'),
      XDG_RUNTIME_DIR: profile,
      WAYLAND_DISPLAY: '',
    };
    delete env.LC_ALL;
    // The driver takes the port it is given: a free one, and another if that was taken in
    // the meantime (the driver then ends at once).
    for (let attempt = 1; !session; ++attempt) {
      const port = await freePort();
      const driver = spawn(process.env.TYNGDLEK_WEBKITDRIVER ?? '/usr/bin/WebKitWebDriver',
        [`--port=${port}`, '--host=127.0.0.1'], { env, stdio: ['ignore', 'ignore', 'pipe'], detached: true });
      running.add(-driver.pid);
      pids.push(driver.pid);
      let log = '';
      driver.stderr.on('data', (data) => { log += data; });
      const candidate = new WebDriverSession(`http://127.0.0.1:${port}`, () => log);
      for (let i = 0; ; ++i) {
        try {
          await candidate.call('GET', '/status');
          if (driver.exitCode === null) session = candidate;
          break;
        } catch (error) {
          if (driver.exitCode !== null && attempt < 3) break;
          if (i > 200 || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${log || error}`);
          await delay(25);
        }
      }
      if (!session) {
        await stopPid(-pids.pop());
        if (attempt >= 3) throw new Error(`WebKitWebDriver did not start: ${log}`);
      }
    }
    const created = await session.call('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          'webkitgtk:browserOptions': {
            binary: process.env.TYNGDLEK_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
            args: ['--automation'],
          },
        },
      },
    });
    session.id = created.sessionId;
    spare = await session.call('GET', '/window');
  } catch (error) {
    await close();
    throw error;
  }
  // The session's first window stays open and unused: new windows are opened from it.
  const engine = {
    name: 'webkit',
    // Its driver delivers touch actions as the mouse's: no finger here.
    touch: false,
    session,
    spare,
    downloads: join(profile, 'Downloads'),
    current: spare,
    async switchTo(handle) {
      if (engine.current === handle) return;
      await session.call('POST', '/window', { handle });
      engine.current = handle;
    },
    free: [],
    async newPage({ width = 1366, height = 768 } = {}) {
      const handle = engine.free.pop() ?? (await session.call('POST', '/window/new', { type: 'window' })).handle;
      const page = new WebKitPage(engine, handle);
      await page.setViewport(width, height);
      return page;
    },
    close,
  };
  return engine;
}

export async function launchEngine(name) {
  switch (name) {
    case 'chromium': return launchChromiumEngine();
    case 'firefox': return launchFirefoxEngine();
    case 'webkit': return launchWebKitEngine();
    default: throw new Error(`no engine "${name}"`);
  }
}

// Opens the page with the clock in the test's hand (?provklocka), answers the start question
// ("Nej" unless told) and waits until the page has started.
export async function openStartedPage(browser, url, { answer = '#startNo', query = '?provklocka', width, height } = {}) {
  const page = await browser.newPage({ width, height });
  await page.goto(url + query);
  await page.click(answer);
  await page.waitFor(() => document.body.dataset.started === 'true');
  return page;
}
