#!/usr/bin/env python3
"""The running program as a screen reader sees it through AT-SPI.

Run by atspi-test.sh once the program is on its display and the accessibility bus is up.
Answers the start-up question through its "Nej" button's action, walks the main window's tree,
checks names, roles and values, listens for what the ticks announce, pauses and resumes
the simulation through the pause button's action and drops the ball from a typed height with
real keys (Ctrl+H in the bounce factor field). Prints the tree, one PASS or FAIL line per
check, and exits non-zero if any check failed.
"""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = 0


def check(what, ok, detail=""):
    global failures
    if ok:
        print(f"PASS: {what}")
    else:
        failures += 1
        print(f"FAIL: {what}{': ' + detail if detail else ''}")
    sys.stdout.flush()


def wait_for(what, probe, limit=30.0):
    """Polls probe() until it returns something true, for at most `limit` seconds."""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes under us while the program starts
            found = None
        if found:
            return found
        time.sleep(0.1)
    print(f"FAIL: {what} (waited {limit:.0f} s)")
    sys.exit(1)


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Tyngdlek":
            return app
    return None


def find(root, role, name=None, pattern=None):
    for node, _ in walk(root):
        if node.getRole() != role:
            continue
        if name is not None and node.name != name:
            continue
        if pattern is not None and not re.search(pattern, node.name or ""):
            continue
        return node
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, -1)


def reading_of(readout):
    """A readout's reading with its unit, as a reader gets it when it asks about the object."""
    return readout.description


def press(node):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = names.index("Press") if "Press" in names else 0
    return action.doAction(index)


app = wait_for("the program appears on the accessibility bus", application)

# The start-up question is the first window; "Nej" keeps the framed window.
no = wait_for("the start-up question offers Nej",
              lambda: find(application(), pyatspi.ROLE_PUSH_BUTTON, "Nej"))
question = wait_for("the question is read out",
                    lambda: find(application(), pyatspi.ROLE_LABEL,
                                 pattern="helskärmsläge"))
check("the start-up question reads 'Skall helskärmsläge inträdas?'",
      question.name == "Skall helskärmsläge inträdas?", question.name)
press(no)


def main_window():
    for i in range(application().childCount):
        window = application().getChildAtIndex(i)
        if window is not None and find(window, pyatspi.ROLE_LIST, "Himlakropp") is not None:
            return window
    return None


window = wait_for("the main window is on the bus", main_window)
# The readouts are filled by the first ticks.
wait_for("the clock runs", lambda: re.fullmatch(
    r"[1-9]\d*,\d s", reading_of(find(main_window(), pyatspi.ROLE_LABEL, "Tid"))))

print("--- the tree as a screen reader gets it (role, name, description, text) ---")
for node, depth in walk(window):
    try:
        text = text_of(node)
    except NotImplementedError:
        text = None
    line = "  " * depth + f"[{node.getRoleName()}] {node.name!r}"
    if node.description:
        line += f" desc={node.description!r}"
    if text is not None and text != node.name:
        line += f" text={text!r}"
    print(line)
print("---")

def deepest_at(node, x, y):
    """The object a reader's pointer review finds at screen point (x, y): it asks each object
    in turn for its child at the point, down to one that has none there."""
    for _ in range(20):
        child = node.queryComponent().getAccessibleAtPoint(x, y, pyatspi.DESKTOP_COORDS)
        if child is None or child == node:
            break
        node = child
    return node


def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


# The pointer over each piece of the window finds that piece, not the scene beneath it all.
for role, name, found in ((pyatspi.ROLE_PUSH_BUTTON, "Paus", "Paus"),
                          (pyatspi.ROLE_LABEL, "Tid", "Tid"),
                          (pyatspi.ROLE_IMAGE, "Bollen", "Bollen"),
                          (pyatspi.ROLE_LIST, "Himlakropp", None)):
    node = find(window, role, name)
    if node is None:
        check(f"'{name}' is in the tree for the pointer", False)
        continue
    at = deepest_at(window, *centre(node))
    if found is None:  # the list answers with the entry under the pointer
        ok = at.getRole() == pyatspi.ROLE_LIST_ITEM or at == node
    else:
        ok = at.name == found
    check(f"the pointer over '{name}' finds it", ok, f"{at.getRoleName()} {at.name!r}")

