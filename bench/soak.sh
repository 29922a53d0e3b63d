#!/usr/bin/env bash
# Soak run of the program in a real window (private Xvfb display with openbox): for N minutes
# the ball bounces and is worked on the way a pupil would, with the real pointer and keyboard
# through xdotool: dragged to random heights every few seconds, sometimes past the right end
# of the ground so that it falls out and the simulation pauses (then the panel is hidden, the
# ball fetched back and "Fortsätt" clicked), the bounce factor and the mass typed in, bodies
# chosen from the list. Every 10 s it records the program's resident memory (VmRSS), its CPU
# use and the timer's rate in ticks per second.
#
# Ticks per second: the program has no counter for them, but its simulated time advances by
# exactly dt = 0.01 s per tick. The script starts it with TYNGDLEK_STATE_PROBE=FILE, so that it
# keeps a copy of its simulation state in FILE (src/platform/StateProbe.h), reads t there (an
# 80-bit long double, the second field), which does not stop the program, and takes ticks/s = delta t / 0.01 / delta wall time over a quiet 3-second window
# with the simulation running and nobody touching it. The window falls outside the drags,
# which stop the timer on purpose.
#
# Usage: bench/soak.sh [--minutes N] [--exe PATH/TO/tyngdlek] [--seed N]
#   --minutes N  length of the run (10)
#   --exe PATH   the program (build/src/app/tyngdlek)
#   --seed N     seed of the random actions (the process id)
# Prints the series as a table and a summary; exits 1 if the program died or a sample failed.
set -u

MINUTES=10
EXE=""
SEED=$$
while (($#)); do
    case $1 in
    --minutes) MINUTES=$2; shift 2 ;;
    --exe) EXE=$2; shift 2 ;;
    --seed) SEED=$2; shift 2 ;;
    -h | --help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
EXE=${EXE:-$HERE/../build/src/app/tyngdlek}
EXE=$(readlink -f "$EXE")
[[ -x $EXE ]] || { echo "no program at $EXE (build it or pass --exe)" >&2; exit 2; }
# shellcheck source=../tests/system/xsession.sh
source "$HERE/../tests/system/xsession.sh"
xs_need_tools dd od || exit 2
RANDOM=$SEED

trap 'xs_cleanup' EXIT
trap 'exit 130' INT TERM

# Layout of the window, client pixels.
BALL_LEFT=240
PANEL_LEFT=592
LIST_TOP=$((16 + 16 + 32))
PAUSE_X=$((PANEL_LEFT + 14 + 37))
PAUSE_Y=$((16 + 544 + 12))
EK_X=$((PANEL_LEFT + 16 + 114 + 24))
EK_Y=$((16 + 424 + 32 + 12))
EM_X=$EK_X
EM_Y=$((16 + 424 + 72 + 12))
OFF_GROUND_LEFT=700 # the ground strip ends at 695

# Reads the state's field number $1 (0 y, 1 t, 2 a, 3 v, 4 m, 5 k; 16 bytes each) from the
# program's state file as a decimal number.
STATE_FILE=""
read_field() {
    local offset=$(($1 * 16))
    dd if="$STATE_FILE" iflag=skip_bytes,count_bytes skip="$offset" \
        count=10 status=none 2>/dev/null | od -An -v -tu1 | awk '
        { for (i = 1; i <= NF; i++) b[n++] = $i }
        END {
            if (n < 10) { print "none"; exit }
            m = 0
            for (i = 7; i >= 0; i--) m = m * 256 + b[i]
            e = (b[9] % 128) * 256 + b[8]
            s = b[9] >= 128 ? -1 : 1
            if (e == 0 && m == 0) { print 0; exit }
            printf "%.6f\n", s * m * 2 ^ (e - 16383 - 63)
        }'
}
sim_t() { read_field 1; }
ball_top_from_state() { awk -v y="$(read_field 0)" 'BEGIN{printf "%d", (y * 20 >= 0) ? int(y * 20 + 0.5) : -int(-y * 20 + 0.5)}'; }

