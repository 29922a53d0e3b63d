#!/usr/bin/env python3
"""Checks that the manual pages say what the programs' --help and --version say.

Usage: check-man-pages.py PATH/TO/tyngdlek PATH/TO/tyngdlek-sim MAN-SOURCE-FOLDER

For each program and each language (man1 English, sv/man1 Swedish): the options the page
lists are exactly the options --help lists, the version in the page's title line is the one
--version prints, and man renders the page without a warning. --help and --version run
without a display. Prints one PASS or FAIL line per check.
"""
import os
import re
import shutil
import subprocess
import sys

tyngdlek, sim, man_dir = sys.argv[1:4]
failures = 0


def check(what, ok, detail=""):
    global failures
    print(("PASS: " if ok else "FAIL: ") + what + ("" if ok or not detail else f": {detail}"))
    if not ok:
        failures += 1


def run(exe, *args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY",
                                                            "QT_QPA_PLATFORM")}
    return subprocess.run([exe, *args], capture_output=True, text=True, env=env, timeout=60)


def help_options(text):
    """Options in the option list of a --help text: lines indented by two blanks."""
    found = set()
    for line in text.splitlines():
        m = re.match(r"^  (-\w(?:, )?)?(--[\w-]+)?", line)
        if m:
            for part in m.groups():
                if part:
                    found.add(part.rstrip(", "))
    return found


def page_sections(source):
    sections, name = {}, None
    for line in source.splitlines():
        if line.startswith(".SH "):
            name = line[4:].strip().strip('"')
            sections[name] = []
        elif name is not None:
            sections[name].append(line)
    return sections


def page_options(source):
    """Options that head an entry (.TP) of the page's option section."""
    sections = page_sections(source)
    lines = sections.get("OPTIONS") or sections.get("FLAGGOR") or []
    found = set()
    for previous, line in zip(lines, lines[1:]):
        if previous.strip() != ".TP":
            continue
        plain = line.replace("\\-", "-")
        found.update(re.findall(r"(?<![\w-])(--[\w-]+|-\w)(?![\w-])", plain))
    return found


def page_version(source):
    m = re.match(r'\.TH \S+ 1 \S+ "Tyngdlek ([^"]+)"', source)
    return m.group(1) if m else None


for exe, page in ((tyngdlek, "tyngdlek.1"), (sim, "tyngdlek-sim.1")):
    name = os.path.basename(exe)
    helped = run(exe, "--help")
    check(f"{name} --help succeeds without a display", helped.returncode == 0, helped.stderr)
    check(f"{name} --help is in Swedish", "Användning:" in helped.stdout, helped.stdout[:80])
    options = help_options(helped.stdout)
    check(f"{name} --help lists --help and --version", {"--help", "--version"} <= options,
          repr(options))
    versioned = run(exe, "--version")
    m = re.fullmatch(rf"{re.escape(name)} (\S+)\n", versioned.stdout)
    check(f"{name} --version prints its name and version", versioned.returncode == 0 and m,
          repr(versioned.stdout))
    version = m.group(1) if m else None
    for language in ("man1", "sv/man1"):
        path = os.path.join(man_dir, language, page)
        with open(path, encoding="utf-8") as f:
            source = f.read()
        listed = page_options(source)
        check(f"{language}/{page} lists the options of --help", listed == options,
              f"only in the page {sorted(listed - options)}, only in --help "
              f"{sorted(options - listed)}")
        check(f"{language}/{page} names version {version}", page_version(source) == version,
              repr(page_version(source)))
        if shutil.which("man"):
            rendered = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", path],
                                      capture_output=True, text=True,
                                      env=dict(os.environ, MANWIDTH="80", MAN_KEEP_STDERR="1"))
            check(f"{language}/{page} renders without warnings",
                  rendered.returncode == 0 and not rendered.stderr.strip(), rendered.stderr)
        else:
            check("man is installed (man-db)", False)

sys.exit(1 if failures else 0)