check("the main window is a frame named 'Tyngdlek'",
      window.getRole() == pyatspi.ROLE_FRAME and window.name == "Tyngdlek",
      f"{window.getRoleName()} {window.name!r}")
expected = [
    (pyatspi.ROLE_LIST, "Himlakropp"),
    (pyatspi.ROLE_TEXT, "Studsfaktor i procent"),
    (pyatspi.ROLE_TEXT, "Massa i kilogram"),
    (pyatspi.ROLE_PUSH_BUTTON, "Paus"),
    (pyatspi.ROLE_IMAGE, "Bollen"),
    (pyatspi.ROLE_LABEL, "Tid"),
    (pyatspi.ROLE_LABEL, "Hastighet"),
    (pyatspi.ROLE_LABEL, "Rörelseenergi"),
    (pyatspi.ROLE_LABEL, "Acceleration"),
    (pyatspi.ROLE_LABEL, "Höjd"),
]
for role, name in expected:
    node = find(window, role, name)
    check(f"{pyatspi.Role(role).value_nick if hasattr(pyatspi.Role(role), 'value_nick') else role}"
          f" '{name}' is in the tree", node is not None)

# Readouts: named after the quantity, the unit in the value.
units = {"Tid": "s", "Hastighet": "m/s", "Rörelseenergi": "J", "Acceleration": "m/s²",
         "Höjd": "m"}
for name, unit in units.items():
    node = find(window, pyatspi.ROLE_LABEL, name)
    if node is None:
        continue
    value = reading_of(node)
    check(f"readout '{name}' reads a number with its unit", re.fullmatch(
        r"-?\d+,\d " + re.escape(unit), value) is not None, value)
    # Read a moment apart from the value, so only its form is compared: the readouts move on.
    shown = text_of(node)
    check(f"readout '{name}' shows its number, without the unit, as its text",
          re.fullmatch(r"-?\d+,\d", shown) is not None, shown)
    box = node.queryText().getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
    where = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(f"readout '{name}' places its text inside itself",
          box[2] > 0 and box[3] > 0 and where.x <= box[0] < where.x + where.width and
          where.y <= box[1] < where.y + where.height, f"{box} in {where}")
check("the acceleration on Tellus reads '9,8 m/s²'",
      reading_of(find(window, pyatspi.ROLE_LABEL, "Acceleration")) == "9,8 m/s²")

# Fields: their values are their texts, their captions label them.
for name, value in (("Studsfaktor i procent", "81"), ("Massa i kilogram", "10")):
    node = find(window, pyatspi.ROLE_TEXT, name)
    if node is None:
        continue
    check(f"field '{name}' holds '{value}'", text_of(node) == value, text_of(node))
    labels = [target.name for relation in node.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
              for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
    # The caption carries the field's full name: a reader speaks the label, not the name.
    check(f"field '{name}' is labelled by its caption, named as the field", labels == [name],
          repr(labels))

bodies = find(window, pyatspi.ROLE_LIST, "Himlakropp")
if bodies is not None:
    items = [bodies.getChildAtIndex(i).name for i in range(bodies.childCount)]
    check("the body list reads the ten bodies", len(items) == 10 and items[2] == "Tellus",
          repr(items))
    selected = [bodies.getChildAtIndex(i).name for i in range(bodies.childCount)
                if bodies.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)]
    check("Tellus is the selected body", selected == ["Tellus"], repr(selected))
    check("the body list says how a body is chosen from the keyboard",
          "Retur eller blanksteg" in bodies.description, bodies.description)

ball = find(window, pyatspi.ROLE_IMAGE, "Bollen")
if ball is not None:
    check("the ball's description is its height above the ground",
          re.fullmatch(r"Höjd över marken -?\d+,\d m", ball.description or "") is not None,
          ball.description)

# A reader listening to everything the widgets can announce hears nothing from the ticks.
heard = []


def listener(event):
    heard.append(f"{event.type} from {event.source.name if event.source else '?'}")


kinds = ["object:property-change:accessible-name", "object:property-change:accessible-value",
         "object:property-change:accessible-description", "object:text-changed",
         "object:value-changed"]
