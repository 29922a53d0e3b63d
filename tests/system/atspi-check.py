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
          re.fullmatch(r" *-?\d+,\d", shown) is not None, shown)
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


def text_lengths_while_running(seconds):
    """Each readout's text lengths and readings seen over `seconds` of the running program,
    and whether every character's box lay inside the readout each time."""
    readouts = {name: find(main_window(), pyatspi.ROLE_LABEL, name) for name in units}
    lengths = {name: set() for name in units}
    readings = {name: set() for name in units}
    inside = {name: "" for name in units}
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for name, node in readouts.items():
            text = node.queryText()
            count = text.characterCount
            lengths[name].add(count)
            readings[name].add(text.getText(0, -1).strip())
            where = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            for i in range(count):
                x, y, w, h = text.getCharacterExtents(i, pyatspi.DESKTOP_COORDS)
                if not (w > 0 and h > 0 and where.x <= x and x + w <= where.x + where.width and
                        where.y <= y and y + h <= where.y + where.height) and not inside[name]:
                    inside[name] = (f"{text.getText(0, -1)!r}[{i}] at {(x, y, w, h)} in "
                                    f"{(where.x, where.y, where.width, where.height)}")
        time.sleep(0.02)
    return lengths, readings, inside


# A reader reviewing the screen keeps a text's length from when the review began: a readout's
# text keeps its length while its reading changes ("9,8" to "19,6"), its characters in it.
lengths, readings, inside = text_lengths_while_running(3.0)
for name in ("Tid", "Hastighet", "Rörelseenergi", "Höjd"):
    check(f"readout '{name}' keeps its text length while its reading changes",
          len(lengths[name]) == 1 and len(readings[name]) > 1,
          f"lengths {sorted(lengths[name])} for {sorted(readings[name])[:6]}")
for name in units:
    check(f"readout '{name}' has every character's box inside itself", not inside[name],
          inside[name])
grown = [name for name in ("Tid", "Hastighet", "Rörelseenergi", "Höjd")
         if len({len(r) for r in readings[name]}) > 1]
check("a reading changed its number of characters meanwhile", grown, repr(readings))
check("nothing was announced per tick", not heard, f"{len(heard)} events, e.g. {heard[:3]}")

def drop_from_height_by_keyboard():
    """With the keyboard focus in the bounce factor field, Ctrl+H and a typed height with a
    decimal comma put the ball there; the field keeps its value, the paused simulation stays
    paused. Real keys, through the X server."""
    # The window in the screen's top left corner, far from the middle of the large screen.
    frame = main_window().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    window_id = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Tyngdlek$"],
                               capture_output=True, text=True).stdout.split()
    if window_id:
        subprocess.run(["xdotool", "windowmove", window_id[-1], "0", "0"], check=False)
        wait_for("the window moves to the corner", lambda: main_window().queryComponent()
                 .getExtents(pyatspi.DESKTOP_COORDS).x < frame.x, 10)
    field = find(main_window(), pyatspi.ROLE_TEXT, "Studsfaktor i procent")
    field.queryComponent().grabFocus()
    wait_for("the bounce factor field has the focus",
             lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 10)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+h"], check=True)
    wait_for("Ctrl+H asks for the height, read out as its prompt", lambda: find(
        application(), pyatspi.ROLE_LABEL, "Ange bollens höjd över marken i meter:"), 10)
    box = wait_for("the height box is on the bus", lambda: find(
        application(), pyatspi.ROLE_DIALOG, "Tyngdlek"), 10)
    at = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    over = main_window().queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    middle = (at.x + at.width // 2, at.y + at.height // 2)
    check("the height box opens over the main window",
          over.x <= middle[0] < over.x + over.width and over.y <= middle[1] < over.y + over.height,
          f"box {(at.x, at.y, at.width, at.height)}, window {(over.x, over.y, over.width, over.height)}")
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



def focused_objects():
    """Every object of the program that reports the focused state, as 'role name'."""
    return [f"{node.getRoleName()} {node.name!r}" for node, _ in walk(application())
            if node.getState().contains(pyatspi.STATE_FOCUSED)]


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "100", *keys], check=True)


# Only what has the keyboard focus says it is focused: not the list's current entry once the
# focus has moved on, not the current cell of the bounce log in a closed diagram window.
bodies = find(main_window(), pyatspi.ROLE_LIST, "Himlakropp")
bodies.queryComponent().grabFocus()
wait_for("the body list has the focus", lambda: bodies.getState().contains(pyatspi.STATE_FOCUSED))
key("ctrl+g")
log = wait_for("the diagram's bounce log is on the bus",
               lambda: find(application(), pyatspi.ROLE_TABLE, "Studslogg"), 10)
