#!/usr/bin/env python3
# Reads a global of a running program from /proc/PID/mem without stopping it, and prints
# "VALUE WALL_NS". Shared by the window measuring scripts.
#
#   read-global.py PID EXE SYMBOL BYTE_OFFSET KIND     (KIND: ld = 80-bit long double, i64)
import os, subprocess, sys, time
pid, exe, symbol, field, kind = sys.argv[1], os.path.realpath(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5]
offset = None
for line in subprocess.run(["nm", exe], capture_output=True, text=True, check=True).stdout.splitlines():
    parts = line.split()
    if len(parts) == 3 and parts[2] == symbol:
        offset = int(parts[0], 16)
if offset is None:
    sys.exit(f"no symbol {symbol} in {exe}")
with open(exe, "rb") as f:
    pie = f.read(18)[16] == 3  # e_type ET_DYN
base = 0
if pie:
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            parts = line.split()
            if len(parts) >= 6 and parts[5] == exe and int(parts[2], 16) == 0:
                base = int(parts[0].split("-")[0], 16)
                break
with open(f"/proc/{pid}/mem", "rb") as mem:
    mem.seek(base + offset + field)
    raw = mem.read(10 if kind == "ld" else 8)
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
