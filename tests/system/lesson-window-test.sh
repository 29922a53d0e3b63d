#!/usr/bin/env bash
# The lesson tools in a real window, on a private Xvfb display with openbox, driven with the
# real pointer and keyboard through xdotool: the scene's context menu from a right click and
# from the Menu key, the diagram window from Ctrl+G with its exact title, and closing the
# diagram while the ball goes on falling.
#
# Usage: lesson-window-test.sh PATH/TO/tyngdlek [DIRECTORY-FOR-SCREENSHOTS]
set -u

EXE=${1:?usage: lesson-window-test.sh PATH/TO/tyngdlek [SCREENSHOT-DIRECTORY]}
SHOTS=${2:-$(pwd)/lesson-shots}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xsession.sh
source "$HERE/xsession.sh"

# shellcheck source=checks.sh
source "$HERE/checks.sh"
finish() {
    local status=$?
    xs_cleanup
    if ((failures > 0)); then
        echo "$failures check(s) failed"
        exit 1
    fi
    exit "$status"
}
trap finish EXIT
trap 'fail "interrupted"; exit 1' INT TERM

xs_need_tools || {
    fail "the tools for the lesson window test are installed"
    exit 1
}
mkdir -p "$SHOTS"

# Mean brightness (0-255) of a 60x12 patch of the screen at client point ($1, $2): the scene
# is black there, an open menu is light.
brightness_at() {
    timeout 20 import -silent -window root -crop "60x12+$((XS_CX + $1))+$((XS_CY + $2))" \
        -colorspace Gray -format '%[fx:int(255*mean)]' info:
}

# True once the patch right of and below client point ($1, $2) turns light (up to 5 s).
menu_opens_at() {
    local end=$((SECONDS + 5))
    while ((SECONDS < end)); do
        (($(brightness_at $(($1 + 20)) $(($2 + 6))) > 150)) && return 0
        sleep 0.2
    done
    return 1
}

scene_is_dark_at() {
    (($(brightness_at $(($1 + 20)) $(($2 + 6))) < 60))
}

# Visible windows named exactly $1 (up to $2 s); prints the first.
wait_named() {
    local end=$((SECONDS + ${2:-10})) id
    while ((SECONDS < end)); do
        id=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.2
    done
    return 1
}

# The title the window manager shows (_NET_WM_NAME) of window $1.
shown_title() {
    timeout 5 xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p'
}

gone_named() {
    local end=$((SECONDS + ${2:-10}))
    while ((SECONDS < end)); do
        [[ -z $(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) ]] && return 0
        sleep 0.2
    done
    return 1
}

# True when the ball's top changes within 3 s: the simulation runs.
ball_moves() {
    local first now end=$((SECONDS + 3))
    first=$(xs_ball_top)
    while ((SECONDS < end)); do
        sleep 0.2
        now=$(xs_ball_top)
        [[ $now != "$first" ]] && return 0
    done
    return 1
}

xs_start_x 1600x900 || {
    fail "Xvfb and openbox start"
    exit 1
}
export HOME="$XS_TMP/home"
mkdir -p "$HOME"
xs_start_app "$EXE"
box=$(xs_wait_window box 60) || {
    fail "the full-screen question appears"
    sed 's/^/    program: /' "$XS_TMP/app.log"
    exit 1
}
xs_focus "$box" || true
timeout 5 xdotool key --delay 150 Tab Return # Nej
MAIN=$(xs_wait_window main 60) || {
    fail "the main window appears after Nej"
    exit 1
}
xs_read_geometry "$MAIN" || {
    fail "the main window's geometry can be read"
    exit 1
}
xs_focus "$MAIN" || true

# 1. A right click on the scene's background opens the menu; Escape closes it.
check "the scene is dark where the menu will open" scene_is_dark_at 100 300
xs_pointer 100 300
timeout 5 xdotool click 3
check "a right click on the background opens the menu" menu_opens_at 100 300
xs_shot "$SHOTS/scene-menu.png"
timeout 5 xdotool key Escape
sleep 0.5
check "Escape closes the menu" scene_is_dark_at 100 300

# 2. The Menu key opens it too, with the pointer over the scene.
timeout 5 xdotool key Menu
check "the Menu key opens the menu" menu_opens_at 100 300
timeout 5 xdotool key Escape
sleep 0.5

# The Menu key in the bounce-factor field opens the field's own edit menu (seen in the
# screenshot field-menu.png), not the scene's at the pointer.
FIELD_X=$((XS_CW - 13 - 257 + 16 + 114 + 25))
FIELD_Y=$((16 + 424 + 32 + 12))
xs_pointer "$FIELD_X" "$FIELD_Y"
timeout 5 xdotool click 1
xs_pointer 100 300
timeout 5 xdotool key Menu
sleep 1
xs_shot "$SHOTS/field-menu.png"
check "the Menu key in a field leaves the scene's menu closed" scene_is_dark_at 100 300
timeout 5 xdotool key Escape
sleep 0.5

# 3. Ctrl+G opens the diagram window, titled exactly "Tyngdlek – diagram".
xs_focus "$MAIN" || true
timeout 5 xdotool key ctrl+g
if DIAGRAM=$(wait_named 'Tyngdlek – diagram' 15); then
    pass "Ctrl+G opens the diagram window"
    title=$(shown_title "$DIAGRAM")
    check "its title bar shows exactly \"Tyngdlek – diagram\" (saw \"$title\")" \
        test "$title" = "Tyngdlek – diagram"
    sleep 3
    xs_shot "$SHOTS/diagram.png"
    # Esc closes it; Ctrl+G in the main window opens it again.
    xs_focus "$DIAGRAM" || true
    timeout 5 xdotool key Escape
    check "Escape closes the diagram" gone_named 'Tyngdlek – diagram' 10
    xs_focus "$MAIN" || true
    timeout 5 xdotool key ctrl+g
    DIAGRAM=$(wait_named 'Tyngdlek – diagram' 15) || fail "Ctrl+G opens the diagram again"
    # 4. Closing it through the window manager stops nothing.
    xs_focus "$DIAGRAM" || true
    timeout 5 xdotool key alt+F4
    check "Alt+F4 closes the diagram" gone_named 'Tyngdlek – diagram' 10
    check "the main window is still there" test -n "$(wait_named Tyngdlek 5)"
    check "the ball goes on falling" ball_moves
else
    fail "Ctrl+G opens the diagram window"
    timeout 5 xdotool search --onlyvisible --name 'diagram' getwindowname %@ 2>/dev/null |
        sed 's/^/    seen: /'
fi

# 5. Alt+F4 on the main window still ends the program.
xs_focus "$MAIN" || true
timeout 5 xdotool key alt+F4
if xs_wait_exit 5; then
    check "the program ends with status 0 after Alt+F4" test "$XS_APP_STATUS" -eq 0
else
    fail "the program ends after Alt+F4 on the main window"
fi
