// Where Firefox spends the page's frames: node bench/web-firefox-profile.mjs [BUILD_WEB_DIR] [SECONDS]
// (after `make web`; Debian's Firefox ESR through web/test/engines.mjs, headless).
//
// Starts Firefox with its own sampling profiler running (MOZ_PROFILER_STARTUP), opens the page
// (the start question answered "Nej"), with the diagram open unless WEB_PROFILE_DIAGRAM=0, lets it
// run for SECONDS (default 10), and reads the profile Firefox writes as it ends. For the
// threads of the page's content process and of the compositor, it prints the share of the
// samples in each of the profiler's categories (JavaScript, Layout, Graphics, …) and the labels
// (Firefox's own names of its work: "PresShell::Paint", "RefreshDriverTick", …) found most often
// in the sampled stacks, nested labels counting in their parents too.
// WEB_PROFILE_LABELS=N prints N labels a thread (default 25); WEB_PROFILE_URL=minimal profiles a page that redraws one canvas 100 times a second instead.
// Not a pass/fail test: the samples depend on the machine, its load and the profiler itself.
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { launchEngine } from '../web/test/engines.mjs';
import { serve } from '../web/test/support.mjs';

const site = resolve(process.argv[2] ?? new URL('../build-web', import.meta.url).pathname);
const seconds = Number(process.argv[3] ?? 10);
const labelTop = Number(process.env.WEB_PROFILE_LABELS ?? 25);
const withDiagram = process.env.WEB_PROFILE_DIAGRAM !== '0';
const dir = mkdtempSync(join(tmpdir(), 'tyngdlek-profile-'));
const output = join(dir, 'profile.json');
Object.assign(process.env, {
  MOZ_PROFILER_STARTUP: '1',
  MOZ_PROFILER_SHUTDOWN: output,
  MOZ_PROFILER_STARTUP_INTERVAL: '1',
  MOZ_PROFILER_STARTUP_ENTRIES: '16000000',
  MOZ_PROFILER_STARTUP_FEATURES: 'js,stackwalk,cpu',
  MOZ_PROFILER_STARTUP_FILTERS: 'GeckoMain,Compositor,Renderer,WRSceneBuilder,WRRenderBackend,Canvas',
});
const minimal = `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="862" height="606"></canvas><script>
const g = document.getElementById('c').getContext('2d');
let last = null, acc = 0, y = 0;
function frame(now) {
  requestAnimationFrame(frame);
  if (last !== null) acc += Math.min(now - last, 250);
  last = now;
  while (acc >= 10) { acc -= 10; y = (y + 3) % 575; }
  g.fillStyle = '#000'; g.fillRect(0, 0, 862, 606);
  g.fillStyle = '#d4a017'; g.beginPath(); g.arc(255, y + 15, 15, 0, 7); g.fill();
}
requestAnimationFrame(frame);
</script></body></html>`;
const server = await serve(site, { '/minimal.html': ['text/html; charset=utf-8', minimal] });
const engine = await launchEngine('firefox');
const page = await engine.newPage({ width: 1366, height: 768 });
let from;
let to;
try {
  if (process.env.WEB_PROFILE_URL === 'minimal') {
    await page.goto(`${server.url}minimal.html`);
  } else {
    await page.goto(server.url);
    await page.click('#startNo');
    await page.waitFor(() => document.body.dataset.started === 'true');
    if (withDiagram) {
      await page.press('Control+g');
      await page.waitFor(() => !document.getElementById('lessonTools').hidden);
    }
  }
  await page.mouseMove(40, 300);
  await new Promise((ok) => setTimeout(ok, 2000));
  // The interval looked at, on the profile's clock (ms since the process began, as the page's
  // performance.timeOrigin counts from its own start: both taken as wall times here).
  from = Date.now();
  await new Promise((ok) => setTimeout(ok, seconds * 1000));
  to = Date.now();
} finally {
  await engine.close();
  await server.close();
}

const profile = JSON.parse(readFileSync(output, 'utf8'));
rmSync(dir, { recursive: true, force: true });
const categories = profile.meta.categories.map((c) => c.name);
const profileUnits = profile.meta.sampleUnits ?? {};

// Every thread of every process in the profile, with its process's start time.
function* threads(p) {
  for (const thread of p.threads) yield { thread, start: p.meta.startTime };
  for (const child of p.processes ?? []) yield* threads(child);
}

function summarise(thread, start) {
  const strings = thread.stringTable;
  const col = (table) => Object.fromEntries(Object.entries(table.schema));
  const fs = col(thread.frameTable);
  const ss = col(thread.stackTable);
  const sm = col(thread.samples);
  const frames = thread.frameTable.data;
  const stacks = thread.stackTable.data;
  const catCount = new Map();
  const labelCount = new Map();
  let samples = 0;
  // Each sample weighs the CPU time the thread used since the one before, where the profile
  // has it (an idle thread is sampled too); otherwise one interval.
  const unit = { ns: 1e-6, 'µs': 1e-3, us: 1e-3, ms: 1 }[profileUnits.threadCPUDelta] ?? 1e-3;
  for (const sample of thread.samples.data) {
    const time = start + sample[sm.time];
    if (time < from || time > to) continue;
    let stack = sample[sm.stack];
    if (stack === null) continue;
    const weight = sm.threadCPUDelta !== undefined ? (sample[sm.threadCPUDelta] ?? 0) * unit : 1;
    if (!(weight > 0)) continue;
    samples += weight;
    let category = null;
    const labels = new Set();
    while (stack !== null) {
      const frame = frames[stacks[stack][ss.frame]];
      const cat = frame[fs.category];
      if (category === null && cat !== null && cat !== undefined) category = cat;
      const name = strings[frame[fs.location]];
      if (name && !/^0x[0-9a-f]+$/.test(name)) labels.add(name.replace(/ \(.*\)$/, '').slice(0, 70));
      stack = stacks[stack][ss.prefix];
    }
    const catName = categories[category] ?? 'Other';
    catCount.set(catName, (catCount.get(catName) ?? 0) + weight);
    for (const label of labels) labelCount.set(label, (labelCount.get(label) ?? 0) + weight);
  }
  return { samples, catCount, labelCount };
}

const seen = (to - from) / 1000;
console.log(`${seconds} s profiled (${withDiagram ? 'diagram open' : 'diagram closed'}); ms of CPU per s of wall time:`);
for (const { thread, start } of threads(profile)) {
  const { samples, catCount, labelCount } = summarise(thread, start);
  if (samples / seen < 5) continue;
  const type = thread.processType ?? '';
  console.log(`${type} ${thread.name}: ${(samples / seen).toFixed(0)} ms/s of CPU`);
  console.log(`  by category: ${[...catCount].sort((a, b) => b[1] - a[1])
    .map(([name, n]) => `${name} ${(n / seen).toFixed(0)}`).join(', ')}`);
  for (const [label, n] of [...labelCount].sort((a, b) => b[1] - a[1]).slice(0, labelTop)) {
    console.log(`  ${(n / seen).toFixed(1).padStart(7)}  ${label}`);
  }
}
