#!/usr/bin/env bash
# The diagram window leaves the ball's path and the side panel in sight: on screens of
# 1366 × 768 and 1920 × 1080, with the main window framed ("Nej") and full screen ("Ja"),
# Ctrl+G opens the diagram, and its frame must cover neither the ball's column nor the panel,
# lie inside the screen and be at least of its readable least size, while the ball is still
# seen on the screen. Real X server (Xvfb + openbox), real keys.
#
# Usage: diagram-beside-test.sh PATH/TO/tyngdlek [DIRECTORY-FOR-SCREENSHOTS]
set -u

EXE=${1:?usage: diagram-beside-test.sh PATH/TO/tyngdlek [SCREENSHOT-DIRECTORY]}
SHOTS=${2:-$(pwd)/diagram-beside-shots}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xsession.sh
source "$HERE/xsession.sh"
# shellcheck source=checks.sh
source "$HERE/checks.sh"
checks_end_session_on_exit

xs_need_tools || {
    fail "the tools for the diagram test are installed"
    exit 1
}
mkdir -p "$SHOTS"

# The layout of the main window, in its client pixels: the ball's column and the panel.
BALL_LEFT=240
BALL_WIDTH=31
PANEL_WIDTH=257
PANEL_RIGHT_GAP=13
# The diagram's least client size (TDiagramWindow::CompactSize).
LEAST_W=440
LEAST_H=560


# "left top right bottom" (exclusive) of window $1's frame on the screen.
frame_of() {
    local info extents x y w h l r t b
    info=$(timeout 5 xwininfo -id "$1") || return 1
    x=$(awk '/Absolute upper-left X:/{print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/{print $4}' <<<"$info")
    w=$(awk '/^ *Width:/{print $2}' <<<"$info")
    h=$(awk '/^ *Height:/{print $2}' <<<"$info")
    extents=$(timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    IFS=', ' read -r l r t b <<<"${extents:-0, 0, 0, 0}"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b)) $w $h"
}

# True when the spans [$1, $2) and [$3, $4) do not overlap.
apart() { (($2 <= $3 || $4 <= $1)); }

one_screen() {
    local size=$1 mode=$2 keys label=$1-$2
    local sw=${size%x*} sh=${size#*x}
    [[ $mode == fullscreen ]] && keys=(Return) || keys=(Tab Return)
    xs_start_x "$size" || {
        fail "$label: Xvfb and openbox start"
        return
    }
    export HOME="$XS_TMP/home"
    mkdir -p "$HOME"
    xs_start_app "$EXE"
    local box main diagram
    box=$(xs_wait_window box 60) || {
        fail "$label: the full-screen question appears"
        sed "s/^/    program: /" "$XS_TMP/app.log"
        xs_cleanup
        return
    }
    xs_focus "$box" || true
    timeout 5 xdotool key --delay 150 "${keys[@]}"
    main=$(xs_wait_window main 60) || {
        fail "$label: the main window appears"
        xs_cleanup
        return
    }
    sleep 1
    xs_focus "$main" || true
    timeout 5 xdotool key ctrl+g
    if ! diagram=$(xs_wait_named 'Tyngdlek – diagram' 15); then
        fail "$label: Ctrl+G opens the diagram"
        xs_cleanup
        return
    fi
    sleep 2
    xs_shot "$SHOTS/diagram-beside-$label.png"
    xs_read_geometry "$main"
    local d m
    read -r -a d < <(frame_of "$diagram")
    read -r -a m < <(frame_of "$main")
    local ball_l=$((XS_CX + BALL_LEFT)) ball_r=$((XS_CX + BALL_LEFT + BALL_WIDTH))
    local panel_r=$((XS_CX + XS_CW - PANEL_RIGHT_GAP)) panel_l=$((XS_CX + XS_CW - PANEL_RIGHT_GAP - PANEL_WIDTH))
    echo "  $label: main frame ${m[*]:0:4}, diagram frame ${d[*]:0:4} (client ${d[4]}x${d[5]})"
    check "$label: the diagram lies inside the screen" \
        test "${d[0]}" -ge 0 -a "${d[1]}" -ge 0 -a "${d[2]}" -le "$sw" -a "${d[3]}" -le "$sh"
    check "$label: the diagram leaves the ball's column ($ball_l-$ball_r) in sight" \
        apart "${d[0]}" "${d[2]}" "$ball_l" "$ball_r"
    check "$label: the diagram leaves the panel ($panel_l-$panel_r) in sight" \
        apart "${d[0]}" "${d[2]}" "$panel_l" "$panel_r"
    check "$label: the main window stays on the screen" \
        test "${m[0]}" -ge 0 -a "${m[2]}" -le "$sw"
    check "$label: the diagram is at least ${LEAST_W}x$LEAST_H (is ${d[4]}x${d[5]})" \
        test "${d[4]}" -ge "$LEAST_W" -a "${d[5]}" -ge "$LEAST_H"
    check "$label: the ball is seen on the screen beside the diagram" \
        test "$(xs_ball_top)" != none
    xs_focus "$main" || true
    timeout 5 xdotool key alt+F4
    xs_wait_exit 10 || xs_stop_pid "$XS_APP_PID"
    xs_cleanup
}

for size in 1366x768 1920x1080; do
    for mode in windowed fullscreen; do
        one_screen "$size" "$mode"
    done
done
