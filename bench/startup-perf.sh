#!/usr/bin/env bash
# Time from launch until the program's first window is on screen, beside the minimal Qt
# program of bench/minimal, launched in turn on one private Xvfb display: for the program the
# start question, for the minimal program its window, and for the minimal program with
# --question its message box of Qt's own with the same question (what a box with text costs in
# Qt itself). Prints each launch, and min / median / max and the ratio of the medians to the
# minimal program's window, for each session kind asked for:
#
#   nobus    no D-Bus session bus named (DBUS_SESSION_BUS_ADDRESS unset, as a bare Xvfb
#            gives): Qt's D-Bus then starts a bus of its own through dbus-launch --autolaunch
#            (when dbus-x11 is installed), the first time a program asks for one on the display
#   session  a session bus of the run's own (dbus-daemon --session), as a desktop session has
#   a11y     the same with at-spi2-core's accessibility bus and registry on it, as a desktop
#            session with its accessibility bus running has
#
# The kinds share the display; only nobus uses the bus autolaunched there (the others name
# their own), so its first launch is shown apart.
#
# Usage: bench/startup-perf.sh PATH/TO/tyngdlek PATH/TO/minimal_ticker [KIND...]
#   KIND: nobus, session, a11y (default: all three); LAUNCHES (10) launches of each program
#   per kind. PATH/TO/tyngdlek may be given as several programs separated by ":" (for example
#   the build before and after a change): each is launched in turn with the others.
# Needs Xvfb, xev, xwininfo, stdbuf, python3, dbus-daemon and at-spi2-core. Builds nothing.
#
# A launch is timed to the MapNotify of its window, seen by a watcher that stays connected to
# the X server (as in bench/window-perf.sh). Each program is ended once its window is mapped.
set -euo pipefail
if [[ $# -lt 2 ]]; then
    sed -n '2,26p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
fi
IFS=: read -r -a APPS <<<"$1"
MINIMAL=$(realpath "$2")
shift 2
KINDS=("$@")
((${#KINDS[@]})) || KINDS=(nobus session a11y)
LAUNCHES=${LAUNCHES:-10}
for i in "${!APPS[@]}"; do APPS[i]=$(realpath "${APPS[i]}"); done
for f in "${APPS[@]}" "$MINIMAL"; do [[ -x $f ]] || { echo "missing: $f" >&2; exit 2; }; done
for tool in Xvfb xev xwininfo stdbuf python3 dbus-daemon; do
    command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 2; }
done
BUS_LAUNCHER=/usr/libexec/at-spi-bus-launcher

WORK=$(mktemp -d /tmp/startup-perf.XXXXXX)
PIDS=()
cleanup() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
now_ns() { date +%s%N; }

DISP=${DISPLAY_NUMBER:-87}
while [[ -e /tmp/.X${DISP}-lock || -e /tmp/.X11-unix/X${DISP} ]]; do DISP=$((DISP + 1)); done
Xvfb ":$DISP" -screen 0 1024x768x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
export DISPLAY=":$DISP" QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done
xwininfo -root >/dev/null 2>&1 || { echo "Xvfb on :$DISP did not start" >&2; exit 1; }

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
        out.write(f"{arrived} {line.split('window ')[-1].split(',')[0]}\n")
        arrived = None
EOF_PY
python3 "$WORK/watch-maps.py" "$MAPS" &
PIDS+=($!)
sleep 1

# Milliseconds from starting PROGRAM (with the environment in ENV_ARGS and the arguments
# after NAME) until its window NAME is mapped.
time_to_window() {
    local start pid seen='' ns win skip
    skip=$(wc -l <"$MAPS")
    start=$(now_ns)
    env "${ENV_ARGS[@]}" "$1" "${@:3}" >>"$WORK/launch.out" 2>&1 &
    pid=$!
    while [[ -z $seen ]]; do
        while read -r ns win; do
            if [[ $(xwininfo -id "$win" 2>/dev/null | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p') == "$2" ]]; then
                seen=$ns
                break
            fi
        done < <(tail -n +"$((skip + 1))" "$MAPS")
        if [[ -z $seen ]] && (($(now_ns) - start > 20000000000)); then
            echo "$2 did not appear within 20 s; the programs said:" >&2
            cat "$WORK/launch.out" >&2
            exit 1
        fi
        [[ -n $seen ]] || sleep 0.005
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo $(((seen - start) / 1000000))
}

# "min median max" of the numbers given.
summary() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print v[1], m, v[NR] }'; }

echo "start-up, ms from launch to the first window mapped; $LAUNCHES launches each, in turn"
echo "load average at start $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) cores"
for kind in "${KINDS[@]}"; do
    runtime="$WORK/runtime-$kind"
    mkdir -m 700 "$runtime"
    ENV_ARGS=(-u DBUS_SESSION_BUS_ADDRESS -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON -u QT_ACCESSIBILITY
        -u NO_AT_BRIDGE XDG_RUNTIME_DIR="$runtime" HOME="$WORK/home-$kind")
    mkdir -p "$WORK/home-$kind"
    bus_pid=
    case $kind in
    nobus) ;;
    session | a11y)
        dbus-daemon --session --nofork --print-address=1 >"$WORK/bus-$kind" 2>/dev/null &
        bus_pid=$!
        PIDS+=("$bus_pid")
        for _ in $(seq 100); do [[ -s $WORK/bus-$kind ]] && break; sleep 0.05; done
        ENV_ARGS+=(DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$WORK/bus-$kind")")
        if [[ $kind == a11y ]]; then
            [[ -x $BUS_LAUNCHER ]] || { echo "missing: $BUS_LAUNCHER (at-spi2-core)" >&2; exit 2; }
            env "${ENV_ARGS[@]}" "$BUS_LAUNCHER" --launch-immediately >/dev/null 2>&1 &
            PIDS+=($!)
            for _ in $(seq 100); do
                env "${ENV_ARGS[@]}" dbus-send --session --dest=org.a11y.Bus --print-reply \
                    /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
                sleep 0.1
            done
        fi
        ;;
    *) echo "unknown kind: $kind" >&2; exit 2 ;;
    esac
    # One launch of each, not counted but shown: the file cache warm for all, and without a bus
    # the first program on the display waits for the one D-Bus autolaunches (which then
    # stays for the display's life, so the others find it).
    first=()
    for app in "${APPS[@]}"; do first+=("$(time_to_window "$app" Tyngdlek)"); done
    first+=("$(time_to_window "$MINIMAL" MinimalTicker)")
    declare -A times=()
    minimal=()
    question=()
    for _ in $(seq "$LAUNCHES"); do
        for i in "${!APPS[@]}"; do
            times[$i]+="$(time_to_window "${APPS[i]}" Tyngdlek) "
            sleep 0.2
        done
        minimal+=("$(time_to_window "$MINIMAL" MinimalTicker)")
        sleep 0.2
        question+=("$(time_to_window "$MINIMAL" MinimalTicker --question)")
        sleep 0.2
    done
    read -r mmin mmed mmax < <(summary "${minimal[@]}")
    read -r qmin qmed qmax < <(summary "${question[@]}")
    echo
    echo "== $kind"
    printf '  %-34s %s\n' "first launches (not counted)" "${first[*]}"
    printf '  %-34s %s\n' "minimal, each launch" "${minimal[*]}"
    printf '  %-34s min %s  median %s  max %s\n' "minimal" "$mmin" "$mmed" "$mmax"
    printf '  %-34s %s\n' "minimal --question, each launch" "${question[*]}"
    printf '  %-34s min %s  median %s  max %s  median ratio %s\n' "minimal --question" "$qmin" \
        "$qmed" "$qmax" "$(awk -v a="$qmed" -v b="$mmed" 'BEGIN { printf "%.2f", a / b }')"
    for i in "${!APPS[@]}"; do
        # shellcheck disable=SC2086
        read -r amin amed amax < <(summary ${times[$i]})
        printf '  %-34s %s\n' "$(basename "$(dirname "${APPS[i]}")")/$(basename "${APPS[i]}"), each" "${times[$i]}"
        printf '  %-34s min %s  median %s  max %s  median ratio %s\n' "${APPS[i]: -34}" "$amin" \
            "$amed" "$amax" "$(awk -v a="$amed" -v b="$mmed" 'BEGIN { printf "%.2f", a / b }')"
    done
    unset times
    if [[ -n $bus_pid ]]; then kill "$bus_pid" 2>/dev/null || true; fi
done
echo
echo "load average at end $(cut -d' ' -f1-3 /proc/loadavg)"
