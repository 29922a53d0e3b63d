#!/usr/bin/python3
"""The window's cost of accessibility: CPU and tick rate with a screen reader's bus listening.

Usage: bench/a11y-perf.py PATH/TO/tyngdlek [SECONDS] [--orca]
(run with Debian's /usr/bin/python3, which has python3-pyatspi)

Starts two copies of the program side by side, each on its own Xvfb display, and measures them
over the same SECONDS (default 10) of wall time:
  plain   no accessibility bus at all (as on a desktop without assistive technology);
  a11y    a D-Bus session bus with at-spi2-core's bus launcher and registry, Qt's
          accessibility on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1), and a listener registered for
          everything a screen reader listens to (names, values, texts, descriptions, bounds,
          states, focus), counting what reaches it.
With --orca the listener is Orca itself, a real screen reader (Debian's orca, speaking in
Swedish through speech-dispatcher's silent dummy output, with the settings and the launcher of
tests/system/orca-test.sh, in a home of its own), and the second program is named "orca".
For each: ticks per second (from the simulated time t, read from the state file the program keeps
when started with TYNGDLEK_STATE_PROBE=FILE, without stopping it) and CPU time of all its threads. Prints a table and the ratio of the CPU
times; the goal is a ratio of at most 1.5 and at least 99 ticks per second with accessibility
on. Needs Xvfb, xdotool, xwininfo, dbus-daemon, at-spi2-core and python3-pyatspi; builds
nothing.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ORCA = "--orca" in sys.argv[1:]
ARGS = [a for a in sys.argv[1:] if a != "--orca"]
APP = os.path.realpath(ARGS[0]) if ARGS else sys.exit(__doc__)
SECONDS = float(ARGS[1]) if len(ARGS) > 1 else 10.0
SYSTEM_TESTS = os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "tests", "system")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

for tool in ("Xvfb", "xdotool", "xwininfo", "dbus-daemon"):
    if shutil.which(tool) is None:
        sys.exit(f"missing tool: {tool}")
if not os.access(BUS_LAUNCHER, os.X_OK):
    sys.exit(f"missing: {BUS_LAUNCHER} (at-spi2-core)")

work = tempfile.mkdtemp(prefix="a11y-perf.")
started = []


def start(args, env=None, **kw):
    p = subprocess.Popen(args, env=env, **kw)
    started.append(p)
    return p


def cleanup():
    for p in reversed(started):
        if p.poll() is None:
            p.terminate()
    for p in reversed(started):
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()
    shutil.rmtree(work, ignore_errors=True)


def xvfb():
    """A private X server on a display it picks itself; returns ':N'."""
    read, write = os.pipe()
    start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           "-noreset"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read)
    return ":" + number.decode().strip()


# --- The simulated time t from the program's state file -----------------------------------
T_OFFSET = 16  # the state file: y, t, ... as 16-byte long doubles (src/platform/StateProbe.h)


def state_file(name):
    return os.path.join(work, name + ".state")


def read_t(name):
    with open(state_file(name), "rb") as f:
        f.seek(T_OFFSET)
        raw = f.read(10)
    mantissa = int.from_bytes(raw[:8], "little")
    exponent = int.from_bytes(raw[8:], "little") & 0x7FFF
    return mantissa * 2.0 ** (exponent - 16383 - 63) if exponent else 0.0


def cpu_seconds(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def cpu_by_thread(pid):
    """CPU seconds per thread name, to see where the difference goes."""
    threads = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/comm") as f:
                name = f.read().strip()
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                threads[name] = threads.get(name, 0) + int(f.read().split()[0]) / 1e9
        except OSError:
            pass
    return threads


def launch(display, env, name):
    env = dict(env, DISPLAY=display, QT_QPA_PLATFORM="xcb", LC_ALL="sv_SE.UTF-8",
               TYNGDLEK_STATE_PROBE=state_file(name))
    app = start([APP], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                cwd=work)
    xenv = dict(os.environ, DISPLAY=display)
    # Answer the start-up question "Nej" (Tab to it, Return) and wait for the main window.
    end = time.monotonic() + 60
    while time.monotonic() < end:
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tyngdlek$"],
                             capture_output=True, text=True, env=xenv).stdout.split()
        for win in ids:
            info = subprocess.run(["xwininfo", "-id", win], capture_output=True, text=True,
                                  env=xenv).stdout
            if "Width: 862" in info:
                return app
            # The box closes on the press of Return, and a release sent after it may be lost:
            # the X server would then repeat the key for the rest of the run, and every repeat
            # is a key event the accessibility bridge hands to the registry. Let go explicitly.
            subprocess.run(["xdotool", "windowfocus", "--sync", win], env=xenv,
                           stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "key", "--delay", "150", "Tab", "Return"], env=xenv,
                           stderr=subprocess.DEVNULL)
            subprocess.run(["xdotool", "keyup", "Tab", "Return"], env=xenv,
                           stderr=subprocess.DEVNULL)
            time.sleep(1)  # the box goes before it is looked for again
            break
        time.sleep(0.2)
    sys.exit(f"the window did not open on {display}")


LISTENER = r"""
import sys, pyatspi
from gi.repository import GLib
count = 0
def heard(event):
    global count
    count += 1
