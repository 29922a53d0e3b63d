#!/usr/bin/env bash
# Time and memory of "Spara mätvärden…" as a workbook in a real running program: a private
# Xvfb display with openbox, the program's clock run --speed times faster under libfaketime to
# record --minutes of lesson, then Ctrl+S, a name typed in the real save question and Return.
# Measured: the wall time from Return until the file is in place, the program's peak resident
# memory during the save above what it held before (VmHWM, set back to VmRSS first through
# /proc/PID/clear_refs), and the file's size.
#
# On a loaded machine the sped-up clock outruns the ticks (the window ticks when it can), and an
# "hour" at --speed 20 or 10 records about half an hour. With --recorded a benchmark build
# (-DTYNGDLEK_BENCH=ON) records the given seconds at once as the simulation starts
# (TYNGDLEK_BENCH_RECORDED_SECONDS), the clock runs at its own pace, and the save follows 3 s
# after the window: the whole hour, 360,000 ticks, with --recorded 3600.
#
# Usage: bench/save-memory.sh [--exe PATH/TO/tyngdlek] [--minutes N] [--speed X] [--recorded S]
#   --exe PATH    the program (build/src/app/tyngdlek)
#   --minutes N   recorded minutes before the save (60: the whole recording, 360,000 ticks)
#   --speed X     how much faster the program's clock runs (20)
#   --recorded S  S seconds recorded at once by a benchmark build instead (--minutes and
#                 --speed are then not used)
set -u
MINUTES=60
SPEED=20
RECORDED=""
EXE=""
while (($#)); do
    case $1 in
    --exe) EXE=$2; shift 2 ;;
    --minutes) MINUTES=$2; shift 2 ;;
    --speed) SPEED=$2; shift 2 ;;
    --recorded) RECORDED=$2; shift 2 ;;
    -h | --help) sed -n '2,24p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
EXE=$(readlink -f "${EXE:-$HERE/../build/src/app/tyngdlek}")
[[ -x $EXE ]] || { echo "no program at $EXE (build it or pass --exe)" >&2; exit 2; }
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
[[ -f $FAKETIME_LIB ]] || { echo "libfaketime is missing (scripts/install-deps.sh)" >&2; exit 2; }
# shellcheck source=../tests/system/xsession.sh
source "$HERE/../tests/system/xsession.sh"
trap xs_cleanup EXIT
trap 'exit 130' INT TERM
die() {
    echo "FAILED: $*" >&2
    sed 's/^/    program: /' "$XS_TMP/app.log" >&2
    exit 1
}
status_kb() { awk -v f="$1:" '$1 == f {print $2}' "/proc/$XS_APP_PID/status"; }
mb() { awk -v k="$1" 'BEGIN {printf "%.1f", k / 1024}'; }

xs_start_x 1600x900 || exit 1
export HOME="$XS_TMP/home"
mkdir -p "$HOME/sparat" "$XS_TMP/cwd"
if [[ -n $RECORDED ]]; then
    (cd "$XS_TMP/cwd" && exec env QT_QPA_PLATFORM=xcb TYNGDLEK_BENCH_RECORDED_SECONDS="$RECORDED" \
        "$EXE") >"$XS_TMP/app.log" 2>&1 &
else
    (cd "$XS_TMP/cwd" && exec env QT_QPA_PLATFORM=xcb LD_PRELOAD="$FAKETIME_LIB" \
        FAKETIME="+0 x$SPEED" "$EXE") >"$XS_TMP/app.log" 2>&1 &
fi
XS_APP_PID=$!
box=$(xs_wait_window box 60) || die "the full-screen question did not appear"
xs_focus "$box" || true
timeout 5 xdotool key --delay 150 Tab Return # Nej
MAIN=$(xs_wait_window main 60) || die "the main window did not appear"
if [[ -n $RECORDED ]]; then
    echo "$RECORDED s recorded at once by the benchmark build ..."
    sleep 3
else
    wait_s=$(((MINUTES * 60 + SPEED - 1) / SPEED + 2))
    echo "recording $MINUTES min of the program's time at ${SPEED}x: $wait_s s ..."
    sleep "$wait_s"
fi
kill -0 "$XS_APP_PID" 2>/dev/null || die "the program ended"

target="$HOME/sparat/timme.xlsx"
xs_focus "$MAIN" || true
timeout 5 xdotool key ctrl+s
SAVE=$(xs_wait_named 'Spara mätvärden' 15) || die "Ctrl+S opened no save question"
xs_focus "$SAVE" || true
sleep 0.5
timeout 5 xdotool key ctrl+a
timeout 10 xdotool type --delay 20 "$target"
rss0=$(status_kb VmRSS)
echo 5 >"/proc/$XS_APP_PID/clear_refs"
start=$(date +%s.%N)
timeout 5 xdotool key Return
end=$((SECONDS + 300))
until [[ -f $target ]] || ((SECONDS > end)); do sleep 0.05; done
[[ -f $target ]] || die "the workbook did not appear in 300 s"
done_at=$(date +%s.%N)
sleep 2
peak=$(status_kb VmHWM)
printf 'saved %s MB in %.2f s; resident before %s MB, peak during the save +%s MB\n' \
    "$(mb $(($(stat -c %s "$target") / 1024)))" \
    "$(awk -v a="$start" -v b="$done_at" 'BEGIN {print b - a}')" "$(mb "$rss0")" \
    "$(mb $((peak - rss0)))"