rss_kb() { awk '/^VmRSS:/{print $2}' "/proc/$XS_APP_PID/status" 2>/dev/null; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$XS_APP_PID/stat" 2>/dev/null; }
CLK_TCK=$(getconf CLK_TCK)

now() { date +%s.%N; }
alive() { kill -0 "$XS_APP_PID" 2>/dev/null; }

click_client() { xs_pointer "$1" "$2" && timeout 5 xdotool click 1; }
double_click_scene() {
    xs_pointer 100 100 && timeout 5 xdotool click --repeat 2 --delay 80 1
    sleep 0.4
}

# True while the simulation runs: t advances within 0.5 s.
running() {
    local a b
    a=$(sim_t)
    sleep 0.5
    b=$(sim_t)
    [[ $a != "$b" ]]
}
ensure_running() {
    running && return 0
    click_client "$PAUSE_X" "$PAUSE_Y" # "Fortsätt"
    sleep 0.3
    running
}

# Drags the ball from (left, its top now) to (left2, top2) with the left button.
drag() {
    local left=$1 left2=$2 top2=$3 top
    top=$(ball_top_from_state)
    xs_pointer $((left + 15)) $((top + 15)) || return 1
    timeout 5 xdotool mousedown 1
    sleep 0.15
    xs_pointer $(((left + left2) / 2 + 15)) $(((top + top2) / 2 + 15))
    sleep 0.1
    xs_pointer $((left2 + 15)) $((top2 + 15))
    sleep 0.2
    timeout 5 xdotool mouseup 1
}

typed_field() { # x y text
    # Ctrl+A types a control character, which the field swallows; empty it from the end
    # instead (an empty field reports nothing).
    click_client "$1" "$2"
    timeout 5 xdotool key End
    timeout 10 xdotool key --repeat 11 --delay 30 BackSpace
    timeout 5 xdotool type --delay 60 "$3"
}

ACTIONS_DRAG=0
ACTIONS_FALL=0
ACTIONS_FIELD=0
ACTIONS_BODY=0
FALL_PAUSED=0

# One action of a pupil, chosen at random.
act() {
    local r=$((RANDOM % 10))
    if ((r < 4)); then
        drag "$BALL_LEFT" "$BALL_LEFT" $((RANDOM % 500)) && ACTIONS_DRAG=$((ACTIONS_DRAG + 1))
    elif ((r < 5)); then
        # Past the ground's end: the ball falls out, the simulation pauses and the ball comes
        # back 72 px below the top, behind the panel. Hide the panel, fetch the ball back,
        # show the panel and resume.
        drag "$BALL_LEFT" "$OFF_GROUND_LEFT" $((RANDOM % 300)) || return
        local end=$((SECONDS + 20))
        while ((SECONDS < end)) && running; do :; done
        ((SECONDS < end)) && FALL_PAUSED=$((FALL_PAUSED + 1))
        double_click_scene
        drag "$OFF_GROUND_LEFT" "$BALL_LEFT" $((50 + RANDOM % 400))
        double_click_scene
        click_client "$PAUSE_X" "$PAUSE_Y"
        ACTIONS_FALL=$((ACTIONS_FALL + 1))
    elif ((r < 7)); then
        if ((RANDOM % 2)); then
            typed_field "$EK_X" "$EK_Y" $((RANDOM % 101))
        else
            typed_field "$EM_X" "$EM_Y" $((1 + RANDOM % 1000))
        fi
        ACTIONS_FIELD=$((ACTIONS_FIELD + 1))
    else
        # Rows are at least 13 px high on this display; these points hit ten rows there.
        click_client $((PANEL_LEFT + 16 + 8 + 40)) $((LIST_TOP + 3 + (RANDOM % 10) * 13 + 6))
        ACTIONS_BODY=$((ACTIONS_BODY + 1))
    fi
}

# ---------------------------------------------------------------------------------------
xs_start_x || exit 1
STATE_FILE="$XS_TMP/state"
TYNGDLEK_STATE_PROBE=$STATE_FILE xs_start_app "$EXE"
box=$(xs_wait_window box 60) || { echo "no full-screen question" >&2; exit 1; }
xs_focus "$box"
timeout 5 xdotool key --delay 150 Tab Return # "Nej": a framed window
MAIN=$(xs_wait_window main 60) || { echo "no main window" >&2; exit 1; }
xs_read_geometry "$MAIN" || exit 1

echo "soak: $MINUTES min, program $EXE (pid $XS_APP_PID) on $DISPLAY, seed $SEED, $(date -Is)"
echo "      load $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores at the start"
printf '%8s %10s %9s %7s %10s %7s %5s %6s\n' "wall_s" "rss_kB" "ticks/s" "cpu_%" "sim_t_s" \
    "a" "k" "m"
START=$SECONDS
END=$((START + MINUTES * 60))
rows=()
errors=0
while ((SECONDS < END)); do
    cycle_end=$((SECONDS + 7))
    while ((SECONDS < cycle_end)) && alive; do
        act
        sleep $((1 + RANDOM % 2))
    done
    alive || break
    # The quiet window.
    if ! ensure_running; then
        echo "    (could not resume the simulation at $((SECONDS - START)) s)"
        errors=$((errors + 1))
        continue
    fi
    t0=$(sim_t) w0=$(now) c0=$(cpu_ticks)
    sleep 3
    t1=$(sim_t) w1=$(now) c1=$(cpu_ticks)
    rss=$(rss_kb)
    a=$(read_field 2) k=$(read_field 5) m=$(read_field 4)
    row=$(awk -v t0="$t0" -v t1="$t1" -v w0="$w0" -v w1="$w1" -v c0="$c0" -v c1="$c1" \
        -v hz="$CLK_TCK" -v el=$((SECONDS - START)) -v rss="$rss" -v a="$a" -v k="$k" -v m="$m" 'BEGIN{
        printf "%8d %10d %9.1f %7.1f %10.2f %7.3f %5.2f %6d", el, rss,
            (t1 - t0) / 0.01 / (w1 - w0), 100 * (c1 - c0) / hz / (w1 - w0), t1, a, k, m }')
    echo "$row"
    rows+=("$row")
done

status=0
if alive; then
    echo "program still running after $MINUTES min"
else
    wait "$XS_APP_PID" 2>/dev/null
    echo "PROGRAM DIED (status $?)"
    XS_APP_PID=""
    status=1
fi
echo "actions: $ACTIONS_DRAG drags, $ACTIONS_FALL drops past the ground ($FALL_PAUSED paused" \
    "the simulation), $ACTIONS_FIELD field entries, $ACTIONS_BODY body choices;" \
    "$errors failed samples"
if ((${#rows[@]})); then
    sorted=$(printf '%s\n' "${rows[@]}" | awk '{print $3}' | sort -g | tr '\n' ' ')
    printf '%s\n' "${rows[@]}" | awk -v sorted="$sorted" '
        { n++; rss[n] = $2; cpu += $4 }
        END {
            split(sorted, s, " ")
            med = (n % 2) ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
            printf "summary: %d samples; RSS %d kB -> %d kB (%+d kB, %+.1f %%);" \
                " ticks/s min %.1f median %.1f max %.1f; mean CPU %.1f %%\n",
                n, rss[1], rss[n], rss[n] - rss[1], 100 * (rss[n] - rss[1]) / rss[1],
                s[1], med, s[n], cpu / n
        }'
else
    echo "summary: no samples"
fi
echo "      load $(cut -d' ' -f1-3 /proc/loadavg) at the end"
((errors > 0)) && status=1
exit $status
