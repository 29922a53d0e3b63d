#!/usr/bin/env bash
# Measures what the lesson tools cost the running window, under a private Xvfb, side by side
# with the minimal Qt ticker in one run. The window starts with a full hour already recorded
# (TYNGDLEK_BENCH_RECORDED_SECONDS, read by benchmark builds only), and is measured
# Before each view the ball is put up at 25 m (Ctrl+H), so that it moves through the measurement.
#   1. with the diagram closed: ticks per wall second and CPU beside the ticker,
#   2. with the diagram window open (Ctrl+G) and following the run,
#   3. showing the whole hour ("Visa allt", Alt+V),
#   4. zoomed in with the mouse wheel over the charts,
#   5. optionally a baseline build of the window without the lesson tools, run at the same
#      time as 1, so the closed-diagram cost can be held against today's.
# Every view should keep >= 99.5 ticks per second and the window's CPU <= 2x the ticker's.
#
# Usage: bench/lesson-perf.sh PATH/TO/tyngdlek PATH/TO/minimal_ticker [PATH/TO/baseline-tyngdlek]
# Both programs are built with -DTYNGDLEK_BENCH=ON (minimal_ticker is in build/bench/minimal).
# The script builds nothing. Needs Xvfb, xdotool, xwininfo and python3. Takes about
# 4 × INTERVAL + 30 s.
#
# Methods as in bench/window-perf.sh: the simulated time is read from the state file each window
# keeps when started with TYNGDLEK_STATE_PROBE=FILE (bench/read-state.py), which does not stop
# it (a baseline build must have that hook too), CPU time is the sum of the threads' schedstat.
set -euo pipefail
BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[[ -n ${LESSON_PERF_TRACE:-} ]] && set -x

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 PATH/TO/tyngdlek PATH/TO/minimal_ticker [PATH/TO/baseline-tyngdlek]" >&2
    exit 2
fi
APP=$(realpath "$1")
MINIMAL=$(realpath "$2")
BASELINE=${3:+$(realpath "$3")}
for f in "$APP" "$MINIMAL" ${BASELINE:+"$BASELINE"}; do
    [[ -f $f ]] || { echo "missing: $f" >&2; exit 2; }
done
for tool in Xvfb xdotool xwininfo python3; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done

INTERVAL=${INTERVAL:-10} # seconds of each measurement

WORK=$(mktemp -d /tmp/lesson-perf.XXXXXX)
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

stop_pid() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() p
    for p in "${PIDS[@]}"; do [[ $p == "$1" ]] || kept+=("$p"); done
    PIDS=("${kept[@]}")
}

DISP=${DISPLAY_NUMBER:-78}
while [[ -e /tmp/.X${DISP}-lock || -e /tmp/.X11-unix/X${DISP} ]]; do DISP=$((DISP + 1)); done
Xvfb ":$DISP" -screen 0 1600x900x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
export DISPLAY=":$DISP" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/xdg"
mkdir -m 700 "$XDG_RUNTIME_DIR"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
xwininfo -root >/dev/null 2>&1 || { echo "Xvfb on :$DISP did not start" >&2; exit 1; }

visible_window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }

# Visible windows named exactly "Tyngdlek" of process $1.
windows_of() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Tyngdlek$' 2>/dev/null); do
        [[ $(xdotool getwindowpid "$w" 2>/dev/null) == "$1" ]] && echo "$w"
    done
    return 0
}

RECORDED_SECONDS=${RECORDED_SECONDS:-3600}

# Starts the window program $1 keeping its state in the file $2, answers the start-up question
# with Nej and prints its pid; the main window's id is written to $WORK/main.PID, so that it is
# not searched for again later (a search by size can miss a window that is being moved or
# repainted).
launch_window() {
    TYNGDLEK_STATE_PROBE=$2 TYNGDLEK_BENCH_RECORDED_SECONDS=$RECORDED_SECONDS "$1" \
        >"$WORK/$(basename "$1").$RANDOM.out" 2>&1 &
    local pid=$! box= win= i
    for i in $(seq 1500); do
        box=$(windows_of "$pid" | head -n 1)
        [[ -n $box ]] && break
        sleep 0.01
    done
    [[ -n $box ]] || { echo "the start-up question did not appear" >&2; exit 1; }
    for i in $(seq 1500); do
        # Tab moves from Ja to Nej, Return presses it; asked again until the main window is there.
        if ((i % 300 == 1)); then
            xdotool windowfocus --sync "$box" 2>/dev/null || true
            xdotool key --delay 150 Tab Return 2>/dev/null || true
        fi
        for win in $(windows_of "$pid"); do
            if xwininfo -id "$win" 2>/dev/null | grep -q 'Width: 862'; then
                echo "$win" >"$WORK/main.$pid"
                echo "$pid"
                return 0
            fi
        done
        sleep 0.01
    done
    echo "the main window did not open" >&2
    exit 1
}

