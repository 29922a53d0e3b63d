#!/usr/bin/python3
"""What Orca says while the page is used in Chromium from the keyboard, as a blind pupil would.

Usage: page-check.py PATH/TO/chromium WORK_DIR [SITE_DIR]
(run by tests/system/orca-test.sh with TYNGDLEK_ORCA_DRIVER pointing here: on its display,
session bus, accessibility bus and speech server, with HOME holding Orca's settings)

Serves the built site on a free port of 127.0.0.1, starts Orca (tests/system/orca-run.py) and
then Chromium with its accessibility on, the page in a window of its own, and presses keys
with xdotool. What Orca spoke is read from its debug log ("SPEECH OUTPUT" lines). Every wait
polls the log with a generous limit, so a loaded machine makes the test slower, not wrong.
Prints one PASS or FAIL line per check; exits non-zero if any failed. Every process it starts
is ended by its process id.
"""
import functools
import http.server
import os
import re
import signal
import subprocess
import sys
import threading
import time

CHROMIUM, WORK = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SITE = sys.argv[3] if len(sys.argv) > 3 else os.environ.get(
    "TYNGDLEK_SITE", os.path.join(ROOT, "build-web"))
LOG = os.path.join(WORK, "orca.log")
PREFS = os.path.join(os.environ["XDG_DATA_HOME"], "orca")
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:voice=\S+\s*)?\[?\{", re.S)
# Orca's echo of a pressed key: not an answer of the page.
KEY_ECHO = re.compile(r"^(tabb|return|retur|blanksteg|escape|vänster \w+|höger \w+|pil \w+|"
                      r"uppil|nedpil|vänsterpil|högerpil|meny|f10|home|end|[0-9]) ?$", re.I)

failures = 0
started = []


def check(what, ok, detail=""):
    global failures
    if not ok:
        failures += 1
    print(f"{'PASS' if ok else 'FAIL'}: {what}" + ("" if ok else f": {detail!r}"))
    sys.stdout.flush()


def known(what, ok, why, detail=""):
    """A check of a fault still open: reported as TODO (with why) while it fails."""
    print(f"{'PASS' if ok else 'TODO'}: {what}" + ("" if ok else f" ({why}): {detail!r}"))
    sys.stdout.flush()


def log_text():
    try:
        with open(LOG, encoding="utf-8", errors="replace") as log:
            return log.read()
    except FileNotFoundError:
        return ""


def utterances():
    return SPOKEN.findall(log_text())


def answers(since):
    return [u for u in utterances()[since:] if not KEY_ECHO.match(u.strip())]


def wait_spoken(since, pattern, limit=30.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        for said in answers(since):
            if re.search(pattern, said):
                return said
        time.sleep(0.2)
    return None


def settle(since, quiet=1.5, limit=10.0):
    """Waits until Orca has said something after `since` and then nothing for `quiet` s (or
    `limit` s have passed); returns the answers."""
    end = time.monotonic() + limit
    count, changed = len(utterances()), time.monotonic()
    while time.monotonic() < end:
        time.sleep(0.2)
        now = len(utterances())
        if now != count:
            count, changed = now, time.monotonic()
        elif answers(since) and time.monotonic() - changed >= quiet:
            break
    return answers(since)


def key(*keys):
    since = len(utterances())
    subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=False, timeout=30)
    return since


def type_text(text):
    since = len(utterances())
    subprocess.run(["xdotool", "type", "--delay", "150", text], check=False, timeout=30)
    return since


def hear(*keys, quiet=1.5, limit=10.0):
    since = key(*keys)
    said = settle(since, quiet, limit)
    print(f"  {' '.join(keys)}: {said}")
    sys.stdout.flush()
    return said


def start(args, **kw):
    process = subprocess.Popen(args, **kw)
    started.append(process)
    return process


def stop_all():
    for process in reversed(started):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


class Site(http.server.SimpleHTTPRequestHandler):
    extensions_map = {".wasm": "application/wasm", ".js": "text/javascript",
                      ".html": "text/html", ".css": "text/css", ".png": "image/png"}

    def log_message(self, *args):
        pass


def serve():
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(Site, directory=SITE))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def window_named(pattern, limit=60.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                               capture_output=True, text=True, timeout=10).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.2)
    return None


def heard_any(said, pattern):
    return any(re.search(pattern, s) for s in said)


