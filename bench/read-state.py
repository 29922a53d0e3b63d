#!/usr/bin/env python3
# Reads one value from the state file of a running program and prints "VALUE WALL_NS", the
# wall clock taken right at the read. The window and the minimal ticker keep the file when they
# are started with TYNGDLEK_STATE_PROBE=FILE (src/platform/StateProbe.h: the window's
# simulation state, t at byte 16; bench/minimal/MinimalTicker.cpp: the ticker's count at 0),
# writing it through a shared mapping, so reading it does not stop them. Shared by the window
# measuring scripts.
#
#   read-state.py FILE BYTE_OFFSET KIND     (KIND: ld = 80-bit long double, i64)
#
# It waits up to 10 s for the file to reach its size: the program makes it at start-up.
import os, sys, time
path, field, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
width = 10 if kind == "ld" else 8
deadline = time.monotonic() + 10
while not (os.path.exists(path) and os.path.getsize(path) >= field + width):
    if time.monotonic() > deadline:
        sys.exit(f"no state file {path} (was the program started with TYNGDLEK_STATE_PROBE?)")
    time.sleep(0.01)
with open(path, "rb") as f:
    f.seek(field)
    raw = f.read(width)
wall_ns = time.time_ns()
if kind == "ld":
    mantissa = int.from_bytes(raw[:8], "little")
    exponent = int.from_bytes(raw[8:], "little")
    sign = -1 if exponent & 0x8000 else 1
    exponent &= 0x7FFF
    value = sign * mantissa * 2.0 ** (exponent - 16383 - 63) if exponent else 0.0
else:
    value = int.from_bytes(raw, "little", signed=True)
print(repr(value), wall_ns)
