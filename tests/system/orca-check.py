#!/usr/bin/python3
"""What Orca says while the program is driven from the keyboard, as a blind pupil would.

Usage: orca-check.py PATH/TO/tyngdlek WORK_DIR
(run by orca-test.sh, on its display, session bus, accessibility bus and speech server, with
HOME set to the home that holds Orca's settings)

Starts the program, then Orca (so that Orca meets the start-up question already open), and
presses keys with xdotool. What Orca spoke is read from its debug log ("SPEECH OUTPUT" lines),
which orca-run.py writes line by line. Every wait polls the log with a generous limit, so a
loaded machine makes the test slower, not wrong. Prints one PASS or FAIL line per check and
exits non-zero if any check failed. Both processes are ended by their process ids.
"""
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi

EXE, WORK = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
LOG = os.path.join(WORK, "orca.log")
PREFS = os.path.join(os.environ["XDG_DATA_HOME"], "orca")
# An utterance: "SPEECH OUTPUT: 'text'" followed by the voice, or a list of voices; a text
# of several lines (a message, flat review of a label) goes on over the following lines.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(?:voice=\S+\s*)?\[?\{", re.S)
# Orca's echo of a pressed key ("tabb ", "vänster skift "): not an answer of the program.
KEY_ECHO = re.compile(r"^(tabb|return|blanksteg|escape|vänster \w+|höger \w+|pil \w+|uppil|"
                      r"nedpil|meny|f10) $", re.I)

failures = 0
started = []


def check(what, ok, detail=""):
    global failures
    if ok:
        print(f"PASS: {what}")
    else:
        failures += 1
        print(f"FAIL: {what}{': ' + repr(detail) if detail != '' else ''}")
    sys.stdout.flush()


def utterances():
    try:
        with open(LOG, encoding="utf-8", errors="replace") as log:
            return SPOKEN.findall(log.read())
    except FileNotFoundError:
        return []


def answers(since):
    """What Orca said after utterance number `since`, without the echo of keys."""
    return [u for u in utterances()[since:] if not KEY_ECHO.match(u)]


def wait_spoken(since, pattern, limit=40.0):
    """Waits until an answer after `since` matches `pattern`; returns it, or None."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        for said in answers(since):
            if re.search(pattern, said):
                return said
        time.sleep(0.2)
    return None


def settle(since, quiet=1.5, limit=12.0):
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
    """Presses the keys one after another; returns the utterance count before them."""
    since = len(utterances())
    subprocess.run(["xdotool", "key", "--delay", "150", *keys], check=False, timeout=30)
    return since


def hear(*keys, quiet=1.5, limit=12.0):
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


def window_named(pattern, limit=60.0):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", pattern],
                               capture_output=True, text=True, timeout=10).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.2)
    return None


def centre_of(role, name):
    """The centre of the program's object of `role` named `name`, in screen coordinates."""
    def walk(node):
        yield node
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from walk(child)

    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "Tyngdlek":
            continue
        for node in walk(app):
            if node.getRole() == role and node.name == name:
                box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                return box.x + box.width // 2, box.y + box.height // 2
    return None


def readout_reading(name):
    """The reading with its unit of the program's readout `name`, as AT-SPI gives it."""
    def walk(node):
        yield node
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                yield from walk(child)

    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "Tyngdlek":
            continue
        for node in walk(app):
            if node.getRole() == pyatspi.ROLE_LABEL and node.name == name:
                return node.description
    return None


def review_up_to(pattern, limit=25):
    """Flat review from the focus upwards, line by line, until a line matches `pattern`;
    returns that line as heard, or None."""
    said = hear("KP_Up", quiet=1.0)
    for _ in range(limit):
        found = [s for s in said if re.search(pattern, s)]
        if found:
            return found[-1]
        said = hear("KP_Home", quiet=1.0)
    return None