kinds = ["object:property-change", "object:text-changed", "object:value-changed",
         "object:bounds-changed", "object:state-changed", "object:visible-data-changed",
         "object:children-changed", "focus:", "window:"]
pyatspi.Registry.registerEventListener(heard, *kinds)
def report():
    print(count, flush=True)
    return True
GLib.timeout_add(250, report)
pyatspi.Registry.start()
"""

def start_orca(env):
    """speech-dispatcher on its dummy output and Orca, on the accessibility bus of `env`, in a
    home of their own; returns the path of Orca's log."""
    home = os.path.join(work, "home")
    config = os.path.join(home, ".config")
    data = os.path.join(home, ".local", "share")
    os.makedirs(os.path.join(config, "speech-dispatcher"))
    os.makedirs(os.path.join(data, "orca"))
    shutil.copy(os.path.join(SYSTEM_TESTS, "orca-speechd.conf"),
                os.path.join(config, "speech-dispatcher", "speechd.conf"))
    shutil.copy(os.path.join(SYSTEM_TESTS, "orca-settings.json"),
                os.path.join(data, "orca", "user-settings.conf"))
    socket = os.path.join(work, "speechd.sock")
    env.update(HOME=home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=data,
               SPEECHD_ADDRESS="unix_socket:" + socket, LANG="sv_SE.UTF-8", LANGUAGE="sv")
    start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir",
           os.path.join(config, "speech-dispatcher"), "--communication-method", "unix_socket",
           "--socket-path", socket, "--log-dir", work], env=env, stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL)
    for _ in range(200):
        if os.path.exists(socket):
            break
        time.sleep(0.1)
    else:
        sys.exit("speech-dispatcher did not start")
    log = os.path.join(work, "orca.log")
    start(["/usr/bin/python3", os.path.join(SYSTEM_TESTS, "orca-run.py"),
           os.path.join(data, "orca"), log], env=dict(env, NO_AT_BRIDGE="1"),
          stdout=open(os.path.join(work, "orca.out"), "w"), stderr=subprocess.STDOUT)
    for _ in range(900):
        if os.path.exists(log) and "SPEECH OUTPUT:" in open(log, errors="replace").read():
            return log
        time.sleep(0.1)
    sys.stderr.write(open(os.path.join(work, "orca.out"), errors="replace").read())
    sys.exit("Orca did not start")


