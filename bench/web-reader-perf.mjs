// The page's tick rate and CPU with a screen reader listening, against the same without:
//   bash tests/system/orca-test.sh /usr/bin/chromium   with
//   TYNGDLEK_ORCA_DRIVER=bench/web-reader-perf.py [TYNGDLEK_SITE=BUILD_WEB_DIR] [SECONDS=30]
// web-reader-perf.py runs this script twice in the screen-reader session (its own Xvfb,
// accessibility bus and silent speech): first with no reader, then with Orca started; each
// time this opens the page in Chromium on the display with its accessibility on (as a
// reader's pupil has it), answers "Nej", opens the diagram with the focus on the pause button,
// and measures the ticks per second and the browser's CPU time over SECONDS of wall time.
// Prints one line of JSON. Not a pass/fail test: the figures depend on the machine and its
// load; the goal is Orca's CPU ratio within 1.5 and 100 ticks a second.
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { serve } from '../web/test/support.mjs';

const require = createRequire(new URL('../web/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const site = resolve(process.argv[2] ?? new URL('../build-web', import.meta.url).pathname);
const seconds = Number(process.argv[3] ?? 30);
const ticksPerSecond = 100; // /proc's clock ticks per second (USER_HZ)

function treeCpu(rootPid) {
  const children = new Map();
  const cpu = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / ticksPerSecond);
      const ppid = Number(fields[1]);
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

const server = await serve(site);
const browserServer = await chromium.launchServer({
  executablePath: '/usr/bin/chromium', headless: false,
  args: ['--force-renderer-accessibility', '--no-sandbox', '--test-type', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-features=Translate,TranslateUI', '--window-size=1000,740', '--window-position=0,0'],
});
try {
  const browser = await chromium.connect(browserServer.wsEndpoint());
  const page = await browser.newPage({ viewport: null, locale: 'sv-SE' });
  await page.goto(server.url);
  await page.locator('#startNo').click();
  await page.waitForFunction(() => document.body.dataset.started === 'true');
  await page.keyboard.press('Control+g');
  await page.locator('#pauseButton').focus();
  await page.waitForTimeout(2000);
  const pid = browserServer.process().pid;
  const ticks0 = await page.evaluate(() => window.tyngdlekTicks());
  const cpu0 = treeCpu(pid);
  const t0 = performance.now();
  await page.waitForTimeout(seconds * 1000);
  const ticks1 = await page.evaluate(() => window.tyngdlekTicks());
  const cpu1 = treeCpu(pid);
  const wall = (performance.now() - t0) / 1000;
  console.log(JSON.stringify({ seconds: wall, ticksPerSecond: (ticks1 - ticks0) / wall,
    cpuSeconds: cpu1 - cpu0 }));
} finally {
  await browserServer.close();
  await server.close();
}