def run_mouse_review():
    """Orca's mouse review says the object under the pointer, moved there with xdotool."""
    # The scene where nothing lies on it: left of the ball's column, above the ground.
    frame = centre_of(pyatspi.ROLE_FRAME, "Tyngdlek")
    targets = [("the pause button", centre_of(pyatspi.ROLE_PUSH_BUTTON, "Paus"), r"^Paus\b"),
               ("the list's entry 'Mars'", centre_of(pyatspi.ROLE_LIST_ITEM, "Mars"), r"^Mars\b"),
               ("the open scene", frame and (frame[0] - 300, frame[1] - 150), r"^Scenen\b")]
    for what, at, pattern in targets:
        if at is None:
            check(f"mouse review: {what} is on the screen", False)
            continue
        since = len(utterances())
        subprocess.run(["xdotool", "mousemove", str(at[0]), str(at[1])], check=False, timeout=30)
        said = wait_spoken(since, pattern, 15)
        print(f"  pointer over {what}: {answers(since)}")
        check(f"mouse review over {what} says it", said is not None, answers(since))


def run():
    app = start([EXE], cwd=WORK, stdout=open(os.path.join(WORK, "app.log"), "w"),
                stderr=subprocess.STDOUT, env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    if window_named("^Tyngdlek$") is None:
        check("the start-up question opens", False)
        return
    # Orca's own process leaves the accessibility bridge of its toolkit off.
    start(["/usr/bin/python3", os.path.join(HERE, "orca-run.py"), PREFS, LOG],
          env=dict(os.environ, NO_AT_BRIDGE="1"),
          stdout=open(os.path.join(WORK, "orca.out"), "w"), stderr=subprocess.STDOUT)
    if wait_spoken(0, r"^Skärmläsare på", 90) is None:
        check("Orca starts and speaks", False)
        return

    # Orca started after the program finds the question's focused button.
    said = wait_spoken(0, r"^Ja tryckknapp", 60)
    check("started before the reader, the start question's focus is 'Ja tryckknapp'",
          said is not None, answers(0))
    settle(0)

    hear("Tab")
    since = key("Return")
    check("'Nej' opens the main window, its pause button focused",
          wait_spoken(since, r"^Paus tryckknapp", 60) is not None, answers(since))
    settle(since)
    run_mouse_review()
    run_main_window(app)


def run_main_window(app):
    # The pause button announces what it has turned into.
    since = key("space")
    check("Space on 'Paus' is answered with 'Fortsätt'",
          wait_spoken(since, r"Fortsätt", 15) is not None, settle(since))
    since = key("space")
    check("Space on 'Fortsätt' is answered with 'Paus'",
          wait_spoken(since, r"Paus", 15) is not None, settle(since))

    # The list says which body is chosen when focus arrives.
    said = hear("Tab")
    check("Tab into the body list says the chosen body 'Tellus'",
          any(re.search(r"\bTellus\b", s) for s in said), said)

    # Down moves the selection only; Return applies it: the acceleration becomes the Moon's.
    said = hear("Down")
    check("Down in the list says 'Tellus/Månen'", any(s.startswith("Tellus/Månen") for s in said), said)
    hear("Return")

    # The bounce factor field: its name with the unit and its whole value.
    said = hear("Tab")
    check("the bounce factor field is named 'Studsfaktor i procent'",
          any(s.startswith("Studsfaktor i procent") for s in said), said)
    check("the bounce factor field's value is heard whole ('81')",
          any(re.match(r"81\b", s) for s in said) and not any(re.match(r"8 ", s) for s in said),
          said)
    said = hear("Up")
    check("Up in a field says the new value", any(re.match(r"82\b", s) for s in said), said)
    check("Up in a field says no 'Text avmarkerad'",
          not any("avmarkerad" in s for s in said), said)
    said = hear("Down")
    check("Down in a field says no 'Text avmarkerad'",
          not any("avmarkerad" in s for s in said), said)
    said = hear("Tab")
    check("the mass field is named 'Massa i kilogram' and its value heard whole ('10')",
          any(s.startswith("Massa i kilogram") for s in said) and
          any(re.match(r"10\b", s) for s in said), said)
    check("leaving a field says no 'Text avmarkerad'",
          not any("avmarkerad" in s for s in said), said)
    run_field_answers()

    # Flat review, line by line upwards from the focus, reaches the readouts with their
    # readings and units.
    lines = []
    hear("KP_Up")
    for _ in range(25):
        said = hear("KP_Home", quiet=1.0)
        lines.extend(said)
        if any(re.search(r"Tid =", s) for s in said):
            break
    acceleration = [s for s in lines if "Acceleration =" in s]
    clock = [s for s in lines if "Tid =" in s]
    # A readout's text is padded on the left to one length, which a voice does not speak.
    check("flat review reads the clock with its reading and unit ('Tid = 12,3 s')",
          any(re.search(r"Tid =\s+\d+,\d s\b", s) for s in clock), clock)
    check("flat review reads the Moon's acceleration, chosen with Return ('Acceleration = 1,6')",
          any(re.search(r"Acceleration =\s+1,6 m/s", s) for s in acceleration), acceleration)

    run_growing_reading()

    # The menu: named, its first entry current, with its shortcut.
    said = hear("shift+F10")
    # The menu's name ("Meny"), said ahead of its first entry.
    named = [i for i, s in enumerate(said) if re.search(r"\bMeny\b", s)]
    entry = [i for i, s in enumerate(said) if s.startswith("Släpp bollen från höjd")]
    check("Shift+F10 opens a named menu", named and entry and named[0] < entry[0], said)
    check("the menu opened from the keyboard starts on its first entry",
          any(s.startswith("Släpp bollen från höjd") for s in said), said)
    shortcuts = list(said)
    said = hear("Down", "Down")
    shortcuts += said
    check("the menu's entries speak their shortcuts",
          any(re.search(r"Ctrl\W*[HGS]\b", s) for s in shortcuts), shortcuts)
    said = hear("Down", "Return")
    check("'Kopiera mätvärden' confirms the copy",
          any(re.search(r"kopierade till urklipp", s) for s in said), said)

    # "Steg framåt" while paused: one tick, its readings said in one announcement. Given from
    # the body list, since in a number field the point is typed.
    hear("shift+Tab", "shift+Tab")
    hear("Pause")
    said = hear("period")
    check("a step while paused says its readings ('Tid 12,3 s, hastighet 4,5 m/s, …')",
          any(re.search(r"Tid \d+,\d s, hastighet -?\d+,\d m/s, rörelseenergi .* J, höjd "
                        r"\d+,\d m", s) for s in said), said)
    hear("Pause")
    hear("Tab", "Tab")

    # "Om Tyngdlek" explains the keys: its text read line by line with flat review, upwards
    # from its OK button.
    said = hear("shift+F10", "Up", "Return", quiet=3.0)
    lines = list(said)
    hear("KP_Up", quiet=1.0)
    for _ in range(10):
        said = hear("KP_Home", quiet=1.0)
        lines.extend(said)
        if any("Version" in s or "Tyngdlek 1" in s for s in said):
            break
    check("'Om Tyngdlek' explains the keys",
          any(re.search(r"Tab går mellan", s) for s in lines) and
          any(re.search(r"Retur", s) for s in lines), lines)
    hear("Return")

    # The panel hidden and shown again from the menu, its entry saying which it does; the
    # keys go on in the field they were in.
    said = hear("shift+F10", "Up", "Up")
    check("the menu offers 'Dölj panelen'", any(s.startswith("Dölj panelen") for s in said),
          said)
    hear("Return", quiet=2.0)
    said = hear("shift+F10", "Up", "Up")
    check("with the panel hidden, the menu offers 'Visa panelen'",
          any(s.startswith("Visa panelen") for s in said), said)
    said = hear("Return", quiet=2.0)
    check("the panel shown again, the mass field has the keys",
          any(s.startswith("Massa i kilogram") for s in said), said)

    # A successful save is confirmed.
    said = hear("ctrl+s", quiet=3.0)
    window_named("Spara mätvärden", 30)
    # The focus line: "tyngdlek-mätvärden.xls markerad." when the attribute runs fall short.
    check("the save dialog's file name is heard whole",
          any(s.startswith("tyngdlek-mätvärden.xlsx markerad") for s in said), said)
    said = hear("Return", quiet=3.0)
    check("a successful save is confirmed",
          any(re.search(r"är sparade i tyngdlek-mätvärden\.xlsx", s) for s in said), said)

    run_diagram()


def run_field_answers():
    """In the mass field (10), after a body applied from the list and the bounce factor field
    (81) left with Tab."""
    # Where am I: the field's own name and value, not the bounce factor's beside it.
    said = hear("KP_Enter")
    heard = " ".join(said)
    check("where-am-I in the mass field says its name and its own value only",
          re.search(r"^Massa i kilogram text\.? 10 markerad", heard) is not None, said)
    # The menu closed with Esc gives the focus back to the field, and the reader says so.
    hear("shift+F10")
    said = hear("Escape")
    check("Esc from the menu says the focused field again",
          any(s.startswith("Massa i kilogram") for s in said), said)
    said = hear("KP_Enter")
    check("after the menu, where-am-I is in the field",
          any(s.startswith("Massa i kilogram") for s in said), said)

    # Keys a field refuses say the field's bound; the field shows what it showed.
    bound_mass = r"Massan .*mellan 1 och 1000000000 kg"
    bound_bounce = r"Studsfaktorn .*mellan 0 och 100 %"
    said = hear("a")
    check("a letter in the mass field says the bound", any(re.search(bound_mass, s) for s in said),
          said)
    hear("shift+Tab")
    hear("1", "0", "0")
    said = hear("5")
    check("a fourth digit in the bounce factor field ('1005') says the bound",
          any(re.search(bound_bounce, s) for s in said), said)
    said = hear("BackSpace", "BackSpace", "BackSpace")
    check("an emptied bounce factor field says the bound",
          any(re.search(bound_bounce, s) for s in said), said)
    hear("8", "1")
    hear("Tab")


def run_growing_reading():
    """Flat review reads a readout whole after its reading has grown: the review is built
    while the kinetic energy reads '0,0' (the ball held at rest), the ball falls, and the
    line is read again once it is paused."""
    hear("Pause")
    hear("ctrl+h", quiet=2.0)
    hear("2", "0", "Return", quiet=2.0)
    line = review_up_to(r"Rörelseenergi =")
    check("flat review reads the resting ball's energy ('Rörelseenergi = 0,0 J')",
          line is not None and re.search(r"Rörelseenergi =\s*0,0 J", line), line)
    key("Pause")
    time.sleep(2.5)
    hear("Pause")
    reading = readout_reading("Rörelseenergi")
    said = hear("KP_Up", quiet=1.0)
    grown = [s for s in said if "Rörelseenergi =" in s]
    check(f"flat review reads the grown energy whole ('Rörelseenergi = {reading}')",
          reading is not None and len(reading) > len("0,0 J") and
          any(re.search(r"Rörelseenergi =\s*" + re.escape(reading) + r"$", s) for s in grown),
          said)
    # The paused reading, read again: still whole.
    said = hear("KP_Up", quiet=1.0)
    check("flat review reads the paused energy whole a second time",
          any(re.search(r"Rörelseenergi =\s*" + re.escape(reading or "?") + r"$", s)
              for s in said), said)
    hear("Pause")


def run_diagram():
    said = hear("ctrl+g", quiet=3.0)
    check("the diagram's bounce-log table is named 'Studslogg'",
          any(s.startswith("Studslogg") for s in said) and any("tabell" in s for s in said),
          said)
    said = hear("Tab")
    check("Tab leaves the bounce-log table for 'Kopiera studslogg'",
          any(s.startswith("Kopiera studslogg") for s in said), said)
    hear("shift+Tab")
    said = hear("ctrl+Tab")
    check("Ctrl+Tab leaves the bounce-log table",
          said and not any(re.search(r"kolumnrubrik|^\d", s) for s in said), said)
    # The charts: a name and a description with the current value and the bounces.
    lines = []
    hear("KP_Up")
    # Up line by line from the bounce log's last row, past every row and the heading.
    for _ in range(24):
        said = hear("KP_Home", quiet=1.0)
        lines.extend(said)
        if any(s.startswith("Diagram över") for s in said):
            break
    check("flat review finds the charts by their name",
          any(s.startswith("Diagram över höjd, hastighet och energi") for s in lines), lines)
    # KP_Divide clicks the flat review's object: the charts take the focus. Mouse review has
    # already named them where the click moved the pointer, so Orca does not present the focus
    # again; "where am I" (KP_Enter) gives the name and the description.
    said = hear("KP_Divide", quiet=1.0)
    said += hear("KP_Enter", quiet=1.0)
    check("the charts describe the latest values and the bounces",
          any(re.search(r"Vid tiden \d+,\d s: höjd .* \d+ studsar?", s) for s in said), said)
    said = hear("Escape", quiet=3.0)
    check("Esc closes the diagram window", any(re.search(r"Tyngdlek ram", s) for s in said),
          said)


try:
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("FAIL: the check was stopped"))
    run()
finally:
    stop_all()
sys.exit(1 if failures else 0)
