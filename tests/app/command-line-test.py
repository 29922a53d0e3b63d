#!/usr/bin/env python3
"""The built tyngdlek's command line, run as a user runs it.

Usage: command-line-test.py PATH/TO/tyngdlek

Qt's own options are taken and the program starts; an unknown option or an argument beside the
one set-up ends it with status 2 and a Swedish message. Runs on Qt's offscreen platform, so no display is
needed. Prints one PASS or FAIL line per check.
"""
import os
import subprocess
import sys

exe = sys.argv[1]
failures = 0
env = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def check(what, ok, detail=""):
    global failures
    print(("PASS: " if ok else "FAIL: ") + what + ("" if ok or not detail else f": {detail}"))
    failures += 0 if ok else 1


for args, message in (
        (["--bogus"], "tyngdlek: okänd flagga: --bogus"),
        (["-platform", "offscreen", "-x"], "tyngdlek: okänd flagga: -x"),
        (["-reverse", "kropp=Mars", "extra"], "tyngdlek: oväntat argument: extra"),
):
    try:
        run = subprocess.run([exe, *args], capture_output=True, text=True, env=env, timeout=20)
    except subprocess.TimeoutExpired:
        check(f"tyngdlek {' '.join(args)} ends at once", False, "it started and kept running")
        continue
    check(f"tyngdlek {' '.join(args)} ends with status 2", run.returncode == 2,
          f"status {run.returncode}")
    check(f"tyngdlek {' '.join(args)} says why", message in run.stderr, run.stderr)

# With Qt's options only, the program starts and keeps running (it waits for the start-up
# question's answer), until it is ended here.
program = subprocess.Popen([exe, "-platform", "offscreen", "-reverse", "-style", "Fusion"],
                           stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)
try:
    program.wait(timeout=3)
    check("Qt's options are taken and the program starts", False,
          f"ended with status {program.returncode}: {program.stderr.read()}")
except subprocess.TimeoutExpired:
    check("Qt's options are taken and the program starts", True)
finally:
    if program.poll() is None:
        program.terminate()
        program.wait(timeout=10)

sys.exit(1 if failures else 0)
