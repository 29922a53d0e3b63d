#!/usr/bin/env python3
"""The fields' table of cases played on the real window with real keys.

Run by fields-window-test.sh once the program is on its display and the accessibility bus is
up. For each case of tests/presentation/field-cases.json (the table the field rules' test, the
desktop field's and the page's in three browser engines play too) it gives the field its start
with the keyboard, does what the case does through the X server (xdotool: typed characters,
Up, Down, Backspace, Delete, a paste with Shift+Insert from the clipboard that xclip holds),
answers the window's refusal where the case has one and reads what the field shows then, as a
screen reader does (AT-SPI). Prints one PASS or FAIL line per case and exits non-zero if any
failed.

Usage: fields-window-check.py PATH/TO/field-cases.json
"""
import json
import subprocess
import sys
import time

import pyatspi

NAMES = {"bounce": "Studsfaktor i procent", "mass": "Massa i kilogram"}
KEYS = {"Up": "Up", "Down": "Down", "Backspace": "BackSpace", "Delete": "Delete"}

failures = 0


def check(what, ok, detail=""):
    global failures
    if ok:
        print(f"PASS: {what}")
    else:
        failures += 1
        print(f"FAIL: {what}{': ' + detail if detail else ''}")
    sys.stdout.flush()


def poll(probe, limit):
    """probe()'s first true answer within `limit` seconds, or None."""
    end = time.monotonic() + limit
    while True:
        try:
            found = probe()
        except Exception:  # the tree changes under us while a box opens or closes
            found = None
        if found or time.monotonic() >= end:
            return found
        time.sleep(0.05)


def need(what, probe, limit=30.0):
    found = poll(probe, limit)
    if not found:
        print(f"FAIL: {what} (waited {limit:.0f} s)")
        sys.exit(1)
    return found


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Tyngdlek":
            return app
    return None


def find(root, role, name=None):
    for node in walk(root):
        if node.getRole() == role and (name is None or node.name == name):
            return node
    return None


def main_window():
    app = application()
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is not None and find(window, pyatspi.ROLE_LIST, "Himlakropp") is not None:
            return window
    return None


def message_box():
    """The window's message box, if one is open: (the box, its text)."""
    app = application()
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None or window.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
            continue
        if find(window, pyatspi.ROLE_LIST, "Himlakropp") is not None:
            continue
        labels = [node.name for node in walk(window)
                  if node.getRole() == pyatspi.ROLE_LABEL and node.name]
        return window, " ".join(labels)
    return None


def text_of(node):
    return node.queryText().getText(0, -1)


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "40", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--clearmodifiers", "--delay", "40", text], check=True)


def hold_clipboard(text):
    # xclip stays behind as the clipboard's owner until the next one takes it over.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(), check=True)


def focus(field):
    field.queryComponent().grabFocus()
    need("the field has the focus", lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 10)


def start(field, case):
    """The case's start, typed as a pupil would: the whole text selected and typed over (or
    erased), then the caret at its end or the whole text selected."""
    focus(field)
    key("End", "shift+Home")
    if case["start"]:
        type_text(case["start"])
    else:
        key("BackSpace")
    if not poll(lambda: text_of(field) == case["start"], 5):
        return False
    key("End")
    if case.get("select"):
        key("shift+Home")
    return True


def play(field, case):
    for action in case["do"]:
        if "type" in action:
            type_text(action["type"])
        elif "key" in action:
            key(KEYS[action["key"]])
        else:
            hold_clipboard(action["paste"])
            key("shift+Insert")


table = json.load(open(sys.argv[1], encoding="utf-8"))

need("the program appears on the accessibility bus", application)
no = need("the start-up question offers Nej",
          lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, "Nej"))
no.queryAction().doAction(0)
window = need("the main window is on the bus", main_window)
ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tyngdlek$"],
                     capture_output=True, text=True).stdout.split()
if ids:
    subprocess.run(["xdotool", "windowactivate", "--sync", ids[-1]], check=False)
# Time stands still: the fields are what is checked, not the ball.
pause = find(window, pyatspi.ROLE_PUSH_BUTTON, "Paus")
if pause is not None:
    pause.queryAction().doAction(0)

for index, case in enumerate(table["cases"]):
    what = f"{case['field']} {index}: {case['what']}"
    field = find(main_window(), pyatspi.ROLE_TEXT, NAMES[case["field"]])
    if field is None or not start(field, case):
        check(what, False, f"the start {case['start']!r} could not be typed")
        continue
    play(field, case)
    problems = []
    refusal = case.get("window")
    if refusal:
        box = poll(message_box, 10)
        if box is None:
            check(what, False, "no message box")
            continue
        if box[1] != refusal["message"]:
            problems.append(f"the box says {box[1]!r}")
        key("Return")
        if not poll(lambda: message_box() is None, 10):
            check(what, False, "the box did not close")
            continue
    expected = refusal["shown"] if refusal else case["shown"]
    poll(lambda: text_of(field) == expected, 3)
    shown = text_of(field)
    if shown != expected:
        problems.append(f"shows {shown!r}, the table says {expected!r}")
    if message_box() is not None:
        problems.append("a box is open")
    check(what, not problems, "; ".join(problems))

sys.exit(1 if failures else 0)
