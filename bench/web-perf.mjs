// The browser page's size and speed in the three engines a class has:
//   node bench/web-perf.mjs [BUILD_WEB_DIR] [SECONDS]
// (after `make web`; uses web/'s npm packages, Debian's Chromium and Firefox ESR, and WebKitGTK's
// MiniBrowser through WebKitWebDriver on an Xvfb of its own, as the page's tests do:
// web/test/engines.mjs).
//
// Prints:
//   size      every file of the site compressed with gzip -9, and the sum (goal: at most 1 MB);
//   start     in each engine, from opening the page on localhost to the start question, and
//             from the answer "Nej" to the ball's first move (goal: the first fall within 1 s
//             of opening);
//   cpu       in each engine, one browser running the page beside another running a minimal
//             page that redraws a canvas 100 times a second, both at the same time, for
//             SECONDS (default 20) of wall time with the diagram open and as long again with it
//             closed: the ticks per second each page counted (goal: 100), the CPU time of each
//             browser's processes over the interval (from /proc: every process the browser
//             started, and for WebKitGTK its X server too, which does its drawing), and the
//             ratio page / minimal. Goals with the diagram open: Chromium at most 1.25,
//             Firefox at most 1.5; WebKitGTK is measured beside them.
// Not a pass/fail test: the figures depend on the machine and its load, which is printed.
//
// Environment:
//   WEB_PERF_ENGINES=chromium,firefox,webkit  the engines, in this order (default all three);
//   WEB_PERF_ROUNDS=N            N rounds of open and closed in the same browsers (default 1);
//   WEB_PERF_STATES=open,closed  the diagram's states measured in each round (default both);
//   WEB_PERF_BESIDE=OTHER_BUILD_WEB_DIR  a third browser of the same engine runs another build
//                                of the page (say, before a change) at the same time, in the
//                                same state, and gets its own columns;
//   WEB_PERF_BARS=1              the energy bars shown beside the scene (the key E) in the
//                                page measured;
//   WEB_PERF_QUERY=LINK          the set-up link the pages open with (default "studsfaktor=100":
//                                the ball keeps bouncing as high, so every interval measures a
//                                moving ball; with the default bounce factor it comes to rest
//                                within a minute, and a resting ball costs less than the minimal
//                                page); WEB_PERF_QUERY= opens the page as it starts;
//   WEB_PERF_THREADS=N           also prints, for each engine and state, the N threads (named by
//                                their process and their own name) whose CPU differs most
//                                between the page and the minimal page: where the page's extra
//                                goes.
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launchEngine } from '../web/test/engines.mjs';
import { serve } from '../web/test/support.mjs';

const site = resolve(process.argv[2] ?? new URL('../build-web', import.meta.url).pathname);
const seconds = Number(process.argv[3] ?? 20);
const engineList = (process.env.WEB_PERF_ENGINES ?? 'chromium,firefox,webkit').split(',')
  .map((name) => name.trim()).filter(Boolean);
const rounds = Number(process.env.WEB_PERF_ROUNDS ?? 1);
const states = (process.env.WEB_PERF_STATES ?? 'open,closed').split(',').map((s) => s.trim());
const besideSite = process.env.WEB_PERF_BESIDE ? resolve(process.env.WEB_PERF_BESIDE) : null;
const query = process.env.WEB_PERF_QUERY ?? 'studsfaktor=100';
const goals = { chromium: 1.25, firefox: 1.5 };
// /proc's clock ticks per second (USER_HZ), 100 on every Linux kernel Debian ships.
const clockTicks = 100;
const delay = (ms) => new Promise((ok) => setTimeout(ok, ms));
const loadAverage = () => readFileSync('/proc/loadavg', 'utf8').trim().split(' ').slice(0, 3).join(' ');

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
window.tyngdlekTicks = () => ticks;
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
const besideServer = besideSite ? await serve(besideSite) : null;

// --- The processes of a browser, from the kernel's lists ---------------------------------
function processTable() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.set(Number(entry), {
        name, ppid: Number(fields[1]),
        cpu: (Number(fields[11]) + Number(fields[12])) / clockTicks,
      });
    } catch {
      // gone meanwhile
    }
  }
  return table;
}

// CPU time (s) of each thread below the roots, by "process/thread" name (summed over the
// processes and threads of one name).
function threadCpu(roots) {
  const table = processTable();
  const children = new Map();
  for (const [pid, p] of table) {
    if (!children.has(p.ppid)) children.set(p.ppid, []);
    children.get(p.ppid).push(pid);
  }
  const threads = new Map();
  const stack = [...roots];
  while (stack.length) {
    const pid = stack.pop();
    const p = table.get(pid);
    if (!p) continue;
    stack.push(...(children.get(pid) ?? []));
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks) {
      try {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = `${p.name}/${stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'))}`;
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const cpu = (Number(fields[11]) + Number(fields[12])) / clockTicks;
        threads.set(name, (threads.get(name) ?? 0) + cpu);
      } catch {
        // gone meanwhile
      }
    }
  }
  return threads;
}
const threadTop = Number(process.env.WEB_PERF_THREADS ?? 0);

