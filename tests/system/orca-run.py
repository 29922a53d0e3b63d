#!/usr/bin/python3
"""Starts Orca for the screen-reader test: its settings from PREFS_DIR, every line of its
debug log (speech included) written to LOG_FILE as soon as it is printed.

Usage: orca-run.py PREFS_DIR LOG_FILE

Orca's own launcher opens its debug log with a buffer, so what was spoken reaches the file
only kilobytes later, and it refuses to start while any process of the same user is named
"orca" (another developer's reader, another test). This starts the same Orca with a line
buffer and under its own process name, so the test waits on what was really said and
neither stops nor is stopped by another reader.
"""
import sys

prefs_dir, log_file = sys.argv[1], sys.argv[2]
sys.argv = [sys.argv[0]]

from orca import debug  # noqa: E402

debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log_file, "w", buffering=1, encoding="utf-8")

from orca import orca  # noqa: E402

manager = orca.getSettingsManager()
if not manager:
    sys.exit("Orca's settings manager did not start")
manager.activate(prefs_dir, {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