def run():
    if not os.path.isfile(os.path.join(SITE, "index.html")):
        check(f"the built page is in {SITE} (make web)", False)
        return
    server = serve()
    url = f"http://127.0.0.1:{server.server_address[1]}/"
    # Orca first: a pupil's reader is on before the page is opened.
    start(["/usr/bin/python3", os.path.join(ROOT, "tests", "system", "orca-run.py"), PREFS, LOG],
          env=dict(os.environ, NO_AT_BRIDGE="1"),
          stdout=open(os.path.join(WORK, "orca.out"), "w"), stderr=subprocess.STDOUT)
    if wait_spoken(0, r"^Skärmläsare på", 90) is None:
        check("Orca starts and speaks", False)
        return
    time.sleep(1)
    profile = os.path.join(WORK, "chromium-profile")
    # A Swedish page in a browser whose own language is English: no offer to translate it,
    # which would take the first keys.
    os.makedirs(os.path.join(profile, "Default"), exist_ok=True)
    with open(os.path.join(profile, "Default", "Preferences"), "w", encoding="utf-8") as prefs:
        prefs.write('{"translate": {"enabled": false}, '
                    '"intl": {"accept_languages": "sv-SE,sv"}}')
    since = len(utterances())
    start([CHROMIUM, "--force-renderer-accessibility", f"--user-data-dir={profile}",
           "--no-first-run", "--no-default-browser-check", "--no-sandbox", "--test-type",
           "--disable-gpu",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--password-store=basic", "--lang=sv-SE", "--accept-lang=sv-SE,sv",
           "--disable-features=Translate,TranslateUI", "--window-size=1366,740",
           "--window-position=0,0", f"--app={url}{os.environ.get('TYNGDLEK_ORCA_QUERY', '')}"],
          stdout=open(os.path.join(WORK, "chromium.log"), "w"), stderr=subprocess.STDOUT)
    if window_named("Tyngdlek", 60) is None:
        check("Chromium opens the page", False)
        return

    # 1. The start question is spoken, not only the page's summary or its button.
    said = wait_spoken(since, r"Skall helskärmsläge inträdas", 25)
    print(f"  page opened: {settle(since, quiet=2.0, limit=8.0)}")
    check("the start question 'Skall helskärmsläge inträdas?' is spoken", said is not None,
          answers(since))
    if os.environ.get("TYNGDLEK_ORCA_ONLY_START"):
        return

    said = hear("Tab")
    check("Tab in the start question reaches 'Nej'", heard_any(said, r"^Nej\b"), said)
    said = hear("Return", quiet=2.0)
    check("'Nej' starts the page with the pause button focused",
          heard_any(said, r"^Paus\b.*tryckknapp|tryckknapp.*Paus"), said)

    # 5. Pause and resume say the new state.
    said = hear("space")
    check("Space on 'Paus' says 'Pausad'", heard_any(said, r"\bPausad\b"), said)

    # 2. A refused height is announced; its box takes Return only once heard.
    said = hear("ctrl+h", quiet=2.0)
    check("Ctrl+H asks for the height", heard_any(said, r"Ange bollens höjd"), said)
    since = type_text("99")
    settle(since, quiet=1.0, limit=4.0)
    said = hear("Return", quiet=2.0)
    check("the refused height is announced ('Orimligt värde. Höjden måste vara ...')",
          heard_any(said, r"Orimligt värde\. Höjden måste vara mellan 0 och \d+,\d m"), said)
    # 4. Closing the message lands on something that speaks.
    said = hear("Return", quiet=2.0)
    check("closing the refusal says the control the focus is on",
          heard_any(said, r"tryckknapp|Scenen"), said)
    said = hear("ctrl+h", quiet=2.0)
    since = type_text("10")
    settle(since, quiet=1.0, limit=4.0)
    said = hear("Return", quiet=2.0)
    check("after a drop from 10 m the focus is on a control that speaks",
          heard_any(said, r"tryckknapp|Scenen"), said)

    # 6. Readings with their leading zero: read line by line upwards from the pause button
    # in browse mode (the arrows reach the page's text once the boxes have closed).
    lines = []
    for _ in range(6):
        said = hear("Up", quiet=1.0, limit=5.0)
        lines.extend(said)
        if heard_any(said, r"Tid ="):
            break
    check("after the box closed, the arrows read the page (browse mode)",
          heard_any(lines, r"Höjd =|Acceleration =|Hastighet ="), lines)
    # Orca says a line's caption, reading and unit as three items: "Hastighet =", "0,0.", "m/s.".
    read = " ".join(lines)
    check("the velocity at rest is read '0,0', not ',0'",
          re.search(r"Hastighet = 0,0\.? m/s", read) and not re.search(r"(^|\s),\d", read),
          lines)
    hear("Down", "Down", "Down", "Down", "Down", quiet=1.0)

    # 8. The status of a copy is not read again later.
    said = hear("shift+F10", quiet=1.0)
    said = hear("Down", "Down", "Down", quiet=1.0)
    said = hear("Return", quiet=2.0)
    check("'Kopiera mätvärden' confirms the copy", heard_any(said, r"Mätvärdena är kopierade"),
          said)
    hear("ctrl+h", quiet=2.0)
    type_text("5")
    said = hear("Return", quiet=3.0)
    check("a later drop does not read the copy's status again",
          not heard_any(said, r"kopierade"), said)

    run_panel_and_list()
    run_diagram()