pyatspi.Registry.registerEventListener(listener, *kinds)


def listen(seconds):
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()


clock = find(window, pyatspi.ROLE_LABEL, "Tid")
before = text_of(clock)
listen(1.5)
check("the readouts moved on while listening", text_of(clock) != before)
check("nothing was announced per tick", not heard, f"{len(heard)} events, e.g. {heard[:3]}")

def drop_from_height_by_keyboard():
    """With the keyboard focus in the bounce factor field, Ctrl+H and a typed height with a
    decimal comma put the ball there; the field keeps its value, the paused simulation stays
    paused. Real keys, through the X server."""
    field = find(main_window(), pyatspi.ROLE_TEXT, "Studsfaktor i procent")
    field.queryComponent().grabFocus()
    wait_for("the bounce factor field has the focus",
             lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 10)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+h"], check=True)
    wait_for("Ctrl+H asks for the height, read out as its prompt", lambda: find(
        application(), pyatspi.ROLE_LABEL, "Ange bollens höjd över marken i meter:"), 10)
    subprocess.run(["xdotool", "type", "--delay", "50", "5,5"], check=True)
    subprocess.run(["xdotool", "key", "Return"], check=True)
    height = find(main_window(), pyatspi.ROLE_LABEL, "Höjd")
    wait_for("the height reads 5,5 m", lambda: reading_of(height) == "5,5 m", 10)
    ball = find(main_window(), pyatspi.ROLE_IMAGE, "Bollen")
    check("the ball's description follows the drop",
          ball.description == "Höjd över marken 5,5 m", ball.description)
    check("the field kept its value", text_of(field) == "81", text_of(field))
    check("the simulation stays paused after the drop",
          find(main_window(), pyatspi.ROLE_PUSH_BUTTON, "Fortsätt") is not None)


# The pause button through its accessible action, as a screen reader user presses it.
button = find(window, pyatspi.ROLE_PUSH_BUTTON, "Paus")
if button is not None:
    heard.clear()
    press(button)
    paused = wait_for("the button turns to 'Fortsätt'",
                      lambda: find(main_window(), pyatspi.ROLE_PUSH_BUTTON, "Fortsätt"), 10)
    # The listener does hear a change a reader must hear: the button's new name.
    listen(0.5)
    check("the listener heard the button's new name",
          any("accessible-name" in h and "Fortsätt" in h for h in heard), repr(heard[:5]))
    first = text_of(clock)
    time.sleep(0.7)
    check("pressing 'Paus' stops the clock", text_of(clock) == first,
          f"{first} then {text_of(clock)}")
    drop_from_height_by_keyboard()
    press(find(main_window(), pyatspi.ROLE_PUSH_BUTTON, "Fortsätt"))
    wait_for("the button turns back to 'Paus'",
             lambda: find(main_window(), pyatspi.ROLE_PUSH_BUTTON, "Paus"), 10)
    time.sleep(0.7)
    check("pressing 'Fortsätt' starts the clock again", text_of(clock) != first)
pyatspi.Registry.deregisterEventListener(listener, *kinds)

# A body chosen through the accessible action of its entry in the list, as a reader's
# "activate" does: the entry is applied, as Return applies it, not only selected.
bodies = find(main_window(), pyatspi.ROLE_LIST, "Himlakropp")
mars = find(bodies, pyatspi.ROLE_LIST_ITEM, "Mars") if bodies is not None else None
if mars is None:
    check("the list holds 'Mars'", False)
else:
    acceleration = find(main_window(), pyatspi.ROLE_LABEL, "Acceleration")
    before = reading_of(acceleration)
    press(mars)
    deadline = time.monotonic() + 10
    while reading_of(acceleration) == before and time.monotonic() < deadline:
        time.sleep(0.1)
    check("the action of the list's entry 'Mars' applies Mars's gravity ('3,7 m/s²')",
          reading_of(acceleration) == "3,7 m/s²", f"{before} then {reading_of(acceleration)}")
    check("the applied entry is the selected one",
          mars.getState().contains(pyatspi.STATE_SELECTED))

sys.exit(1 if failures else 0)
