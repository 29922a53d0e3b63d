#!/usr/bin/env bash
# Memory of "Kopiera mätvärden" in a real running program: a private Xvfb display with openbox,
# the program driven through the scene's real menu with xdotool, another program (xclip)
# pasting the text and then taking the clipboard over. The program's resident memory (VmRSS)
# and its peak (VmHWM, set back to the resident memory before each step through
# /proc/PID/clear_refs) are read at each step; beside them, the size of the text itself, the
# least that a copy held for the clipboard can cost.
#
# Recording a full hour takes an hour of the program's time: under faketime its clock runs
# --speed times faster (the timer ticks that much more often), so the hour is recorded in
# minutes. The recording holds ticks, not seconds, so what is measured is the same.
#
# Usage: bench/clipboard-memory.sh [--exe PATH/TO/tyngdlek] [--minutes N] [--speed X]
#   --exe PATH   the program (build/src/app/tyngdlek)
#   --minutes N  recorded minutes before the copy (60: the whole recording, 360,000 ticks)
#   --speed X    how much faster the program's clock runs (10)
# Prints one line per step; exits 1 if a step failed.
set -u

MINUTES=60
SPEED=10
EXE=""
while (($#)); do
    case $1 in
    --exe) EXE=$2; shift 2 ;;
    --minutes) MINUTES=$2; shift 2 ;;
    --speed) SPEED=$2; shift 2 ;;
    -h | --help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
EXE=${EXE:-$HERE/../build/src/app/tyngdlek}
EXE=$(readlink -f "$EXE")
[[ -x $EXE ]] || { echo "no program at $EXE (build it or pass --exe)" >&2; exit 2; }
# shellcheck source=../tests/system/xsession.sh
source "$HERE/../tests/system/xsession.sh"
xs_need_tools xclip faketime pgrep || exit 2

XCLIP_PID=""
FAKETIME_PID=""
cleanup() {
    xs_stop_pid "$XCLIP_PID"
    xs_cleanup
    xs_stop_pid "$FAKETIME_PID"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

die() {
    echo "FAILED: $*" >&2
    sed 's/^/    program: /' "$XS_TMP/app.log" >&2
    exit 1
}

status_kb() { # FIELD
    awk -v f="$1:" '$1 == f {print $2}' "/proc/$XS_APP_PID/status"
}
reset_peak() {
    echo 5 >"/proc/$XS_APP_PID/clear_refs"
}
mb() {
    awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'
}

# Waits until the resident memory has not changed for 2 s (up to $1 s): the step is done.
settle() {
    local end=$((SECONDS + ${1:-120})) last="" now same=0
    while ((SECONDS < end)); do
        sleep 0.5
        now=$(status_kb VmRSS)
        if [[ $now == "$last" ]]; then
            ((++same >= 4)) && return 0
        else
            same=0
        fi
        last=$now
    done
    return 1
}

# Chooses entry $1 (counted from the top, separators skipped) of the scene's menu, opened
# with a right click on the scene's background.
menu_entry() {
    local downs=() i
    for ((i = 0; i < $1; i++)); do downs+=(Down); done
    xs_focus "$MAIN" || true
    xs_pointer 100 300
    timeout 5 xdotool click 3
    sleep 1
    timeout 10 xdotool key --delay 200 "${downs[@]}" Return
}
# The menu: Släpp bollen från höjd…, Diagram…, Spara mätvärden…, Kopiera mätvärden,
# Rensa mätvärden, Om Tyngdlek.
COPY=4
CLEAR=5

row() { # STEP RSS_KB PEAK_KB
    local width
    width=$(printf '%s' "$1" | LC_ALL=C.UTF-8 wc -m)
    printf '%s%*s %9s MB %9s MB\n' "$1" $((44 - width)) "" "$(mb "$2")" "$(mb "$3")"
}

xs_start_x 1600x900 || exit 1
export HOME="$XS_TMP/home"
mkdir -p "$HOME" "$XS_TMP/cwd"
(cd "$XS_TMP/cwd" && exec env QT_QPA_PLATFORM=xcb faketime -f "+0 x$SPEED" "$EXE") \
    >"$XS_TMP/app.log" 2>&1 &
FAKETIME_PID=$!
# faketime starts the program as its child: that is the process measured (and ended).
for i in $(seq 1 100); do
    XS_APP_PID=$(pgrep -P "$FAKETIME_PID" | head -n 1)
    [[ -n $XS_APP_PID ]] && break
    sleep 0.1
done
[[ -n $XS_APP_PID ]] || die "the program did not start under faketime"
box=$(xs_wait_window box 60) || die "the full-screen question did not appear"
xs_focus "$box" || true
timeout 5 xdotool key --delay 150 Tab Return # Nej
MAIN=$(xs_wait_window main 60) || die "the main window did not appear"
xs_read_geometry "$MAIN" || die "the main window's geometry cannot be read"

# The program's time runs at least --speed times the wall clock's; the pasted text's lines
# say below how many ticks were recorded (a full hour is 360,000 and a header).
wait_s=$(((MINUTES * 60 + SPEED - 1) / SPEED + 2))
echo "recording $MINUTES min of the program's time at ${SPEED}x: $wait_s s ..."
end=$((SECONDS + wait_s))
while ((SECONDS < end)); do
    kill -0 "$XS_APP_PID" 2>/dev/null || die "the program ended"
    sleep 1
done
settle 60

printf '%-44s %12s %12s\n' "step" "VmRSS" "peak"
rss0=$(status_kb VmRSS)
row "before copying" "$rss0" "$(status_kb VmHWM)"

reset_peak
menu_entry $COPY
timeout 120 bash -c 'until xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q UTF8_STRING; do sleep 0.5; done' ||
    die "the copy did not reach the clipboard"
settle 120
row "after \"Kopiera mätvärden\"" "$(status_kb VmRSS)" "$(status_kb VmHWM)"

reset_peak
menu_entry $COPY
settle 120
row "after copying again" "$(status_kb VmRSS)" "$(status_kb VmHWM)"

reset_peak
timeout 120 xclip -o -selection clipboard >"$XS_TMP/pasted.txt" 2>"$XS_TMP/xclip.log" ||
    echo "xclip -o failed: $(cat "$XS_TMP/xclip.log")"
bytes=$(wc -c <"$XS_TMP/pasted.txt")
lines=$(wc -l <"$XS_TMP/pasted.txt")
settle 60
row "after another program pasted it" "$(status_kb VmRSS)" "$(status_kb VmHWM)"

reset_peak
menu_entry $CLEAR
settle 60
row "after \"Rensa mätvärden\"" "$(status_kb VmRSS)" "$(status_kb VmHWM)"

reset_peak
printf 'annat' | xclip -selection clipboard -quiet >/dev/null 2>&1 &
XCLIP_PID=$!
settle 60
row "after another program took the clipboard" "$(status_kb VmRSS)" "$(status_kb VmHWM)"
echo
echo "the text itself (one copy, the least the clipboard can hold): $(mb $((bytes / 1024))) MB" \
    "($bytes bytes, $lines lines); its first two lines:"
head -n 2 "$XS_TMP/pasted.txt" | cut -c 1-200 | sed 's/^/    /'
