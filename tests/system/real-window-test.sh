#!/usr/bin/env bash
# The program in a real window: its own Xvfb display with the openbox window manager, driven
# with the real pointer and keyboard through xdotool and checked from screenshots, the way a
# user would see it. Runs: the full-screen question answered "Nej" (a framed window) and
# "Ja" (a frameless window over the whole screen) on a 1024 x 768 screen; the framed window's
# place on a 1366 x 768 screen; and broken background pictures beside the program, each
# reported once and passed over.
#
# Usage: real-window-test.sh PATH/TO/tyngdlek [DIRECTORY-FOR-SCREENSHOTS]
#
# Every wait polls with a time limit, so a loaded machine makes the test slower but not
# wrong. Prints one PASS or FAIL line per check and exits non-zero if any check failed.
set -u

EXE=${1:?usage: real-window-test.sh PATH/TO/tyngdlek [SCREENSHOT-DIRECTORY]}
SHOTS=${2:-$(pwd)/system-shots}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xsession.sh
source "$HERE/xsession.sh"

# shellcheck source=checks.sh
source "$HERE/checks.sh"

checks_end_session_on_exit

xs_need_tools || {
    fail "the tools for the real-window test are installed"
    exit 1
}
[[ -x $EXE ]] || {
    fail "program $EXE exists"
    exit 1
}
mkdir -p "$SHOTS"

# The window's layout, in client pixels.
BALL_LEFT=240
BALL_H=31
GROUND_MARGIN=30
PANEL_W=257
PANEL_TOP=16
LIST_TOP=$((PANEL_TOP + 16 + 32))        # top edge of the body list (panel, group, list)
LIST_H=169
LBL_H_Y=$((PANEL_TOP + 248 + 128))       # height readout "Höjd"
LBL_V_Y=$((PANEL_TOP + 248 + 56))        # velocity readout "Hastighet"
PAUSE_Y=$((PANEL_TOP + 544 + 12))        # middle of the pause button
NEAR_FLOOR=500                           # a ball top this low counts as arrived for timing

panel_left() { echo $((XS_CW - 13 - PANEL_W)); }
floor_top() { echo $((XS_CH - GROUND_MARGIN - BALL_H)); }

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN{printf "%.2f", b - a}'; }

click_client() { # x y
    xs_pointer "$1" "$2" && timeout 5 xdotool click 1
}

click_pause_button() {
    click_client $(($(panel_left) + 14 + 37)) "$PAUSE_Y"
}

# Ball top now, retried a little when the picture is between two frames.
ball_top() {
    local top i
    for i in 1 2 3; do
        top=$(xs_ball_top)
        [[ $top != none ]] && break
        sleep 0.1
    done
    echo "$top"
}

# Waits until the ball stands still (two equal readings in a row, 0.3 s apart); prints its top.
wait_ball_still() {
    local limit=${1:-10} end last top
    end=$((SECONDS + limit))
    last=$(ball_top)
    while ((SECONDS < end)); do
        sleep 0.3
        top=$(ball_top)
        if [[ $top != none && $top == "$last" ]]; then
            echo "$top"
            return 0
        fi
        last=$top
    done
    echo "$last"
    return 1
}

# Polls until the ball's top is $1 exactly (up to $2 s); true if it got there.
wait_ball_at() {
    local want=$1 limit=${2:-10} end
    end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        [[ $(ball_top) == "$want" ]] && return 0
        sleep 0.1
    done
    return 1
}

# True while no visible "Tyngdlek" window has the main window's size.
no_main_window() {
    local w size
    for w in $(xs_named_windows); do
        size=$(xs_window_size "$w")
        set -- $size
        ((${1:-0} >= 700)) && return 1
    done
    return 0
}

# True while the question box $1 is still shown and the main window is not.
question_open() {
    local w
    no_main_window || return 1
    for w in $(xs_named_windows); do
        [[ $w == "$1" ]] && return 0
    done
    return 1
}

