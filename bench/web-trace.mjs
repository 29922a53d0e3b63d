// Where the browser page's frames go: node bench/web-trace.mjs [BUILD_WEB_DIR] [SECONDS]
// (after `make web`; uses web/'s npm packages and Debian's /usr/bin/chromium).
//
// Records Chromium's trace of the running page (the start question answered "Nej") for SECONDS
// (default 5) and prints the events that took the most time, summed over all processes and
// threads, with how often they ran: nested events count in their parents too, so read it as
// "what each frame does and how often", not as shares that add up.
// WEB_TRACE_DIAGRAM=1 opens the diagram first; WEB_TRACE_MOUSE=X,Y leaves the mouse resting
// there (a mouse over the page makes Chromium check hover after every layout);
// WEB_TRACE_INSIDE=NAME also sums the events nested in the events called NAME.
// Not a pass/fail test: the times depend on the machine, its load and the tracing itself.
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { serve } from '../web/test/support.mjs';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const site = resolve(process.argv[2] ?? new URL('../build-web', import.meta.url).pathname);
const seconds = Number(process.argv[3] ?? 5);
const server = await serve(site);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'],
});
const page = await browser.newPage({ viewport: { width: 1366, height: 768 }, locale: 'sv-SE' });
await page.goto(server.url);
await page.locator('#startNo').click();
if (process.env.WEB_TRACE_DIAGRAM) {
  await page.keyboard.press('Control+g');
  await page.locator('#lessonTools').waitFor();
}
if (process.env.WEB_TRACE_MOUSE) {
  const [x, y] = process.env.WEB_TRACE_MOUSE.split(',').map(Number);
  await page.mouse.move(x, y);
}
await page.waitForTimeout(1000); // settle

const cdp = await page.context().newCDPSession(page);
const events = [];
cdp.on('Tracing.dataCollected', (d) => events.push(...d.value));
const complete = new Promise((ok) => cdp.once('Tracing.tracingComplete', ok));
await cdp.send('Tracing.start', {
  categories: 'devtools.timeline,disabled-by-default-devtools.timeline,blink,cc,viz,v8.execute',
  transferMode: 'ReportEvents',
});
await page.waitForTimeout(seconds * 1000);
await cdp.send('Tracing.end');
await complete;
await browser.close();
await server.close();

const timed = events.filter((e) => e.ph === 'X' && e.dur !== undefined);
function sum(list) {
  const sums = new Map();
  for (const e of list) {
    const s = sums.get(e.name) ?? { count: 0, us: 0 };
    s.count++;
    s.us += e.dur;
    sums.set(e.name, s);
  }
  return [...sums].sort((a, b) => b[1].us - a[1].us);
}
const show = ([name, s], indent = '') => console.log(
  `${indent}${(s.us / 1000).toFixed(1).padStart(9)} ms ${String(s.count).padStart(6)}×  ${name}`);
const frames = timed.filter((e) => e.name === 'ProxyMain::BeginMainFrame').length;
console.log(`${seconds} s traced, ${frames} main frames; the 40 longest events in all:`);
sum(timed).slice(0, 40).forEach((row) => show(row));

const insideName = process.env.WEB_TRACE_INSIDE;
if (insideName) {
  const outer = timed.filter((e) => e.name === insideName);
  const inner = timed.filter((e) => e.name !== insideName && outer.some((o) =>
    o.pid === e.pid && o.tid === e.tid && e.ts >= o.ts && e.ts + e.dur <= o.ts + o.dur));
  console.log(`inside ${insideName}:`);
  sum(inner).slice(0, 15).forEach((row) => show(row, '  '));
}