const myChildren = () => new Set([...processTable()].filter(([, p]) => p.ppid === process.pid)
  .map(([pid]) => pid));

// CPU time (s) of the processes below the roots, the roots included, as [total, of the X
// server]; a process started since the last call is found too.
function treeCpu(roots) {
  const table = processTable();
  const children = new Map();
  for (const [pid, p] of table) {
    if (!children.has(p.ppid)) children.set(p.ppid, []);
    children.get(p.ppid).push(pid);
  }
  let sum = 0;
  let x = 0;
  const stack = [...roots];
  while (stack.length) {
    const pid = stack.pop();
    const p = table.get(pid);
    if (!p) continue;
    sum += p.cpu;
    if (p.name === 'Xvfb') x += p.cpu;
    stack.push(...(children.get(pid) ?? []));
  }
  return [sum, x];
}

// One browser of the engine, with one page of the given size; `roots` are the processes this
// process started for it (the browser, its driver, its display).
async function startBrowser(name) {
  const before = myChildren();
  const engine = await launchEngine(name);
  const page = await engine.newPage({ width: 1366, height: 768 });
  const roots = [...myChildren()].filter((pid) => !before.has(pid));
  return { engine, page, roots };
}

// The pointer rests on the scene's black, away from the controls, in every page alike: a
// pointer over the page costs some engines a hover check after each layout.
const restPointer = (page) => page.mouseMove(40, 300);

async function openPage(browser, url) {
  const { page } = browser;
  await page.goto(url);
  await page.waitFor(() => document.getElementById('startQuestion')?.open === true);
  const question = await page.evaluate(() =>
    performance.getEntriesByName('tyngdlek-question')[0]?.startTime ?? NaN);
  await page.click('#startNo');
  await page.waitFor(() => performance.getEntriesByName('tyngdlek-first-move').length > 0);
  const [answer, move] = await page.evaluate(() => [
    performance.getEntriesByName('tyngdlek-answer')[0].startTime,
    performance.getEntriesByName('tyngdlek-first-move')[0].startTime,
  ]);
  if (process.env.WEB_PERF_BARS === '1') {
    await page.evaluate(() => document.getElementById('pauseButton').focus());
    await page.press('e');
    await page.waitFor(() => !document.getElementById('energyBars').hidden);
  }
  await restPointer(page);
  return { question, answerToMove: move - answer };
}

async function setDiagram(page, open) {
  const isOpen = await page.evaluate(() => !document.getElementById('lessonTools').hidden);
  if (isOpen === open) return;
  if (open) await page.press('Control+g');
  else await page.click('#closeDiagramButton');
  await page.waitFor((want) => !document.getElementById('lessonTools').hidden === want, open);
  await restPointer(page);
}