# Starts the program and answers the full-screen question with the given keys; sets MAIN.
start_and_answer() {
    local label=$1
    shift
    xs_start_app "$EXE"
    local box
    if ! box=$(xs_wait_window box 60); then
        fail "$label: the full-screen question appears"
        sed 's/^/    program: /' "$XS_TMP/app.log"
        return 1
    fi
    pass "$label: the full-screen question \"Tyngdlek\" appears before the main window"
    xs_shot "$SHOTS/$label-question.png"
    check "$label: no main window while the question is open" no_main_window
    if ! xs_focus "$box"; then
        fail "$label: the question box takes the keyboard focus"
        return 1
    fi
    # The question has no cancel: neither Escape nor the window manager's close (Alt+F4)
    # answers it.
    timeout 5 xdotool key --delay 150 Escape alt+F4
    sleep 0.5
    check "$label: Escape and Alt+F4 leave the question open" question_open "$box"
    xs_focus "$box" || true
    timeout 5 xdotool key --delay 150 "$@"
    if ! MAIN=$(xs_wait_window main 60); then
        fail "$label: the main window appears after the answer"
        return 1
    fi
    pass "$label: the main window appears after the answer ($*)"
    xs_read_geometry "$MAIN" || {
        fail "$label: the main window's geometry can be read"
        return 1
    }
    echo "    client area at ($XS_CX,$XS_CY) size ${XS_CW}x$XS_CH, frame top $XS_FRAME_TOP" \
        "bottom $XS_FRAME_BOTTOM"
}

# Closes the window through the window manager (Alt+F4, openbox's close) and checks that the
# program ends within 2 s with status 0.
close_by_window_manager() {
    local label=$1
    xs_focus "$MAIN" || true
    timeout 5 xdotool key alt+F4
    if xs_wait_exit 2; then
        check "$label: Alt+F4 closes the window and the program ends within 2 s with status 0" \
            test "$XS_APP_STATUS" -eq 0
    else
        fail "$label: Alt+F4 closes the window and the program ends within 2 s"
    fi
}

# Drags the ball with the left button from where it stands to top $1 (same left edge), in
# three moves; leaves the button pressed when $2 is "hold".
drag_ball_to() {
    local target=$1 mode=${2:-release} top grab_y
    top=$(ball_top)
    [[ $top == none ]] && return 1
    grab_y=$((top + 15))
    xs_pointer $((BALL_LEFT + 15)) "$grab_y" || return 1
    timeout 5 xdotool mousedown 1 || return 1
    sleep 0.2
    xs_pointer $((BALL_LEFT + 15)) $(((grab_y + target + 15) / 2))
    sleep 0.1
    xs_pointer $((BALL_LEFT + 15)) $((target + 15))
    sleep 0.1
    xs_pointer $((BALL_LEFT + 15)) $((target + 15))
    sleep 0.3
    if [[ $mode != hold ]]; then
        timeout 5 xdotool mouseup 1
    fi
}

# With the simulation paused: drags the ball to top $1, resumes and prints the wall time in
# seconds until the ball's top reaches NEAR_FLOOR (or "timeout" after $2 s).
timed_fall_from() {
    local target=$1 limit=$2 start end top
    drag_ball_to "$target" || {
        echo none
        return
    }
    click_pause_button # "Fortsätt"
    start=$(now)
    end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        top=$(xs_ball_top)
        if [[ $top != none ]] && ((top >= NEAR_FLOOR)); then
            elapsed "$start"
            return
        fi
    done
    echo timeout
}

