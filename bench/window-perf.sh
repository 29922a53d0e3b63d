#!/usr/bin/env bash
# Measures the running window under a private Xvfb and prints one table:
#   1. ticks per wall second over 10 s (from the simulated time t),
#   2. CPU time over the same 10 s, beside a minimal Qt program doing the same work per tick,
#   3. the area put on screen per tick (no full-window repaint per tick),
#   4. resident memory from 1 s to 60 s of running,
#   5. time from launch until the start-up question is on screen (5 launches).
#
# Usage: bench/window-perf.sh PATH/TO/tyngdlek PATH/TO/minimal_ticker
# (BARS=1 in the environment: with the energy bars shown.)
# Both are built with -DTYNGDLEK_BENCH=ON; the probe flush_probe.so is taken from the folder of
# minimal_ticker (or from $FLUSH_PROBE). The script builds nothing. Needs Xvfb, xdotool,
# xwininfo, xev and python3. Takes about 80 s.
#
# Methods: the simulated time and the minimal program's tick count are read from the state
# files the two programs keep when started with TYNGDLEK_STATE_PROBE=FILE (bench/read-state.py),
# which does not stop them. CPU time is the sum over all threads. The area
# repainted is what Qt's xcb backing store puts on screen, logged by the preloaded
# flush_probe.so. Start-up is timed to the MapNotify of the question's window, seen by a
# watcher that stays connected to the X server.
set -euo pipefail
BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [[ $# -ne 2 ]]; then
    echo "usage: $0 PATH/TO/tyngdlek PATH/TO/minimal_ticker" >&2
    exit 2
fi
APP=$(realpath "$1")
MINIMAL=$(realpath "$2")
PROBE=${FLUSH_PROBE:-$(dirname "$MINIMAL")/flush_probe.so}
for f in "$APP" "$MINIMAL" "$PROBE"; do
    [[ -f $f ]] || { echo "missing: $f" >&2; exit 2; }
done
for tool in Xvfb xdotool xwininfo xev stdbuf python3; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done

INTERVAL=${INTERVAL:-10}   # seconds of the tick and CPU measurement
RSS_END=${RSS_END:-60}     # seconds of running for the memory measurement
LAUNCHES=${LAUNCHES:-5}    # launches for the start-up time
FULL_AREA=$((862 * 606))

WORK=$(mktemp -d /tmp/window-perf.XXXXXX)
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

now_ns() { date +%s%N; }

# Ends one of our own programs and forgets it.
stop_pid() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() p
    for p in "${PIDS[@]}"; do [[ $p == "$1" ]] || kept+=("$p"); done
    PIDS=("${kept[@]}")
}

# --- A private X server ---------------------------------------------------------------------
DISP=${DISPLAY_NUMBER:-77}
while [[ -e /tmp/.X${DISP}-lock || -e /tmp/.X11-unix/X${DISP} ]]; do DISP=$((DISP + 1)); done
Xvfb ":$DISP" -screen 0 1024x768x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISP" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
xwininfo -root >/dev/null 2>&1 || { echo "Xvfb on :$DISP did not start" >&2; exit 1; }

# The first visible top-level window with exactly this name, or nothing.
visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }

