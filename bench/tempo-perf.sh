#!/usr/bin/env bash
# The slower tempos in the running window: ticks per wall second at "Sakta (¼)" and "Mycket
# sakta (1/10)" (25 and 10 expected, within 1 %), and the CPU time beside the minimal ticker
# run at the same interval (40 and 100 ms), under a private Xvfb; Normal is measured too for
# comparison. One table; the figures are measured, nothing here passes or fails a test.
#
# Usage: bench/tempo-perf.sh PATH/TO/tyngdlek PATH/TO/minimal_ticker
# The window's simulated time t and the ticker's count are read from the state files the two
# keep when started with TYNGDLEK_STATE_PROBE=FILE (bench/read-state.py), which does not stop
# them. The tempo is chosen with the key "<" as a user would. Needs Xvfb, xdotool, xwininfo and
# python3. About 45 s.
set -euo pipefail
BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [[ $# -ne 2 ]]; then
    echo "usage: $0 PATH/TO/tyngdlek PATH/TO/minimal_ticker" >&2
    exit 2
fi
APP=$(realpath "$1")
MINIMAL=$(realpath "$2")
for tool in Xvfb xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
INTERVAL=${INTERVAL:-10} # seconds measured at each tempo

WORK=$(mktemp -d /tmp/tempo-perf.XXXXXX)
PIDS=()
XVFB_PID=
cleanup() {
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    if [[ -n $XVFB_PID ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT

DISP=${DISPLAY_NUMBER:-78}
while [[ -e /tmp/.X${DISP}-lock || -e /tmp/.X11-unix/X${DISP} ]]; do DISP=$((DISP + 1)); done
Xvfb ":$DISP" -screen 0 1024x768x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISP" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
cpu_ns() {
    local ns=0 f
    for f in /proc/"$1"/task/*/schedstat; do
        ns=$((ns + $(cut -d' ' -f1 "$f" 2>/dev/null || echo 0)))
    done
    echo "$ns"
}
read_state() { python3 "$BENCH_DIR/read-state.py" "$@"; }

# One tempo: the window started and answered Nej, "<" pressed `slower` times, the ticker beside
# it at `interval` ms. Prints "TICKS_PER_S TICKER_TICKS_PER_S APP_CPU_NS TICKER_CPU_NS".
measure() { # SLOWER INTERVAL_MS
    rm -f "$WORK/app.state" "$WORK/minimal.state"
    TYNGDLEK_STATE_PROBE="$WORK/app.state" "$APP" >"$WORK/app.out" 2>&1 &
    local app=$! box= win=
    PIDS+=("$app")
    for _ in $(seq 500); do
        box=$(visible_window Tyngdlek)
        [[ -n $box ]] && break
        sleep 0.01
    done
    [[ -n $box ]] || { echo "the start-up question did not appear" >&2; exit 1; }
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    timeout 5 xdotool key --delay 150 Tab Return 2>/dev/null || true
    sleep 1
    # No window manager here: the keys go to the window given the input focus.
    win=$(visible_window Tyngdlek)
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    for ((i = 0; i < $1; ++i)); do timeout 5 xdotool key --delay 150 less 2>/dev/null || true; done
    TYNGDLEK_STATE_PROBE="$WORK/minimal.state" "$MINIMAL" --interval "$2" >"$WORK/minimal.out" 2>&1 &
    local ticker=$!
    PIDS+=("$ticker")
    sleep 2
    local s0 w0 m0 mw0 c0 d0 s1 w1 m1 mw1 c1 d1
    read -r s0 w0 < <(read_state "$WORK/app.state" 16 ld)
    read -r m0 mw0 < <(read_state "$WORK/minimal.state" 0 i64)
    c0=$(cpu_ns "$app")
    d0=$(cpu_ns "$ticker")
    sleep "$INTERVAL"
    read -r s1 w1 < <(read_state "$WORK/app.state" 16 ld)
    read -r m1 mw1 < <(read_state "$WORK/minimal.state" 0 i64)
    c1=$(cpu_ns "$app")
    d1=$(cpu_ns "$ticker")
    kill "$app" "$ticker" 2>/dev/null || true
    wait "$app" "$ticker" 2>/dev/null || true
    PIDS=()
    python3 -c "
s0, s1, w0, w1 = float('$s0'), float('$s1'), $w0, $w1
m0, m1, mw0, mw1 = $m0, $m1, $mw0, $mw1
print((s1 - s0) / 0.01 / ((w1 - w0) / 1e9), (m1 - m0) / ((mw1 - mw0) / 1e9), $c1 - $c0, $d1 - $d0)"
}

LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)
rows=()
# Each tempo: its name, its index in the menu, the ticker's interval in ms, the ticks a second.
for tempo in "Normal 0 10 100" "Sakta (¼) 1 40 25" "Mycket sakta (1/10) 2 100 10"; do
    read -r -a fields <<<"$tempo"
    n=${#fields[@]}
    name="${fields[*]:0:n-3}"
    read -r rate ticker cpu tcpu < <(measure "${fields[n-3]}" "${fields[n-2]}")
    rows+=("$name|${fields[n-1]}|$rate|$ticker|$cpu|$tcpu")
done
LOAD_END=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$INTERVAL" "$LOAD_START" "$LOAD_END" "${rows[@]}" <<'EOF_PY'
import sys
seconds, load0, load1, rows = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
print(f"tempo-perf: {seconds} s at each tempo; load average {load0} -> {load1}")
print(f"{'tempo':<22}{'expected':>9}{'ticks/s':>10}{'off':>8}{'ticker/s':>10}{'CPU ms':>9}{'ticker ms':>11}{'ratio':>7}")
for row in rows:
    name, expected, rate, ticker, cpu, tcpu = row.split("|")
    expected, rate, ticker = float(expected), float(rate), float(ticker)
    cpu_ms, tcpu_ms = int(cpu) / 1e6, int(tcpu) / 1e6
    off = (rate - expected) / expected * 100
    mark = "" if abs(off) <= 1 else "  (more than 1 % off)"
    print(f"{name:<22}{expected:>9.0f}{rate:>10.2f}{off:>7.2f}%{ticker:>10.2f}{cpu_ms:>9.0f}"
          f"{tcpu_ms:>11.0f}{cpu_ms / tcpu_ms if tcpu_ms else float('nan'):>7.2f}{mark}")
EOF_PY
