#!/usr/bin/env bash
# Lists the user-facing texts written in a view instead of taken from the catalogue of the
# program's texts (src/texts/): in the window's Qt rooms and in the page. One line each,
#     file:line: text
# and nothing at all when there are none; the exit status is 1 when it found any, else 0.
#
#     scripts/find-view-texts.sh            # this checkout
#     scripts/find-view-texts.sh FOLDER     # another tree laid out the same way
#
# What counts as a text is a heuristic, and says so: a string literal (C++ or JavaScript, outside
# comments) that holds å, ä, ö, …, – or ¼, or that starts with a capitalised word ("Paus",
# "Höjd =", "&Kopiera") or an abbreviation ("OK", "CSV (*.csv)"); in the page's HTML every text
# between tags and every aria-label, alt, title, placeholder and description that holds a
# letter. Left out as not user-facing: the names of keys (event.key values like 'Escape' or
# 'ArrowUp', and key combinations in <kbd>), font families, Qt object names, property names and
# settings keys, resource paths, colours, a sample of letters whose size is measured, and the
# English source texts Qt looks its own dialogs' Swedish up by (src/platform/Translations.cpp).
set -euo pipefail

root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
exec python3 - "$root" <<'PYTHON'
import os
import re
import sys

root = sys.argv[1]
# The texts are UTF-8 whatever the regional settings (LANG=C too).
sys.stdout.reconfigure(encoding="utf-8")

QT_ROOMS = ["src/app", "src/controls", "src/diagram", "src/bouncelog", "src/lessontools",
            "src/sharing", "src/readaloud", "src/platform"]

SWEDISH = re.compile(r"[åäöÅÄÖ…–¼]")
# A capitalised word at the start, after an optional mnemonic mark or placeholder, or a
# placeholder followed by words ("%1 finns redan.").
CAPITALISED = re.compile(r"^(?:(?:&|%\d\s*)?[A-ZÅÄÖ][a-zåäö]|%\d\s+[a-zåäö]{2,})")
# An abbreviation as a whole text or before more words: "OK", "CSV (*.csv)", "PNG-bild".
ABBREVIATION = re.compile(r"^[A-ZÅÄÖ]{2,}(?:[\s-].*)?$", re.S)

# The names of keys as the browser reports them (KeyboardEvent.key and .code).
KEY_NAMES = {
    "Escape", "Esc", "Enter", "Tab", "Pause", "ContextMenu", "Backspace", "Delete", "Home", "End",
    "PageUp", "PageDown", "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Shift", "Control",
    "Alt", "Meta", "Space", "Insert", "Period", "Comma", "Minus", "Equal",
}
KEY_CODE = re.compile(r"^(?:Key[A-Z]|Digit\d|Numpad\w+|F\d{1,2})$")
# A key combination as the page writes it beside a menu entry: Ctrl+H, Ctrl+Shift+L, Esc, ".".
KEY_COMBINATION = re.compile(r"^(?:(?:Ctrl|Shift|Skift|Alt|Cmd)\+)*(?:[A-Z0-9.<>]|F\d{1,2}|Esc)$")
FONT_FAMILIES = {"Tahoma", "DejaVu Sans", "Verdana", "Arial", "Liberation Sans", "Segoe UI"}
# Calls whose text argument names a thing for the program, not for a person.
NAMING_CALL = re.compile(
    r"\b(?:setObjectName|objectName|findChild\w*(?:<[^>]*>)?|setProperty|property|"
    r"(?:QSettings|QFont)(?:\s+\w+)?|setOrganizationName|setApplicationName|setFamily|"
    r"setFamilies|addApplicationFont|setLayer|addLayer|layer|qputenv|qgetenv|getenv|setenv)"
    r"\s*\((?:[^();]|\([^();]*\))*"
    r"(?:\b(?:QStringLiteral|QLatin1String|QString|QByteArray)\s*\(\s*)?$")
# A sample whose size is measured (a tall and a deep letter), never shown.
MEASURED = re.compile(r"\b(?:measureText|horizontalAdvance|boundingRect|tightBoundingRect)\s*\(\s*$")
# The English texts Qt asks its translators for, as the table of missing Swedish words gives them.
QT_SOURCE_TABLES = {os.path.join("src", "platform", "Translations.cpp")}


def is_text(text):
    stripped = text.strip()
    if not stripped:
        return False
    if SWEDISH.search(stripped):
        return True
    if stripped in KEY_NAMES or KEY_CODE.match(stripped) or stripped in FONT_FAMILIES:
        return False
    if stripped.startswith((":/", "qrc:", "./", "../", "http://", "https://", "file:")):
        return False
    return bool(CAPITALISED.match(stripped) or ABBREVIATION.match(stripped))