# Waits for the start-up question, answers Nej (Tab to it, Return: the question has no cancel,
# so Escape does nothing) and checks that the window then opens at its layout size, not
# full-screen.
answer_no() {
    local box=
    for _ in $(seq 500); do
        box=$(visible_window Tyngdlek)
        [[ -n $box ]] && break
        sleep 0.01
    done
    [[ -n $box ]] || { echo "the start-up question did not appear" >&2; exit 1; }
    # The box closes on the press; let go of both keys afterwards, or the X server would go on
    # repeating a key left held for the whole measurement.
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    timeout 5 xdotool key --delay 150 Tab Return 2>/dev/null || true
    timeout 5 xdotool keyup Tab Return 2>/dev/null || true
    local size=
    for _ in $(seq 300); do
        local win
        win=$(visible_window Tyngdlek)
        if [[ -n $win ]]; then
            size=$(xwininfo -id "$win" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
            [[ $size == 862x606 ]] && return 0
        fi
        sleep 0.01
    done
    echo "after Nej the window is not 862x606 (saw ${size:-nothing})" >&2
    exit 1
}

# CPU time of all threads in clock ticks (utime + stime of /proc/PID/stat) and in nanoseconds
# (sum of the threads' schedstat), printed as "TICKS NS".
cpu_of() {
    local ticks ns=0 f
    ticks=$(awk '{sub(/^.*\) /, ""); print $12 + $13}' "/proc/$1/stat")
    for f in /proc/"$1"/task/*/schedstat; do
        ns=$((ns + $(cut -d' ' -f1 "$f" 2>/dev/null || echo 0)))
    done
    echo "$ticks $ns"
}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

# A value of a running program's state file, with the wall clock taken right at the read:
# "VALUE WALL_NS". KIND is ld (x87 80-bit long double) or i64.
read_state() { # FILE BYTE_OFFSET KIND
    python3 "$BENCH_DIR/read-state.py" "$@"
}

# The window's simulated time t: 16 bytes into its state file.
APP_STATE="$WORK/app.state"
sim_time() { read_state "$APP_STATE" 16 ld; }
# The minimal program's count of ticks.
MIN_STATE="$WORK/minimal.state"
minimal_ticks() { read_state "$MIN_STATE" 0 i64; }

# Rectangles put on screen between two line numbers of a probe log: count, area, largest
# rectangle, rectangles as large as the window, and flushes (groups within 1 ms).
flush_stats() {
    sed -n "$(($2 + 1)),$3p" "$1" | awk -v full="$FULL_AREA" '
        { a = $3 * $4; area += a; n++; if (a > big) { big = a; bigr = $3 "x" $4 }
          if (a >= full) fulls++
          if (n == 1 || $1 - last > 0.001) flushes++; last = $1 }
        END { printf "%d %d %s %d %d\n", n, area, (bigr == "" ? "-" : bigr), fulls, flushes }'
}

LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)

# --- 1 to 4: the two programs side by side --------------------------------------------------
APP_LOG="$WORK/app-flush.log"
MIN_LOG="$WORK/minimal-flush.log"
TYNGDLEK_STATE_PROBE="$APP_STATE" FLUSH_PROBE_LOG="$APP_LOG" LD_PRELOAD="$PROBE" "$APP" >"$WORK/app.out" 2>&1 &
APP_PID=$!
PIDS+=("$APP_PID")
answer_no
# BARS=1 measures with the energy bars shown beside the scene (the key E).
if [[ ${BARS:-0} == 1 ]]; then
    main=$(visible_window Tyngdlek)
    sleep 0.5 # until the window has taken the focus from the closed question
    xdotool windowactivate --sync "$main" 2>/dev/null || true
    xdotool windowfocus --sync "$main" 2>/dev/null || true
    timeout 5 xdotool key e 2>/dev/null || true
    timeout 5 xdotool keyup e 2>/dev/null || true
fi
RUN_START=$(now_ns)
TYNGDLEK_STATE_PROBE="$MIN_STATE" FLUSH_PROBE_LOG="$MIN_LOG" LD_PRELOAD="$PROBE" "$MINIMAL" \
    >"$WORK/minimal.out" 2>&1 &
MIN_PID=$!
PIDS+=("$MIN_PID")

# Sleeps until SECONDS seconds after the window started running.
sleep_until() {
    local left_ns=$((RUN_START + $1 * 1000000000 - $(now_ns)))
    if ((left_ns > 0)); then sleep "$(printf '%d.%09d' $((left_ns / 1000000000)) $((left_ns % 1000000000)))"; fi
}
RSS_TIMES=()
for s in 1 2 5 10 20 30 45; do ((s < RSS_END)) && RSS_TIMES+=("$s"); done
RSS_TIMES+=("$RSS_END")
declare -A RSS
sleep_until 1
RSS[1]=$(rss_kb "$APP_PID")

sleep_until 2
read -r SIM0 T0_NS < <(sim_time)
read -r MT0 MT0_NS < <(minimal_ticks)
read -r APP_TICKS0 APP_NS0 < <(cpu_of "$APP_PID")
read -r MIN_TICKS0 MIN_NS0 < <(cpu_of "$MIN_PID")
APP_L0=$(wc -l <"$APP_LOG")
MIN_L0=$(wc -l <"$MIN_LOG")
RSS[2]=$(rss_kb "$APP_PID")

sleep_until 5
RSS[5]=$(rss_kb "$APP_PID")
sleep_until $((2 + INTERVAL))
read -r SIM1 T1_NS < <(sim_time)
read -r MT1 MT1_NS < <(minimal_ticks)
read -r APP_TICKS1 APP_NS1 < <(cpu_of "$APP_PID")
read -r MIN_TICKS1 MIN_NS1 < <(cpu_of "$MIN_PID")
APP_L1=$(wc -l <"$APP_LOG")
MIN_L1=$(wc -l <"$MIN_LOG")
read -r SIM_CHECK _ < <(sim_time)
stop_pid "$MIN_PID"

for s in "${RSS_TIMES[@]}"; do
    ((s > 5)) || continue
    sleep_until "$s"
    RSS[$s]=$(rss_kb "$APP_PID")
done
stop_pid "$APP_PID"

read -r APP_RECTS APP_AREA APP_BIG APP_FULLS APP_FLUSHES < <(flush_stats "$APP_LOG" "$APP_L0" "$APP_L1")
read -r MIN_RECTS MIN_AREA MIN_BIG MIN_FULLS MIN_FLUSHES < <(flush_stats "$MIN_LOG" "$MIN_L0" "$MIN_L1")
# The first paint of each window is a full-window put: seeing it shows the probe would catch one.
read -r _ _ _ APP_FIRST_FULLS _ < <(flush_stats "$APP_LOG" 0 "$APP_L0")
read -r _ _ _ MIN_FIRST_FULLS _ < <(flush_stats "$MIN_LOG" 0 "$MIN_L0")

# --- 5: time until the question is on screen ------------------------------------------------
# A watcher stays connected to the X server and notes the arrival time of every MapNotify of a
# top-level window as "WALL_NS WINDOW", so the time a window is mapped is known to within a
# millisecond or two rather than to one poll of xdotool (tens of ms on the loaded machine).
MAPS="$WORK/maps"
: >"$MAPS"
cat >"$WORK/watch-maps.py" <<'EOF_PY'
import signal, subprocess, sys, time
out = open(sys.argv[1], "a", buffering=1)
xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                       stdout=subprocess.PIPE, text=True, bufsize=1)
def stop(*_):
    xev.terminate()
    xev.wait()
    sys.exit(0)
signal.signal(signal.SIGTERM, stop)
arrived = None
for line in xev.stdout:
    if line.startswith("MapNotify event"):
        arrived = time.time_ns()
    elif arrived is not None and "window 0x" in line:
        window = line.split("window ")[-1].split(",")[0]
        out.write(f"{arrived} {window}\n")
        arrived = None
EOF_PY
python3 "$WORK/watch-maps.py" "$MAPS" &
WATCH_PID=$!
PIDS+=("$WATCH_PID")
sleep 1

# Milliseconds from starting PROGRAM until its window NAME is mapped, appended to $WORK/launches.
time_to_window() {
    local start pid seen= line ns win
    local skip
    skip=$(wc -l <"$MAPS")
    start=$(now_ns)
    "$1" >>"$WORK/launch.out" 2>&1 &
    pid=$!
    PIDS+=("$pid")
    while [[ -z $seen ]]; do
        while read -r ns win; do
            if [[ $(xwininfo -id "$win" 2>/dev/null | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p') == "$2" ]]; then
                seen=$ns
                break
            fi
        done < <(tail -n +"$((skip + 1))" "$MAPS")
        if [[ -z $seen ]] && (($(now_ns) - start > 10000000000)); then
            echo "$2 did not appear within 10 s; output of the launches:" >&2
            cat "$WORK/launch.out" "$WORK/xvfb.log" >&2
            exit 1
        fi
        [[ -n $seen ]] || sleep 0.02
    done
    stop_pid "$pid"
    echo $(((seen - start) / 1000000)) >>"$WORK/launches"
}
LAUNCH_MS=()
MIN_LAUNCH_MS=()
for _ in $(seq "$LAUNCHES"); do
    time_to_window "$APP" Tyngdlek
    LAUNCH_MS+=("$(tail -n 1 "$WORK/launches")")
    sleep 0.3
    time_to_window "$MINIMAL" MinimalTicker
    MIN_LAUNCH_MS+=("$(tail -n 1 "$WORK/launches")")
    sleep 0.3
done
stop_pid "$WATCH_PID"

LOAD_END=$(cut -d' ' -f1-3 /proc/loadavg)

# --- Report ---------------------------------------------------------------------------------
python3 - <<EOF
wall = ($T1_NS - $T0_NS) / 1e9
ticks = ($SIM1 - $SIM0) / 0.01
rate = ticks / wall
min_wall = ($MT1_NS - $MT0_NS) / 1e9
min_rate = ($MT1 - $MT0) / min_wall
app_cpu = ($APP_NS1 - $APP_NS0) / 1e9
min_cpu = ($MIN_NS1 - $MIN_NS0) / 1e9
app_ticks = ($APP_TICKS1 - $APP_TICKS0) / 100
min_ticks = ($MIN_TICKS1 - $MIN_TICKS0) / 100
ratio = app_cpu / min_cpu if min_cpu else float("inf")
ratio_stat = app_ticks / min_ticks if min_ticks else float("inf")
rss = {$(for s in "${RSS_TIMES[@]}"; do printf '%s: %s, ' "$s" "${RSS[$s]}"; done)}
growth = rss[$RSS_END] - rss[1]
launch = sorted([$(IFS=,; echo "${LAUNCH_MS[*]}")])
median = launch[len(launch) // 2]
min_launch = sorted([$(IFS=,; echo "${MIN_LAUNCH_MS[*]}")])
min_median = min_launch[len(min_launch) // 2]
app_area_tick = $APP_AREA / ticks if ticks else 0
min_area_tick = $MIN_AREA / ($MT1 - $MT0)
ok = lambda b: "yes" if b else "NO"

print(f"Tyngdlek window measurements (Xvfb :$DISP 1024x768x24, {wall:.2f} s interval)")
print(f"load average at start $LOAD_START, at end $LOAD_END; {__import__('os').cpu_count()} cores")
print()
print(f"{'measure':<44}{'tyngdlek':>14}{'minimal':>14}{'limit':>12}{'met':>6}")
print("-" * 90)
print(f"{'ticks per wall second':<44}{rate:>14.2f}{min_rate:>14.2f}{'>= 99':>12}{ok(rate >= 99):>6}")
print(f"{'  tyngdlek: t start / end, s':<44}{'%.2f / %.2f' % ($SIM0, $SIM1):>14}")
print(f"{'  tyngdlek: t end, read again, s':<44}{'%.2f' % $SIM_CHECK:>14}")
print(f"{'CPU s in interval (schedstat, all threads)':<44}{app_cpu:>14.3f}{min_cpu:>14.3f}")
print(f"{'CPU s in interval (stat utime+stime)':<44}{app_ticks:>14.2f}{min_ticks:>14.2f}")
print(f"{'CPU per wall second, %':<44}{100 * app_cpu / wall:>14.1f}{100 * min_cpu / wall:>14.1f}")
print(f"{'CPU ratio tyngdlek / minimal (schedstat)':<44}{ratio:>14.2f}{'':>14}{'<= 1.5':>12}{ok(ratio <= 1.5):>6}")
print(f"{'CPU ratio tyngdlek / minimal (stat)':<44}{ratio_stat:>14.2f}{'':>14}{'<= 1.5':>12}{ok(ratio_stat <= 1.5):>6}")
print(f"{'rectangles put on screen in interval':<44}{$APP_RECTS:>14}{$MIN_RECTS:>14}")
print(f"{'flushes (groups of puts) in interval':<44}{$APP_FLUSHES:>14}{$MIN_FLUSHES:>14}")
print(f"{'pixels put on screen per tick':<44}{app_area_tick:>14.0f}{min_area_tick:>14.0f}{'<< $FULL_AREA':>12}{ok(app_area_tick < $FULL_AREA / 10 and $APP_FULLS == 0):>6}")
print(f"{'largest rectangle':<44}{'$APP_BIG':>14}{'$MIN_BIG':>14}")
print(f"{'full-window rectangles in interval':<44}{$APP_FULLS:>14}{$MIN_FULLS:>14}{'0':>12}{ok($APP_FULLS == 0):>6}")
print(f"{'  the same before the interval (first paint)':<44}{$APP_FIRST_FULLS:>14}{$MIN_FIRST_FULLS:>14}")
for s in sorted(rss):
    print(f"{'VmRSS at %d s, kB' % s:<44}{rss[s]:>14}")
print(f"{'VmRSS growth 1 s -> $RSS_END s, kB':<44}{growth:>14}{'':>14}{'<= 2048':>12}{ok(growth <= 2048):>6}")
print("first window mapped after launch, ms (tyngdlek: the question; minimal: its window)")
# Each launch on a line of its own: ten launches do not fit a column.
print(f"{'  each launch, tyngdlek':<24}{' '.join(map(str, launch))}")
print(f"{'  each launch, minimal':<24}{' '.join(map(str, min_launch))}")
print(f"{'  median / max':<44}{'%d / %d' % (median, max(launch)):>14}{'%d / %d' % (min_median, max(min_launch)):>14}{'<= 300':>12}{ok(max(launch) <= 300):>6}")
EOF