cpu_ns() {
    local ns=0 f
    for f in /proc/"$1"/task/*/schedstat; do
        ns=$((ns + $(cut -d' ' -f1 "$f" 2>/dev/null || echo 0)))
    done
    echo "$ns"
}

# A value of a running program's state file, read without stopping it: "VALUE WALL_NS".
read_state() { # FILE BYTE_OFFSET KIND
    python3 "$BENCH_DIR/read-state.py" "$@"
}

# Measures window programs beside the ticker for INTERVAL seconds, all at the same time, and
# appends "LABEL TICKS_PER_S APP_CPU_S TICKER_CPU_S WALL_S TICKER_TICKS_PER_S SIM_START_S" per
# program to $WORK/results. Arguments: MIN_PID, then LABEL PID STATE_FILE for each program.
measure() {
    local min_pid=$1
    shift
    local -a labels=() pids=() states=() sim0=() t0=() a0=()
    while (($#)); do
        labels+=("$1")
        pids+=("$2")
        states+=("$3")
        shift 3
    done
    local i m0 mt0 m1 mt1 b0 b1 sim t a
    for i in "${!pids[@]}"; do
        read -r sim t < <(read_state "${states[$i]}" 16 ld)
        sim0+=("$sim")
        t0+=("$t")
        a0+=("$(cpu_ns "${pids[$i]}")")
    done
    read -r m0 mt0 < <(read_state "$MIN_STATE" 0 i64)
    b0=$(cpu_ns "$min_pid")
    sleep "$INTERVAL"
    read -r m1 mt1 < <(read_state "$MIN_STATE" 0 i64)
    b1=$(cpu_ns "$min_pid")
    for i in "${!pids[@]}"; do
        read -r sim t < <(read_state "${states[$i]}" 16 ld)
        a=$(cpu_ns "${pids[$i]}")
        python3 -c "
wall = ($t - ${t0[$i]}) / 1e9
print('${labels[$i]}', ($sim - ${sim0[$i]}) / 0.01 / wall, ($a - ${a0[$i]}) / 1e9,
      ($b1 - $b0) / 1e9, wall, ($m1 - $m0) / (($mt1 - $mt0) / 1e9), ${sim0[$i]})" >>"$WORK/results"
    done
}

# Puts the ball of program $1 up at 25 m with "Släpp bollen från höjd…" (Ctrl+H, from window
# $2), so that it is moving through the next measurement: with k = 81 % it bounces for some
# 45 s. Every view is measured with the ball moving, as in a lesson.
drop_ball() {
    local pid=$1 from=$2 box= w i
    xdotool windowactivate --sync "$from" 2>/dev/null || xdotool windowfocus --sync "$from"
    xdotool key ctrl+h
    for i in $(seq 500); do
        for w in $(windows_of "$pid"); do
            [[ $w == "$(cat "$WORK/main.$pid")" ]] || box=$w
        done
        [[ -n $box ]] && break
        sleep 0.01
    done
    [[ -n $box ]] || { echo "the height box did not open" >&2; exit 1; }
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type 25
    xdotool key Return
    for i in $(seq 500); do
        xwininfo -id "$box" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.01
    done
    echo "the height box did not close" >&2
    exit 1
}

LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)
MIN_PID=
MIN_STATE="$WORK/minimal.state"
TYNGDLEK_STATE_PROBE=$MIN_STATE "$MINIMAL" >"$WORK/minimal.out" 2>&1 &
MIN_PID=$!
PIDS+=("$MIN_PID")

APP_STATE="$WORK/app.state"
APP_PID=$(launch_window "$APP" "$APP_STATE")
PIDS+=("$APP_PID")
if [[ -n $BASELINE ]]; then
    sleep 1
    BASE_STATE="$WORK/baseline.state"
    BASE_PID=$(launch_window "$BASELINE" "$BASE_STATE")
    PIDS+=("$BASE_PID")
fi
MAIN=$(cat "$WORK/main.$APP_PID")
sleep 2
drop_ball "$APP_PID" "$MAIN"
[[ -n $BASELINE ]] && drop_ball "$BASE_PID" "$(cat "$WORK/main.$BASE_PID")"
sleep 1
# 1 and 3: the window with the diagram closed and the baseline, side by side with the ticker.
if [[ -n $BASELINE ]]; then
    measure "$MIN_PID" closed "$APP_PID" "$APP_STATE" baseline "$BASE_PID" "$BASE_STATE"
    stop_pid "$BASE_PID"
else
    measure "$MIN_PID" closed "$APP_PID" "$APP_STATE"
fi

# 2: Ctrl+G in the main window opens the diagram, which then follows the run.
xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
xdotool key ctrl+g
for _ in $(seq 500); do
    [[ -n $(visible_window 'Tyngdlek – diagram') ]] && break
    sleep 0.02
done
[[ -n $(visible_window 'Tyngdlek – diagram') ]] || { echo "the diagram did not open" >&2; exit 1; }
DIAGRAM=$(visible_window 'Tyngdlek – diagram')
sleep 1
drop_ball "$APP_PID" "$DIAGRAM"
sleep 1
measure "$MIN_PID" open "$APP_PID" "$APP_STATE"

# 3: "Visa allt" (Alt+V in the diagram): the whole recorded hour.
xdotool windowactivate --sync "$DIAGRAM" 2>/dev/null || xdotool windowfocus --sync "$DIAGRAM"
xdotool key alt+v
sleep 1
drop_ball "$APP_PID" "$DIAGRAM"
sleep 1
measure "$MIN_PID" all "$APP_PID" "$APP_STATE"

# 4: zoomed with the wheel over the top chart, to about a sixteenth of the hour.
eval "$(xdotool getwindowgeometry --shell "$DIAGRAM")"
xdotool mousemove $((X + 250)) $((Y + 120))
for _ in 1 2 3 4 5 6 7 8; do xdotool click 4; sleep 0.1; done
sleep 1
drop_ball "$APP_PID" "$DIAGRAM"
sleep 1
measure "$MIN_PID" zoomed "$APP_PID" "$APP_STATE"
stop_pid "$APP_PID"
LOAD_END=$(cut -d' ' -f1-3 /proc/loadavg)

python3 - "$WORK/results" <<EOF_PY
import sys
rows = {}
for line in open(sys.argv[1]):
    label, rate, app, minimal, wall, min_rate, sim_start = line.split()
    rows[label] = (float(rate), float(app), float(minimal), float(wall), float(min_rate),
                   float(sim_start))
ok = lambda b: "yes" if b else "NO"
print(f"Lesson tools measurements (Xvfb :$DISP, {int('$INTERVAL')} s each)")
print(f"load average at start $LOAD_START, at end $LOAD_END")
print()
print(f"{'run':<34}{'ticks/s':>9}{'CPU s':>8}{'ticker CPU s':>14}{'ticker ticks/s':>16}{'ratio':>8}{'sim. t at start':>17}")
print("-" * 106)
ratio = {}
views = (("closed", "tyngdlek, diagram closed"), ("open", "diagram open, following"),
         ("all", "diagram, Visa allt (hour)"), ("zoomed", "diagram, zoomed in"),
         ("baseline", "baseline, no lesson tools"))
for label, text in views:
    if label in rows:
        rate, app, minimal, wall, min_rate, sim_start = rows[label]
        ratio[label] = app / minimal if minimal else float("inf")
        print(f"{text:<34}{rate:>9.2f}{app:>8.3f}{minimal:>14.3f}{min_rate:>16.2f}{ratio[label]:>8.2f}{sim_start:>15.1f} s")
print()
print(f"{'limit':<60}{'value':>10}{'met':>6}")
for label, text in views[:4]:
    if label in rows:
        print(f"{'ticks per second, ' + text + ' >= 99.5':<60}{rows[label][0]:>10.2f}{ok(rows[label][0] >= 99.5):>6}")
        print(f"{'CPU ratio to the ticker, ' + text + ' <= 2':<60}{ratio[label]:>10.2f}{ok(ratio[label] <= 2):>6}")
for label, text in views:
    if label in rows:
        # Every view has the recorded lesson behind it, the diagram closed included.
        print(f"{'recorded before it (s), ' + text:<60}{rows[label][5]:>10.1f}{ok(rows[label][5] >= $RECORDED_SECONDS):>6}")
if "baseline" in ratio:
    # Both ran at the same time beside the same ticker: their own CPU times compare directly.
    change = rows["closed"][1] / rows["baseline"][1]
    print(f"{'closed ratio / baseline ratio <= 1.1':<60}{change:>10.2f}{ok(change <= 1.1):>6}")
EOF_PY