try:
    # The accessibility side: a session bus of its own, the AT-SPI bus and registry.
    bus = start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                stdout=subprocess.PIPE, text=True)
    address = bus.stdout.readline().strip()
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    a11y_env = dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address, XDG_RUNTIME_DIR=runtime,
                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    start([BUS_LAUNCHER, "--launch-immediately"], env=a11y_env, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply",
                           "/org/a11y/bus", "org.a11y.Bus.GetAddress"], env=a11y_env,
                          capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    else:
        sys.exit("the accessibility bus did not start")

    plain_env = {k: v for k, v in os.environ.items()
                 if k not in ("DBUS_SESSION_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
                              "QT_ACCESSIBILITY")}
    plain_env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + os.path.join(work, "no-bus")
    plain_env["XDG_RUNTIME_DIR"] = runtime

    plain = launch(xvfb(), plain_env, "plain")
    a11y_display = xvfb()
    a11y = launch(a11y_display, a11y_env, "orca" if ORCA else "a11y")
    if ORCA:
        # Orca on the same display as the program it reads (its mouse review needs one).
        orca_log = start_orca(dict(a11y_env, DISPLAY=a11y_display))
    else:
        listener = start([sys.executable, "-c", LISTENER], env=a11y_env,
                         stdout=subprocess.PIPE, text=True)
    time.sleep(3)  # settle: the listener registered, the bridge has seen it

    def events_heard():
        if ORCA:  # what Orca said so far, from its log
            with open(orca_log, encoding="utf-8", errors="replace") as log:
                return log.read().count("SPEECH OUTPUT:")
        # The listener prints its running count four times a second; take the latest.
        import select
        latest = None
        while select.select([listener.stdout], [], [], 0)[0]:
            line = listener.stdout.readline()
            if not line:
                break
            latest = int(line)
        return latest

    programs = {"plain": plain, ("orca" if ORCA else "a11y"): a11y}
    listening = "orca" if ORCA else "a11y"
    heard_before = events_heard() or 0
    threads_before = {name: cpu_by_thread(p.pid) for name, p in programs.items()}
    before = {name: (cpu_seconds(p.pid), read_t(name), time.monotonic())
              for name, p in programs.items()}
    time.sleep(SECONDS)
    after = {name: (cpu_seconds(p.pid), read_t(name), time.monotonic())
             for name, p in programs.items()}
    threads_after = {name: cpu_by_thread(p.pid) for name, p in programs.items()}
    time.sleep(0.3)
    heard_after = events_heard()
    heard = (heard_after if heard_after is not None else heard_before) - heard_before

    print(f"{'':8} {'ticks/s':>8} {'CPU s':>7} {'CPU %':>6}")
    cpu = {}
    rate = {}
    for name in programs:
        c0, t0, w0 = before[name]
        c1, t1, w1 = after[name]
        wall = w1 - w0
        cpu[name] = c1 - c0
        rate[name] = (t1 - t0) / 0.01 / wall
        print(f"{name:8} {rate[name]:8.1f} {cpu[name]:7.2f} {100 * cpu[name] / wall:6.1f}")
    for name in programs:
        spent = {t: threads_after[name][t] - threads_before[name].get(t, 0)
                 for t in threads_after[name]}
        busy = ", ".join(f"{t} {c:.2f} s" for t, c in sorted(spent.items(), key=lambda i: -i[1])
                         if c >= 0.005)
        print(f"  {name} by thread: {busy}")
    ratio = cpu[listening] / cpu["plain"] if cpu["plain"] > 0 else float("inf")
    print(f"CPU ratio {listening}/plain: {ratio:.2f} (goal <= 1.5)")
    print(f"tick rate with {listening}: {rate[listening]:.1f}/s (goal >= 99)")
    what = "utterances of Orca" if ORCA else "events heard by the listener"
    print(f"{what} in {SECONDS:.0f} s: {heard}")
    ok = ratio <= 1.5 and rate[listening] >= 99
    print("GOALS MET" if ok else "GOALS NOT MET")
    sys.exit(0 if ok else 1)
finally:
    cleanup()
