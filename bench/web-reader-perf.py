#!/usr/bin/python3
"""The page's ticks and CPU without and with Orca listening (see web-reader-perf.mjs).

Run by tests/system/orca-test.sh with TYNGDLEK_ORCA_DRIVER pointing here:
  TYNGDLEK_ORCA_DRIVER=$PWD/bench/web-reader-perf.py bash tests/system/orca-test.sh /usr/bin/chromium
SECONDS (default 30) per measurement, TYNGDLEK_SITE the built page (default build-web).
Orca is ended by its process id.
"""
import json
import os
import subprocess
import sys
import time

WORK = sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SITE = os.environ.get("TYNGDLEK_SITE", os.path.join(ROOT, "build-web"))
SECONDS = os.environ.get("SECONDS_PER_RUN", "30")
LOG = os.path.join(WORK, "orca.log")
PREFS = os.path.join(os.environ["XDG_DATA_HOME"], "orca")


def measure():
    out = subprocess.run(["node", os.path.join(HERE, "web-reader-perf.mjs"), SITE, SECONDS],
                         capture_output=True, text=True, timeout=600, cwd=ROOT)
    if out.returncode != 0:
        sys.exit(f"the measurement failed: {out.stderr}")
    return json.loads(out.stdout.strip().splitlines()[-1])


without = measure()
orca = subprocess.Popen(["/usr/bin/python3", os.path.join(ROOT, "tests", "system", "orca-run.py"),
                         PREFS, LOG], env=dict(os.environ, NO_AT_BRIDGE="1"),
                        stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
try:
    end = time.monotonic() + 90
    while time.monotonic() < end:
        if os.path.exists(LOG) and "Skärmläsare på" in open(LOG, errors="replace").read():
            break
        time.sleep(0.5)
    else:
        sys.exit("Orca did not start")
    listening = measure()
    spoken = open(LOG, errors="replace").read().count("SPEECH OUTPUT")
finally:
    orca.terminate()
    try:
        orca.wait(timeout=10)
    except subprocess.TimeoutExpired:
        orca.kill()
        orca.wait()
for name, run in (("no reader", without), ("Orca listening", listening)):
    print(f"{name:15} {run['ticksPerSecond']:6.1f} ticks/s   CPU {run['cpuSeconds']:6.2f} s "
          f"over {run['seconds']:.1f} s ({100 * run['cpuSeconds'] / run['seconds']:.0f} %)")
print(f"CPU ratio Orca / none  {listening['cpuSeconds'] / without['cpuSeconds']:.2f}   "
      f"(Orca spoke {spoken} times)")