const rows = [];
const starts = [];
for (const name of engineList) {
  const pageBrowser = await startBrowser(name);
  const minimalBrowser = await startBrowser(name);
  const besideBrowser = besideSite ? await startBrowser(name) : null;
  try {
    const address = (base) => (query ? `${base}?${query}` : base);
    starts.push({ name, ...await openPage(pageBrowser, address(server.url)) });
    await minimalBrowser.page.goto(`${server.url}minimal.html`);
    await restPointer(minimalBrowser.page);
    if (besideBrowser) await openPage(besideBrowser, address(besideServer.url));
    const all = [pageBrowser, minimalBrowser, ...(besideBrowser ? [besideBrowser] : [])];
    const pages = [pageBrowser, ...(besideBrowser ? [besideBrowser] : [])];
    for (let round = 1; round <= rounds; ++round) {
      for (const state of states) {
        for (const { page } of pages) await setDiagram(page, state === 'open');
        await delay(2000); // settle
        const readTicks = () => Promise.all(all.map(({ page }) => page.evaluate(() => window.tyngdlekTicks())));
        const ticks0 = await readTicks();
        const cpu0 = all.map(({ roots }) => treeCpu(roots));
        const threads0 = threadTop ? all.map(({ roots }) => threadCpu(roots)) : null;
        const wall0 = performance.now();
        await delay(seconds * 1000);
        const cpu1 = all.map(({ roots }) => treeCpu(roots));
        const threads1 = threadTop ? all.map(({ roots }) => threadCpu(roots)) : null;
        const wall = (performance.now() - wall0) / 1000;
        const ticks1 = await readTicks();
        // Ticks over the same interval as the CPU, within the time the reading took.
        const figures = all.map((_, i) => ({
          tickRate: (ticks1[i] - ticks0[i]) / wall,
          cpu: (cpu1[i][0] - cpu0[i][0]) / wall,
          x: (cpu1[i][1] - cpu0[i][1]) / wall,
        }));
        rows.push({ name, state, round, wall, load: loadAverage(), figures });
        if (threadTop) {
          const used = (i) => new Map([...threads1[i]].map(([thread, cpu]) =>
            [thread, (cpu - (threads0[i].get(thread) ?? 0)) / wall]));
          const [p, m, b] = [0, 1, 2].map((i) => (threads1[i] ? used(i) : null));
          const names = [...new Set([...p.keys(), ...m.keys()])]
            .sort((x, y) => Math.abs((p.get(y) ?? 0) - (m.get(y) ?? 0)) - Math.abs((p.get(x) ?? 0) - (m.get(x) ?? 0)));
          console.log(`threads, ${name}, diagram ${state}, round ${round} (share of a core: page, minimal${b ? ', beside' : ''}):`);
          for (const thread of names.slice(0, threadTop)) {
            const share = (map) => `${(100 * (map.get(thread) ?? 0)).toFixed(1)} %`.padStart(8);
            console.log(`  ${thread.padEnd(40)} ${share(p)} ${share(m)}${b ? ` ${share(b)}` : ''}`);
          }
        }
        const [p, m, b] = figures;
        console.error(`  ${name} ${state} round ${round}: ratio ${(p.cpu / m.cpu).toFixed(2)}` +
          (b ? `, beside ${(b.cpu / m.cpu).toFixed(2)}` : ''));
      }
    }
  } finally {
    for (const browser of [pageBrowser, minimalBrowser, besideBrowser]) {
      if (browser) await browser.engine.close();
    }
  }
}

// --- The table ------------------------------------------------------------------------------
console.log('start (from opening, first visit, localhost):');
for (const s of starts) {
  console.log(`  ${s.name.padEnd(9)} start question ${s.question.toFixed(0).padStart(5)} ms, ` +
    `answer to first move ${s.answerToMove.toFixed(0).padStart(4)} ms`);
}
const pct = (share) => `${(100 * share).toFixed(0)} %`.padStart(6);
console.log(`ticks per second and CPU (share of one core) over ${seconds} s, ` +
  `each page${query ? ` (?${query})` : ''} beside the minimal canvas page at the same time:`);
const besideHead = besideSite ? `  ${'beside t/s'.padStart(10)} ${'CPU'.padStart(6)} ${'ratio'.padStart(6)}` : '';
console.log(`  ${'engine'.padEnd(9)} ${'diagram'.padEnd(7)} ${'page t/s'.padStart(8)} ${'CPU'.padStart(6)} ` +
  `${'minimal t/s'.padStart(11)} ${'CPU'.padStart(6)} ${'ratio'.padStart(6)}${besideHead}  goal   load`);
for (const row of rows) {
  const [p, m, b] = row.figures;
  const ratio = p.cpu / m.cpu;
  const goal = goals[row.name];
  const verdict = row.state === 'open' && goal ? `${ratio <= goal ? 'met ' : 'not '}${goal}` : '      ';
  const besideText = b ? `  ${b.tickRate.toFixed(1).padStart(10)} ${pct(b.cpu)} ${(b.cpu / m.cpu).toFixed(2).padStart(6)}` : '';
  console.log(`  ${row.name.padEnd(9)} ${row.state.padEnd(7)} ${p.tickRate.toFixed(1).padStart(8)} ${pct(p.cpu)} ` +
    `${m.tickRate.toFixed(1).padStart(11)} ${pct(m.cpu)} ${ratio.toFixed(2).padStart(6)}${besideText}  ${verdict}  ${row.load}`);
  if (p.x > 0 || m.x > 0) {
    console.log(`  ${''.padEnd(17)} of which the X server: page ${pct(p.x)}, minimal ${pct(m.x)}` +
      (b ? `, beside ${pct(b.x)}` : ''));
  }
}
// Ranges over the rounds, where there were several.
if (rounds > 1) {
  console.log('ranges over the rounds (ratio page / minimal):');
  for (const name of engineList) {
    for (const state of states) {
      const of = rows.filter((r) => r.name === name && r.state === state);
      const range = (pick) => {
        const values = of.map(pick).sort((a, b) => a - b);
        return `${values[0].toFixed(2)}–${values.at(-1).toFixed(2)}`;
      };
      const beside = besideSite ? `, beside ${range((r) => r.figures[2].cpu / r.figures[1].cpu)}` : '';
      console.log(`  ${name.padEnd(9)} ${state.padEnd(7)} ${range((r) => r.figures[0].cpu / r.figures[1].cpu)}${beside}`);
    }
  }
}

if (besideServer) await besideServer.close();
await server.close();