def run_panel_and_list():
    # Focus on the pause button (a drop left it there).
    said = hear("space")
    check("Space on 'Fortsätt' says 'Rörelsen fortsätter'",
          heard_any(said, r"Rörelsen fortsätter"), said)
    said = hear("Tab")
    check("Tab reaches the body list 'Himlakropp'", heard_any(said, r"Himlakropp|Tellus"), said)
    said = hear("Down")
    # Known fault, still open: now and then (in most runs late in the work on one presentation
    # for both front ends; the cause is not found) Orca stays in browse mode when Tab lands in
    # the body list, so Down moves its own caret and not the list, and Return applies the body
    # already chosen.
    stuck = "Orca now and then stays in browse mode in the body list"
    known("Down in the body list says 'Tellus/Månen'", heard_any(said, r"^Tellus/Månen"), stuck,
          said)
    check("Down in the body list leaves no landmark ('lämnar ...')",
          not heard_any(said, r"lämnar"), said)
    said = hear("Return")
    known("Return in the body list says the body and its acceleration",
          heard_any(said, r"Tellus/Månen vald, acceleration 1,6 m/s²"), stuck, said)

    # 4. Hiding the panel moves the focus to something that speaks; showing it again too.
    hear("shift+F10", quiet=1.0)
    said = hear("Up", "Up", quiet=1.0)
    check("the menu offers 'Dölj panelen'", heard_any(said, r"Dölj panelen"), said)
    said = hear("Return", quiet=2.0)
    check("'Dölj panelen' is followed by speech where the focus landed", len(said) > 0, said)
    # From the scene down onto the running ball, and a rest there: its height is not said
    # again at every change.
    lines = []
    for _ in range(4):
        said = hear("Down", quiet=1.0, limit=4.0)
        lines.extend(said)
        if heard_any(said, r"^Bollen"):
            break
    since = len(utterances())
    time.sleep(6)
    heights = [s for s in answers(since) if "Höjd över marken" in s]
    print(f"  resting on the ball for 6 s: {heights}")
    check("the review on the ball finds its height",
          heard_any(lines, r"Höjd över marken \d+,\d m"), lines)
    check("resting on the running ball, its height is said at most every few seconds",
          len(heights) <= 2, heights)
    hear("shift+F10", quiet=1.0)
    said = hear("Up", "Up", quiet=1.0)
    said = hear("Return", quiet=2.0)
    check("'Visa panelen' is followed by speech where the focus landed", len(said) > 0, said)


def run_diagram():
    said = hear("ctrl+g", quiet=2.0)
    check("Ctrl+G opens the diagram at 'Följ'", heard_any(said, r"Följ"), said)
    # 7. The charts: their description gives the values and the bounces; the arrows move a
    # cursor through the recording and say the values there.
    # From "Följ" past "Visa allt", "Spara diagram som bild…" and "Stäng" to the charts.
    said = hear("Tab", "Tab", "Tab", "Tab", quiet=2.0)
    # In a window too low for three charts the tabs "Höjd", "Hastighet", "Energi" come first.
    if heard_any(said, r"sidflik"):
        said = hear("Tab", quiet=2.0)
    check("the charts describe the current values and the bounces",
          heard_any(said, r"Vid tiden \d+,\d+ s: höjd .*\d+ studs"), said)
    said = hear("Left", quiet=1.5)
    check("Left in the charts says the values a second earlier",
          heard_any(said, r"^\d+,\d+ s: höjd \d+,\d+ m"), said)
    said = hear("Home", quiet=1.5)
    check("Home in the charts goes to the start of the recording",
          heard_any(said, r"^0,0\d s: höjd"), said)

    # 3. The bounce log: the reader in its rows while the ball bounces; Orca keeps up. A
    # drop from 25 m first, so that new bounces come while the rows are read.
    hear("ctrl+h", quiet=2.0)
    type_text("25")
    hear("Return", quiet=2.0)
    time.sleep(8)  # the first bounces, before the reader goes into the table
    said = hear("Tab", quiet=2.0)
    check("Tab reaches the bounce log 'Studslogg'", heard_any(said, r"Studslogg"), said)
    hear("Down", "Down", quiet=1.0)
    since = len(utterances())
    time.sleep(15)
    during = answers(since)
    print(f"  in the bounce log for 15 s: {len(during)} utterances, {during[:20]}")
    deluge = re.findall(r"DELUGE[^\n]*", log_text())
    check("the bounce log does not flood Orca while read", not deluge and len(during) <= 6 and
          not heard_any(during, r"^(tom|blank)"), (deluge[:3], during[:20]))
    # On through the header's cells (read one at a time) to the first row.
    lines = []
    for _ in range(6):
        said = hear("Down", quiet=1.5, limit=15.0)
        lines.extend(said)
        if not said or heard_any(said, r"^\d"):
            break
    # Orca's browse mode stops at the header: its next line after it is "None", though
    # Chromium's tree holds the rows (appended to a table that was empty when Orca first
    # met it).
    known("Orca still answers keys in the bounce log, and reads its rows",
          heard_any(lines, r"^\d"), "Orca's caret does not go past the header row", lines)

    # 4. Esc on the diagram puts the focus where the diagram was opened from.
    said = hear("Escape", quiet=2.0)
    check("Esc on the diagram is followed by speech where the focus landed",
          len(said) > 0 and not heard_any(said, r"^Studslogg"), said)


try:
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: the check was stopped"))
    run()
finally:
    stop_all()
sys.exit(1 if failures else 0)
