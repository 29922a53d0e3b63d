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
// WEB_PERF_WITHOUT_DIAGRAM=1 leaves the diagram closed, to see what it costs.
const withDiagram = !process.env.WEB_PERF_WITHOUT_DIAGRAM;
if (withDiagram) {
  await first.page.keyboard.press('Control+g');
  await first.page.locator('#lessonTools').waitFor();
}
const readTicks = () => Promise.all([
  first.page.evaluate(() => window.tyngdlekTicks()),
  second.page.evaluate(() => window.minimalTicks()),
]);
await new Promise((ok) => setTimeout(ok, 2000)); // settle
const [pageTicks0, minimalTicks0] = await readTicks();
const cpu0 = [treeCpu(first.pid), treeCpu(second.pid)];
const wall0 = performance.now();
await new Promise((ok) => setTimeout(ok, seconds * 1000));
const [pageTicks1, minimalTicks1] = await readTicks();
const cpu1 = [treeCpu(first.pid), treeCpu(second.pid)];
const wall = (performance.now() - wall0) / 1000;
const pageCpu = cpu1[0] - cpu0[0];
const minimalCpu = cpu1[1] - cpu0[1];
console.log(`ticks and CPU over ${wall.toFixed(1)} s of wall time, both at once:`);
console.log(`  page, diagram ${withDiagram ? 'open  ' : 'closed'}         ${((pageTicks1 - pageTicks0) / wall).toFixed(1)} ticks/s   CPU ${pageCpu.toFixed(2)} s (${((100 * pageCpu) / wall).toFixed(0)} %)`);
console.log(`  minimal canvas page          ${((minimalTicks1 - minimalTicks0) / wall).toFixed(1)} ticks/s   CPU ${minimalCpu.toFixed(2)} s (${((100 * minimalCpu) / wall).toFixed(0)} %)`);
console.log(`  CPU ratio page / minimal     ${(pageCpu / minimalCpu).toFixed(2)}`);
console.log(`  load average ${readFileSync('/proc/loadavg', 'utf8').trim()}`);

for (const b of [first, second]) {
  await b.browser.close();
  await b.browserServer.close();
}
await server.close();