# The framed window's place: sets FRAME_X, FRAME_Y (its frame's top left on the screen) and
# FRAME_W (the frame's width), from the client area and openbox's frame extents.
read_frame_place() {
    local extents left right
    extents=$(timeout 5 xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    left=$(awk -F', *' '{print $1}' <<<"$extents")
    right=$(awk -F', *' '{print $2}' <<<"$extents")
    FRAME_X=$((XS_CX - ${left:-0}))
    FRAME_Y=$((XS_CY - XS_FRAME_TOP))
    FRAME_W=$((${left:-0} + XS_CW + ${right:-0}))
}

# Checks that the framed window stands at 192, 114 where its frame fits on a screen $2 pixels
# wide, else only as far left as the screen needs to show it whole.
check_frame_place() {
    local label=$1 screen_w=$2 want_x
    read_frame_place "$MAIN"
    want_x=$((screen_w - FRAME_W < 192 ? screen_w - FRAME_W : 192))
    check "$label: the frame (${FRAME_W} px wide) stands at $want_x,114 (at $FRAME_X,$FRAME_Y)" \
        test "$FRAME_X,$FRAME_Y" = "$want_x,114"
    check "$label: the whole frame is on the $screen_w px wide screen (right edge \
$((FRAME_X + FRAME_W)))" test $((FRAME_X + FRAME_W)) -le "$screen_w" -a "$FRAME_X" -ge 0
}

# ---------------------------------------------------------------------------------------
echo "== windowed: the question answered \"Nej\" (Tab to \"Nej\", Return)"
xs_start_x || {
    fail "Xvfb and openbox start"
    exit 1
}
pass "Xvfb $DISPLAY (1024x768) and openbox started"

if start_and_answer windowed Tab Return; then
    xs_shot "$SHOTS/windowed.png"
    check "windowed: client area is 862x606" test "${XS_CW}x$XS_CH" = 862x606
    check "windowed: openbox draws a frame with a title bar (frame top $XS_FRAME_TOP px)" \
        test "$XS_FRAME_TOP" -gt 0
    check_frame_place windowed 1024
    FLOOR=$(floor_top)
    OUTER=$((XS_CH + XS_FRAME_TOP + XS_FRAME_BOTTOM))
    DRAG_LIMIT=$((OUTER - BALL_H - GROUND_MARGIN))

    # Falling and bouncing from the start: sample the ball's top until it has come down to
    # the lower part of the scene and gone up again. The floor line itself is met for one
    # tick per bounce, too short to catch in a screenshot; its exact height is checked
    # below with the ball at rest on it.
    start=$(now)
    samples=()
    lowest=-1
    deepest=0
    rose=0
    below_floor=0
    end=$((SECONDS + 30))
    while ((SECONDS < end)); do
        top=$(xs_ball_top)
        [[ $top == none ]] && continue
        samples+=("$(elapsed "$start"):$top")
        ((top > FLOOR)) && below_floor=1
        if ((top > deepest)); then deepest=$top; fi
        if ((deepest >= 430 && top <= deepest - 40)); then
            rose=1
            break
        fi
    done
    echo "    ball tops (s:top): ${samples[*]}"
    check "windowed: the ball falls to the floor region (lowest top seen $deepest, floor $FLOOR)" \
        test "$deepest" -ge 430
    check "windowed: the ball rises again after reaching the bottom (a bounce)" test "$rose" -eq 1
    check "windowed: the ball never goes below the floor line while bouncing" \
        test "$below_floor" -eq 0

    # The body list: its rows are 16 pixels high. Measure the highlight band of the
    # selected "Tellus" (row 2) in the middle of the list.
    LIST_X=$(($(panel_left) + 16 + 8 + 100))
    band=$(timeout 20 import -silent -window root \
        -crop "1x${LIST_H}+$((XS_CX + LIST_X))+$((XS_CY + LIST_TOP))" +repage -depth 8 txt:- |
        awk '/^[0-9]+,[0-9]+:/ { split($1, p, /[,:]/); gsub(/[()]/, "", $2); split($2, c, ",")
                 if (c[3] > c[1] + 60 && c[3] > 150) { if (first == "") first = p[2]; last = p[2] } }
             END { if (first == "") print "none"; else print first, last - first + 1 }')
    if [[ $band == none ]]; then
        fail "windowed: the selected body \"Tellus\" is highlighted in the list"
        ROW_H=16
        ROW0=2
    else
        set -- $band
        ROW_H=$2
        ROW0=$(($1 - 2 * ROW_H))
        pass "windowed: the selected body \"Tellus\" is highlighted in the list"
        check "windowed: list rows are 16 pixels high (highlight of row 2 is $ROW_H px)" \
            test "$ROW_H" -eq 16
    fi

    # Pause, then drag the ball far below the window while holding the button: it stops
    # at the window's outer height - 31 - 30, below the resting line by the frame's height.
    click_pause_button
    still=$(wait_ball_still 10) && pass "windowed: \"Paus\" stops the ball (top $still)" ||
        fail "windowed: \"Paus\" stops the ball"
    h_before=$(xs_signature $(($(panel_left) + 16 + 112)) "$LBL_H_Y" 65 13)
    v_before=$(xs_signature $(($(panel_left) + 16 + 112)) "$LBL_V_Y" 65 13)
    top=$(ball_top)
    xs_pointer $((BALL_LEFT + 15)) $((top + 15))
    timeout 5 xdotool mousedown 1
    sleep 0.2
    xs_pointer $((BALL_LEFT + 15)) $((top + 15 + 100))
    sleep 0.1
    timeout 5 xdotool mousemove "$((XS_CX + BALL_LEFT + 15))" 767 # the screen's bottom row
    sleep 0.5
    xs_shot "$SHOTS/windowed-drag-limit.png"
    held=$(xs_ball_top 255 1 "$SHOTS/windowed-drag-limit.png")
    check "windowed: held far down, the ball stops at top $DRAG_LIMIT = outer $OUTER - 31 - 30, \
$((DRAG_LIMIT - FLOOR)) px below the floor line (shows $held)" test "$held" = "$DRAG_LIMIT"
    h_during=$(xs_signature $(($(panel_left) + 16 + 112)) "$LBL_H_Y" 65 13)
    v_during=$(xs_signature $(($(panel_left) + 16 + 112)) "$LBL_V_Y" 65 13)
    check "windowed: the height readout follows the drag" test "$h_before" != "$h_during"
    check "windowed: the velocity readout follows the drag (to 0)" test "$v_before" != "$v_during"
    timeout 5 xdotool mouseup 1
    sleep 0.5
    check "windowed: released during a pause, the ball stays where it was dropped" \
        test "$(ball_top)" = "$DRAG_LIMIT"

    # Resume: the first step puts the ball back on the ground line, where it stays.
    click_pause_button
    if wait_ball_at "$FLOOR" 10 && sleep 0.5 && [[ $(ball_top) == "$FLOOR" ]]; then
        pass "windowed: resumed, the ball is back on the floor line (top $FLOOR) and rests there"
    else
        fail "windowed: resumed, the ball is back on the floor line (top $FLOOR); it is at $(ball_top)"
    fi
    xs_shot "$SHOTS/windowed-floor.png"

    # A drag while the simulation runs: the ball follows the pointer while held, the
    # readouts change, and the release lets it fall again.
    h_before=$(xs_signature $(($(panel_left) + 16 + 112)) "$LBL_H_Y" 65 13)
    drag_ball_to 345 hold
    xs_shot "$SHOTS/windowed-drag.png"
    held=$(xs_ball_top 255 1 "$SHOTS/windowed-drag.png")
    check "windowed: the ball follows the real pointer up to top 345 (shows $held)" \
        test "$held" = 345
    h_during=$(xs_signature $(($(panel_left) + 16 + 112)) "$LBL_H_Y" 65 13)
    check "windowed: the height readout changes while dragging" test "$h_before" != "$h_during"
    sleep 0.5
    check "windowed: the ball stays put while held (the simulation waits)" \
        test "$(ball_top)" = 345
    timeout 5 xdotool mouseup 1
    fell=0
    end=$((SECONDS + 10))
    while ((SECONDS < end)); do
        top=$(xs_ball_top)
        if [[ $top != none ]] && ((top > 345 + 20)); then
            fell=1
            break
        fi
    done
    check "windowed: released, the ball falls again by itself" test "$fell" -eq 1

    # Gravity of the chosen body: the same drop (200 px above the floor) under Tellus and
    # under Pluto. Free fall takes sqrt(9.78 / 0.58) = 4.1 times as long on Pluto.
    click_pause_button
    wait_ball_still 10 >/dev/null
    t_tellus=$(timed_fall_from $((FLOOR - 200)) 20)
    click_pause_button
    wait_ball_still 10 >/dev/null
    PLUTO_Y=$((LIST_TOP + ROW0 + 9 * ROW_H + ROW_H / 2))
    click_client $((LIST_X - 60)) "$PLUTO_Y"
    sleep 0.3
    t_pluto=$(timed_fall_from $((FLOOR - 200)) 40)
    echo "    fall of 200 px: Tellus $t_tellus s, Pluto $t_pluto s (free fall 1.43 s and 5.87 s)"
    if [[ $t_tellus =~ ^[0-9.]+$ && $t_pluto =~ ^[0-9.]+$ ]] &&
        awk -v a="$t_tellus" -v b="$t_pluto" 'BEGIN{exit !(b >= 2.5 * a)}'; then
        pass "windowed: choosing \"Pluto\" makes the ball fall much slower (at least 2.5 times)"
    else
        fail "windowed: choosing \"Pluto\" makes the ball fall much slower (at least 2.5 times)"
    fi

    # A double click on the scene hides the panel; a second one shows it again.
    PANEL_PROBE=($(($(panel_left) + 8)) 30 220 200)
    shown=$(xs_mean "${PANEL_PROBE[@]}")
    xs_pointer 100 100
    timeout 5 xdotool click --repeat 2 --delay 80 1
    sleep 0.5
    xs_shot "$SHOTS/windowed-panel-hidden.png"
    hidden=$(xs_mean "${PANEL_PROBE[@]}" "$SHOTS/windowed-panel-hidden.png")
    check "windowed: a double click on the scene hides the panel (brightness $shown -> $hidden)" \
        test "${shown:-0}" -ge 150 -a "${hidden:-255}" -le 30
    sleep 0.6
    timeout 5 xdotool click --repeat 2 --delay 80 1
    sleep 0.5
    again=$(xs_mean "${PANEL_PROBE[@]}")
    check "windowed: a second double click shows the panel again (brightness $again)" \
        test "${again:-0}" -ge 150

    close_by_window_manager windowed
fi

# ---------------------------------------------------------------------------------------
echo "== full screen: the question answered \"Ja\" (Return on the default button)"
if start_and_answer fullscreen Return; then
    sleep 0.5
    xs_read_geometry "$MAIN"
    xs_shot "$SHOTS/fullscreen.png"
    check "fullscreen: the client area covers the screen (at $XS_CX,$XS_CY size ${XS_CW}x$XS_CH)" \
        test "$XS_CX,$XS_CY,${XS_CW}x$XS_CH" = "0,0,1024x768"
    check "fullscreen: no frame (frame top $XS_FRAME_TOP, bottom $XS_FRAME_BOTTOM)" \
        test "$XS_FRAME_TOP" -eq 0 -a "$XS_FRAME_BOTTOM" -eq 0
    FLOOR=$(floor_top)
    moving=0
    first=$(ball_top)
    end=$((SECONDS + 10))
    while ((SECONDS < end)); do
        top=$(xs_ball_top)
        if [[ $top != none && $first != none && $top != "$first" ]]; then
            moving=1
            break
        fi
    done
    check "fullscreen: the ball moves" test "$moving" -eq 1
    # Without a frame the drag limit and the resting line coincide.
    click_pause_button
    wait_ball_still 10 >/dev/null
    drag_ball_to $((XS_CH + 200)) hold
    xs_shot "$SHOTS/fullscreen-drag-limit.png"
    held=$(xs_ball_top 255 1 "$SHOTS/fullscreen-drag-limit.png")
    check "fullscreen: held far down, the ball stops on the floor line $FLOOR (shows $held)" \
        test "$held" = "$FLOOR"
    timeout 5 xdotool mouseup 1
    close_by_window_manager fullscreen
fi

# ---------------------------------------------------------------------------------------
echo "== a wider screen: 1366 x 768, the question answered \"Nej\""
xs_cleanup
xs_start_x 1366x768 || {
    fail "Xvfb (1366x768) and openbox start"
    exit 1
}
if start_and_answer wide Tab Return; then
    xs_shot "$SHOTS/wide.png"
    check_frame_place wide 1366
    close_by_window_manager wide
fi

# ---------------------------------------------------------------------------------------
# A background picture is optional: a broken Tellus.bmp beside the program is reported once,
# in a warning box, and the start goes on as without it.
echo "== broken background pictures beside the program (1366 x 768)"

# Writes a broken picture of kind $1 into file $2.
write_broken_picture() {
    python3 - "$1" "$2" <<'PYTHON'
import struct, sys

kind, path = sys.argv[1:]


def bitmap(width, height, pixels):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + info + pixels


complete = bitmap(40, 30, bytes(range(256)) * 14 + bytes(16))
data = {
    "truncated": complete[: len(complete) // 2],
    "one-byte": b"B",
    "empty": b"",
    # the 30000 x 30000 picture of 2.7 GB that the header promises is not in the file
    "huge-header": bitmap(30000, 30000, bytes(64)),
}.get(kind)
if data is None:
    sys.exit("unknown kind " + kind)
with open(path, "wb") as out:
    out.write(data)
PYTHON
}

# The "Tyngdlek" box other than $1 that is shown, waiting up to $2 s.
wait_other_box() {
    local other=$1 end=$((SECONDS + ${2:-30})) id size
    while ((SECONDS < end)); do
        for id in $(xs_named_windows); do
            [[ $id == "$other" ]] && continue
            size=$(xs_window_size "$id") || continue
            set -- $size
            if ((${1:-0} < 700 && ${2:-0} < 500)); then
                echo "$id"
                return 0
            fi
        done
        sleep 0.2
    done
    return 1
}

# Pixels of the warning sign's yellow in window $1.
warning_pixels() {
    timeout 20 import -silent -window "$1" -depth 8 txt:- 2>/dev/null | awk '
        /^[0-9]+,[0-9]+:/ { gsub(/[()]/, "", $2); split($2, c, ",")
            if (c[1] >= 200 && c[2] >= 140 && c[3] <= 90) n++ }
        END { print n + 0 }'
}

broken_picture_run() {
    local kind=$1 dir report question peak t_before t_after moved top first end
    dir=$XS_TMP/beside-$kind
    mkdir -p "$dir"
    cp "$EXE" "$dir/tyngdlek"
    if [[ $kind == png-renamed ]]; then
        convert -size 40x30 xc:orange "png:$dir/Tellus.bmp"
    else
        write_broken_picture "$kind" "$dir/Tellus.bmp"
    fi
    xs_start_app "$dir/tyngdlek"
    if ! report=$(xs_wait_window box 60); then
        fail "$kind: a box appears at start"
        sed 's/^/    program: /' "$XS_TMP/app.log"
        return 1
    fi
    sleep 0.5
    xs_shot "$SHOTS/broken-$kind-report.png"
    check "$kind: the first box is a warning, with its yellow sign ($(warning_pixels "$report") px)" \
        test "$(warning_pixels "$report")" -ge 50
    peak=$(awk '/^VmPeak:/ {print $2}' "/proc/$XS_APP_PID/status" 2>/dev/null)
    check "$kind: the 3.6 GB the header promises are not taken (peak ${peak:-?} kB)" \
        test "${peak:-9999999}" -lt 3000000
    xs_focus "$report" || true
    timeout 5 xdotool key Return
    if ! question=$(wait_other_box "$report" 30); then
        fail "$kind: after OK the full-screen question appears"
        return 1
    fi
    sleep 0.3
    check "$kind: the next box is the question, without a sign (one report only)" \
        test "$(warning_pixels "$question")" -lt 50
    xs_focus "$question" || true
    timeout 5 xdotool key --delay 150 Tab Return
    if ! MAIN=$(xs_wait_window main 60); then
        fail "$kind: the main window appears after the answer"
        return 1
    fi
    xs_read_geometry "$MAIN"
    sleep 0.5
    check "$kind: no further box over the main window" \
        test "$(xs_named_windows | wc -l)" -eq 1
    T_X=$(($(panel_left) + 16 + 112))
    t_before=$(xs_signature "$T_X" $((PANEL_TOP + 248 + 32)) 65 13)
    first=$(ball_top)
    moved=0
    end=$((SECONDS + 10))
    while ((SECONDS < end)); do
        top=$(xs_ball_top)
        if [[ $top != none && $first != none && $top != "$first" ]]; then
            moved=1
            break
        fi
    done
    t_after=$(xs_signature "$T_X" $((PANEL_TOP + 248 + 32)) 65 13)
    xs_shot "$SHOTS/broken-$kind-after.png"
    check "$kind: the ball falls" test "$moved" -eq 1
    check "$kind: the time readout \"Tid\" advances" test "$t_before" != "$t_after"
    close_by_window_manager "$kind"
}

for kind in truncated one-byte empty png-renamed huge-header; do
    if ! broken_picture_run "$kind"; then
        # Stopped where it stands, so that the next run starts alone.
        xs_stop_pid "$XS_APP_PID"
        XS_APP_PID=""
    fi
done

echo "screenshots in $SHOTS"
