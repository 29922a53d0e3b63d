// The page as a blind pupil hears it: Orca in Swedish, Debian's Chromium with its
// accessibility on, keys pressed with xdotool, and what Orca spoke read from its debug log
// (web/test/orca/page-check.py, in the screen-reader session of tests/system/orca-test.sh:
// its own Xvfb, D-Bus session, accessibility bus and silent speech-dispatcher). Each check
// of the driver is a test here. TYNGDLEK_ORCA_LOG=FILE keeps Orca's whole debug log.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { siteDir } from './support.mjs';

const root = fileURLToPath(new URL('../../', import.meta.url));

function runDriver() {
  return new Promise((resolve, reject) => {
    const child = spawn('bash', [`${root}tests/system/orca-test.sh`,
      process.env.TYNGDLEK_CHROMIUM ?? '/usr/bin/chromium'], {
      cwd: root,
      env: { ...process.env, TYNGDLEK_SITE: siteDir, TYNGDLEK_ORCA_SCREEN: '1366x768',
        TYNGDLEK_ORCA_DRIVER: `${root}web/test/orca/page-check.py` },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    child.stdout.on('data', (chunk) => { out += chunk; });
    child.stderr.on('data', (chunk) => { out += chunk; });
    child.on('error', reject);
    child.on('close', (code) => resolve({ code, out }));
  });
}

test('what Orca says while the page is used from the keyboard', async (t) => {
  const { code, out } = await runDriver();
  const checks = [...out.matchAll(/^(PASS|FAIL|TODO): (.*)$/gm)];
  assert.ok(checks.length > 0, `the screen-reader session ran its checks:\n${out}`);
  for (const [, verdict, what] of checks) {
    // TODO: a fault still open, reported with what Orca said; it does not fail the run.
    const todo = verdict === 'TODO' ? what.replace(/^[^(]*\(/, '').replace(/\): .*$/, '') : false;
    await t.test(what.replace(/ ?(\(.*)?: \[.*$/, ''), { todo }, () => {
      assert.equal(verdict, 'PASS', `${what}\n${verdict === 'FAIL' ? out : ''}`);
    });
  }
  const failed = checks.some(([, verdict]) => verdict === 'FAIL');
  assert.equal(failed, code !== 0, 'the session ends with an error exactly when a check failed');
});