def literals(source, javascript):
    """Yields (line, offset, text) for each string literal outside comments; adjacent C++
    literals are joined into one, at the line of the first."""
    i, line, n = 0, 1, len(source)
    pending = None  # a C++ literal that the next one may continue
    while i < n:
        c = source[i]
        if c == "\n":
            line += 1
            i += 1
            continue
        if source.startswith("//", i):
            end = source.find("\n", i)
            i = n if end < 0 else end
            continue
        if source.startswith("/*", i):
            end = source.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += source.count("\n", i, end)
            i = end
            continue
        if not javascript and c == "#" and not source[source.rfind("\n", 0, i) + 1:i].strip() \
                and re.match(r"#\s*include\b", source[i:]):
            # An #include "x.h": its quotes are no text.
            end = source.find("\n", i)
            i = n if end < 0 else end
            continue
        if not javascript and source.startswith('R"', i) and (i == 0 or not source[i - 1].isalnum()):
            open_paren = source.find("(", i)
            delimiter = source[i + 2:open_paren]
            close = source.find(")" + delimiter + '"', open_paren)
            close = n if close < 0 else close
            text = source[open_paren + 1:close]
            start_line = line
            line += source.count("\n", i, close)
            i = close + len(delimiter) + 2
            yield start_line, i, text
            continue
        if c in "\"'" or (javascript and c == "`"):
            if not javascript and c == "'":
                # A character literal.
                end = i + 1
                while end < n and source[end] != "'":
                    end += 2 if source[end] == "\\" else 1
                i = end + 1
                continue
            start, start_line = i, line
            end = i + 1
            while end < n and source[end] != c:
                if source[end] == "\\":
                    end += 1
                elif source[end] == "\n":
                    line += 1
                end += 1
            text = source[start + 1:end]
            i = end + 1
            if not javascript:
                gap = re.match(r"\s*", source[i:]).group(0)
                if pending is not None:
                    pending = (pending[0], pending[1], pending[2] + text)
                else:
                    pending = (start_line, start, text)
                if source[i + len(gap):i + len(gap) + 1] == '"':
                    line += gap.count("\n")
                    i += len(gap)
                    continue
                yield pending[0], pending[1], pending[2]
                pending = None
            else:
                yield start_line, start, text
            continue
        i += 1


def named_thing(source, offset):
    """Whether the literal at offset is an argument that names a thing: an object name, a
    property, a settings key, a font."""
    before = source[max(0, offset - 120):offset]
    return bool(NAMING_CALL.search(before))


def key_comparison(source, offset):
    before = source[max(0, offset - 40):offset]
    return bool(re.search(r"\.(?:key|code)\s*[!=]==?\s*$", before))


findings = []


def report(path, line, text):
    shown = " ".join(text.split()) if "\n" in text else text
    findings.append((line, f"{os.path.relpath(path, root)}:{line}: {shown}"))


def flush():
    for _, text in sorted(findings, key=lambda finding: finding[0]):
        print(text)
    findings.clear()


def scan_code(path, javascript):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    relative = os.path.relpath(path, root)
    found = 0
    for line, offset, text in literals(source, javascript):
        if not is_text(text):
            continue
        if named_thing(source, offset) and not SWEDISH.search(text):
            continue
        if MEASURED.search(source[max(0, offset - 40):offset]):
            continue
        if javascript and key_comparison(source, offset):
            continue
        if relative in QT_SOURCE_TABLES and not SWEDISH.search(text):
            continue
        if javascript and text.lstrip().startswith(("#", "rgb", "hsl")):
            continue
        report(path, line, text)
        found += 1
    return found


TEXT_ATTRIBUTES = re.compile(
    r"""\b(aria-label|aria-description|aria-roledescription|alt|title|placeholder|content|label)"""
    r"""\s*=\s*(?:"([^"]*)"|'([^']*)')""")


def scan_html(path):
    with open(path, encoding="utf-8") as f:
        source = f.read()
    found = 0

    def line_at(offset):
        return source.count("\n", 0, offset) + 1

    # Scripts and styles are no text; comments neither.
    hidden = []
    for m in re.finditer(r"<!--.*?-->|<(script|style)\b.*?</\1\s*>", source, re.S | re.I):
        hidden.append((m.start(), m.end()))

    def is_hidden(offset):
        return any(a <= offset < b for a, b in hidden)

    for tag in re.finditer(r"<[A-Za-z][^>]*>", source):
        if is_hidden(tag.start()):
            continue
        for a in TEXT_ATTRIBUTES.finditer(tag.group(0)):
            name, value = a.group(1), a.group(2) if a.group(2) is not None else a.group(3)
            if name == "content" and not re.search(r"""name\s*=\s*["']description""", tag.group(0)):
                continue
            if re.search(r"[A-Za-zåäöÅÄÖ]", value):
                report(path, line_at(tag.start() + a.start()), value)
                found += 1
    for m in re.finditer(r">([^<]+)<", source):
        if is_hidden(m.start()):
            continue
        text = m.group(1).strip()
        if not re.search(r"[A-Za-zåäöÅÄÖ]", text):
            continue
        opening = source.rfind("<", 0, m.start() + 1)
        element = re.match(r"<\s*([A-Za-z0-9]+)", source[opening:])
        if element and element.group(1).lower() == "kbd" and KEY_COMBINATION.match(text):
            continue
        offset = m.start(1) + (len(m.group(1)) - len(m.group(1).lstrip()))
        report(path, line_at(offset), text)
        found += 1
    return found


def files():
    for room in QT_ROOMS:
        folder = os.path.join(root, room)
        for here, dirs, names in os.walk(folder):
            dirs.sort()
            for name in sorted(names):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(here, name), "c++"
    page = os.path.join(root, "web", "index.html")
    if os.path.isfile(page):
        yield page, "html"
    scripts = os.path.join(root, "web", "src")
    if os.path.isdir(scripts):
        for name in sorted(os.listdir(scripts)):
            if name.endswith(".js"):
                yield os.path.join(scripts, name), "js"


total = 0
for path, kind in files():
    if kind == "html":
        total += scan_html(path)
    else:
        total += scan_code(path, kind == "js")
    flush()
sys.exit(1 if total else 0)
PYTHON