wait_for("the bounce log has a bounce", lambda: log.queryTable().nRows > 0, 30)
# Paused, so that no new fall empties the log meanwhile.
key("Pause")
wait_for("the Pause key pauses", lambda: find(main_window(), pyatspi.ROLE_PUSH_BUTTON, "Fortsätt"))
log.queryComponent().grabFocus()
wait_for("the bounce log has the focus", lambda: log.getState().contains(pyatspi.STATE_FOCUSED))
key("Home")
wait_for("the bounce log's current cell is focused", lambda: any(
    node.getState().contains(pyatspi.STATE_FOCUSED) for node, depth in walk(log) if depth > 0))
key("Escape")
wait_for("the diagram closes", lambda: not log.getState().contains(pyatspi.STATE_SHOWING), 10)
field = find(main_window(), pyatspi.ROLE_TEXT, "Studsfaktor i procent")
field.queryComponent().grabFocus()
wait_for("the bounce factor field has the focus",
         lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 10)
time.sleep(0.3)
check("only the focused field reports the focused state",
      focused_objects() == ["text 'Studsfaktor i procent'"], repr(focused_objects()))


def gathered_selection(node):
    """The selected text a reader gathers around a text object: from each neighbour before
    and after it in its parent that has a selection, up to the first that has text and
    none."""
    def selected(other):
        try:
            text = other.queryText()
        except NotImplementedError:
            return None
        if text.characterCount == 0:
            return None
        spans = [text.getSelection(i) for i in range(text.getNSelections())]
        return " ".join(text.getText(a, b) for a, b in spans if b > a)

    parent = node.parent
    siblings = [parent.getChildAtIndex(i) for i in range(parent.childCount)]
    at = node.getIndexInParent()
    gathered = []
    for side in (reversed(siblings[:at]), siblings[at + 1:]):
        for other in side:
            found = selected(other)
            if found is None:
                continue
            if not found:
                break
            gathered.append(found)
    return gathered


# Left with Tab, the bounce factor field still tells a reader its selection (the field shows
# none for now; a reader would otherwise say it was unselected); a reader asked where it is in
# the mass field must not gather that selection with the mass field's own.
key("shift+Tab", "Tab", "Tab")
mass = find(main_window(), pyatspi.ROLE_TEXT, "Massa i kilogram")
wait_for("the mass field has the focus", lambda: mass.getState().contains(pyatspi.STATE_FOCUSED))
for node in (mass, field):
    check(f"around the field '{node.name}' a reader gathers no other field's selection",
          gathered_selection(node) == [], repr(gathered_selection(node)))

# A letter the mass field refuses is answered with a notification of the field's bound; the
# field keeps its text.
key("a")
deadline = time.monotonic() + 10
notice = None
while notice is None and time.monotonic() < deadline:
    notice = find(main_window(), pyatspi.ROLE_NOTIFICATION, pattern=r"^Massan måste")
    time.sleep(0.1)
check("a refused letter in the mass field is answered with the field's bound",
      notice is not None and notice.name == "Massan måste vara ett heltal mellan 1 och "
      "1000000000 kg.", notice.name if notice is not None else "no notification")
check("the mass field keeps its text after a refused letter", text_of(mass) == "10",
      text_of(mass))


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


# The selected body as drawn on the screen: its background against white, at least 4.5:1.
selected = [bodies.getChildAtIndex(i) for i in range(bodies.childCount)
            if bodies.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)]
if selected:
    box = selected[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # The colour most of the entry's right part is drawn in: its background.
    shown = subprocess.run(
        ["import", "-silent", "-window", "root", "-depth", "8", "-crop",
         f"{box.width // 3}x{box.height - 4}+{box.x + box.width * 2 // 3}+{box.y + 2}",
         "-format", "%c", "histogram:info:-"], capture_output=True, text=True, timeout=30).stdout
    counts = [(int(m.group(1)), tuple(int(c) for c in m.group(2, 3, 4))) for m in re.finditer(
        r"^\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", shown, re.M)]
    if counts:
        back = max(counts)[1]
        ratio = (1.05) / (luminance(back) + 0.05)
        check("the selected body's background has 4.5:1 against its white text",
              ratio >= 4.5, f"{back}: {ratio:.2f}:1")
    else:
        check("the selected body is on the screen", False, shown[:200])
else:
    check("a body is selected", False)


def menu_entry(name):
    return wait_for(f"the menu offers '{name}'", lambda: find(
        application(), pyatspi.ROLE_MENU_ITEM, name), 10)


# The scene's menu hides and shows the panel.
panel = find(main_window(), pyatspi.ROLE_FILLER, "Panelen") or find(
    main_window(), pyatspi.ROLE_PANEL, "Panelen")
key("shift+F10")
press(menu_entry("Dölj panelen"))
wait_for("'Dölj panelen' hides the panel",
         lambda: not panel.getState().contains(pyatspi.STATE_SHOWING), 10)
key("shift+F10")
press(menu_entry("Visa panelen"))
wait_for("'Visa panelen' shows the panel again",
         lambda: panel.getState().contains(pyatspi.STATE_SHOWING), 10)
check("the menu hides and shows the panel", panel.getState().contains(pyatspi.STATE_SHOWING))


sys.exit(1 if failures else 0)
