// The browser page's size and speed: node bench/web-perf.mjs [BUILD_WEB_DIR] [SECONDS]
// (after `make web`; uses web/'s npm packages and Debian's /usr/bin/chromium).
//
// Prints:
//   size      every file of the site compressed with gzip -9, and the sum (goal: at most 1 MB);
//   start     from opening the page on localhost to the start question, and from the answer
//             "Nej" to the ball's first move (goal: the first fall within 1 s of opening);
//   ticks     ticks per second of wall time with the diagram open (goal: 100);
//   cpu       the CPU time of the browser running the page with the diagram open, beside one
//             running a minimal page that redraws a canvas 100 times a second, both at the same
//             time for SECONDS (default 20) of wall time, and the ratio (goal: at most 1.5).
// Not a pass/fail test: the figures depend on the machine and its load.
// WEB_PERF_BESIDE=OTHER_BUILD_WEB_DIR runs another build of the page (say, before a change) at
// the same time as well, with the diagram open or closed alike, and gives its ticks and CPU too.
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve } from '../web/test/support.mjs';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const site = resolve(process.argv[2] ?? new URL('../build-web', import.meta.url).pathname);
const seconds = Number(process.argv[3] ?? 20);
// /proc's clock ticks per second (USER_HZ), 100 on every Linux kernel Debian ships.
const ticksPerSecond = 100;

// --- Size ---------------------------------------------------------------------------------
let total = 0;
console.log('size (gzip -9):');
for (const file of readdirSync(site).sort()) {
  const bytes = readFileSync(join(site, file));
  const packed = gzipSync(bytes, { level: 9 }).length;
  total += packed;
  console.log(`  ${file.padEnd(16)} ${String(bytes.length).padStart(8)} B  ${String(packed).padStart(8)} B`);
}
console.log(`  total${' '.repeat(31)}${String(total).padStart(8)} B = ${(total / 1024).toFixed(1)} KiB`);

// --- The minimal page: a canvas redrawn 100 times a second, nothing else ------------------
const minimal = `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="862" height="606"></canvas><script>
const g = document.getElementById('c').getContext('2d');
let last = null, acc = 0, y = 0, ticks = 0;
window.minimalTicks = () => ticks;
function frame(now) {
  requestAnimationFrame(frame);
  if (last !== null) acc += Math.min(now - last, 250);
  last = now;
  while (acc >= 10) { acc -= 10; ticks++; y = (y + 3) % 575; }
  g.fillStyle = '#000'; g.fillRect(0, 0, 862, 606);
  g.fillStyle = '#d4a017'; g.beginPath(); g.arc(255, y + 15, 15, 0, 7); g.fill();
}
requestAnimationFrame(frame);
</script></body></html>`;

const server = await serve(site, { '/minimal.html': ['text/html; charset=utf-8', minimal] });
const args = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

async function startBrowser() {
  const browserServer = await chromium.launchServer({
    executablePath: '/usr/bin/chromium', headless: true, args,
  });
  const browser = await chromium.connect(browserServer.wsEndpoint());
  const page = await browser.newPage({ viewport: { width: 1366, height: 768 }, locale: 'sv-SE' });
  return { browserServer, browser, page, pid: browserServer.process().pid };
}

// CPU time (s) of a process and all its descendants.
function treeCpu(rootPid) {
  const children = new Map();
  const cpu = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const ppid = Number(fields[1]);
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  let sum = 0;
  const stack = [rootPid];
  while (stack.length) {
    const pid = stack.pop();
    sum += cpu.get(pid) ?? 0;
    stack.push(...(children.get(pid) ?? []));
  }
  return sum;
}

// --- Start time ---------------------------------------------------------------------------
const first = await startBrowser();
{
  const page = first.page;
  await page.goto(server.url);
  await page.locator('#startNo').waitFor();
  const question = await page.evaluate(() =>
    performance.getEntriesByName('tyngdlek-question')[0].startTime);
  await page.locator('#startNo').click();
  await page.waitForFunction(() => performance.getEntriesByName('tyngdlek-first-move').length > 0);
  const [answer, move] = await page.evaluate(() => [
    performance.getEntriesByName('tyngdlek-answer')[0].startTime,
    performance.getEntriesByName('tyngdlek-first-move')[0].startTime,
  ]);
  console.log('start (from opening, first visit, localhost):');
  console.log(`  start question shown      ${question.toFixed(0)} ms`);
  console.log(`  answer to first move      ${(move - answer).toFixed(0)} ms`);
  console.log(`  opening to first move, the answer's own time left out: ${(question + move - answer).toFixed(0)} ms`);
}

// --- Tick rate and CPU, side by side ------------------------------------------------------
const second = await startBrowser();
await second.page.goto(`${server.url}minimal.html`);
// The other build, started as the first was (its start question answered "Nej").
const besideSite = process.env.WEB_PERF_BESIDE ? resolve(process.env.WEB_PERF_BESIDE) : null;
const besideServer = besideSite ? await serve(besideSite) : null;
const beside = besideSite ? await startBrowser() : null;
if (beside) {
  await beside.page.goto(besideServer.url);
  await beside.page.locator('#startNo').click();
}
const pages = [first, ...(beside ? [beside] : [])];
// WEB_PERF_WITHOUT_DIAGRAM=1 leaves the diagram closed, to see what it costs.
const withDiagram = !process.env.WEB_PERF_WITHOUT_DIAGRAM;
if (withDiagram) {
  for (const { page } of pages) {
    await page.keyboard.press('Control+g');
    await page.locator('#lessonTools').waitFor();
  }
}
const readTicks = () => Promise.all([
  second.page.evaluate(() => window.minimalTicks()),
  ...pages.map(({ page }) => page.evaluate(() => window.tyngdlekTicks())),
]);
const readCpu = () => [second, ...pages].map((b) => treeCpu(b.pid));
await new Promise((ok) => setTimeout(ok, 2000)); // settle
const ticks0 = await readTicks();
const cpu0 = readCpu();
const wall0 = performance.now();
await new Promise((ok) => setTimeout(ok, seconds * 1000));
const ticks1 = await readTicks();
const cpu1 = readCpu();
const wall = (performance.now() - wall0) / 1000;
const minimalCpu = cpu1[0] - cpu0[0];
const line = (name, i) => {
  const cpu = cpu1[i] - cpu0[i];
  return `  ${name.padEnd(28)} ${((ticks1[i] - ticks0[i]) / wall).toFixed(1)} ticks/s   CPU ${cpu.toFixed(2)} s (${((100 * cpu) / wall).toFixed(0)} %)`;
};
const diagram = `diagram ${withDiagram ? 'open' : 'closed'}`;
console.log(`ticks and CPU over ${wall.toFixed(1)} s of wall time, all at once:`);
console.log(line(`page, ${diagram}`, 1));
if (beside) console.log(line(`beside: ${besideSite.split('/').pop()}, ${diagram}`, 2));
console.log(line('minimal canvas page', 0));
console.log(`  CPU ratio page / minimal     ${((cpu1[1] - cpu0[1]) / minimalCpu).toFixed(2)}`);
if (beside) console.log(`  CPU ratio beside / minimal   ${((cpu1[2] - cpu0[2]) / minimalCpu).toFixed(2)}`);
console.log(`  load average ${readFileSync('/proc/loadavg', 'utf8').trim()}`);

if (besideServer) await besideServer.close();
for (const b of [first, second, ...(beside ? [beside] : [])]) {
  await b.browser.close();
  await b.browserServer.close();
}
await server.close();
