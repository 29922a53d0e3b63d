#!/usr/bin/env bash
# A lesson's set-up given on the command line, in a real window on a private Xvfb display
# with openbox: the link's settings are taken, its answer to the start question replaces the
# question, the ball waits at the link's height when it says "paus", and a value that cannot
# be set is said in one message before time runs.
#
# Usage: setup-link-test.sh PATH/TO/tyngdlek [DIRECTORY-FOR-SCREENSHOTS]
set -u

EXE=${1:?usage: setup-link-test.sh PATH/TO/tyngdlek [SCREENSHOT-DIRECTORY]}
SHOTS=${2:-$(pwd)/setup-link-shots}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xsession.sh
source "$HERE/xsession.sh"
# shellcheck source=checks.sh
source "$HERE/checks.sh"
checks_end_session_on_exit

xs_need_tools || {
    fail "the tools for the set-up test are installed"
    exit 1
}
mkdir -p "$SHOTS"

# Starts the program with its one argument, the set-up.
start_with() {
    mkdir -p "$XS_TMP/cwd"
    (cd "$XS_TMP/cwd" && exec env QT_QPA_PLATFORM=xcb "$EXE" "$1") >"$XS_TMP/app.log" 2>&1 &
    XS_APP_PID=$!
}

xs_start_x 1024x768 || {
    fail "Xvfb and openbox start"
    exit 1
}

# 1. The lesson's link, paused at 10 m on the Moon, the window answered: no question at all.
start_with "https://skolan.example/tyngdlek/?kropp=Tellus/M%C3%A5nen&studsfaktor=70&massa=1&hojd=10&paus&helskarm=nej"
main=$(xs_wait_window main 30) || {
    fail "the main window opens with the lesson's link"
    cat "$XS_TMP/app.log"
    exit 1
}
xs_read_geometry "$main"
check "no start question is asked when the link answers it" \
    test -z "$(xs_wait_window box 2)"
check "the window is framed, not full screen (helskarm=nej)" test "$XS_CW" -eq 862
sleep 1
# 10 m above the ground at 20 px/m: the ball's top 200 px above its resting top 545.
top=$(xs_ball_top 240 31)
check "the ball waits at 10 m (top at 345, saw $top)" test "$top" = 345
sleep 1
again=$(xs_ball_top 240 31)
check "paused: the ball is still there a second later (saw $again)" test "$again" = 345
xs_shot "$SHOTS/lesson-link.png"
xs_stop_pid "$XS_APP_PID"
XS_APP_PID=""

# 2. A value the model refuses: one message, then the rest is used and time runs.
start_with "massa=0&hojd=20&helskarm=nej"
box=$(xs_wait_window box 30) || {
    fail "a message says what the link could not set"
    cat "$XS_TMP/app.log"
    exit 1
}
pass "a message says what the link could not set"
xs_shot "$SHOTS/refused-mass.png"
xs_focus "$box"
timeout 5 xdotool key Return
main=$(xs_wait_window main 10) || {
    fail "after the message the main window opens"
    exit 1
}
pass "after the message the main window opens"
xs_read_geometry "$main"
sleep 0.5
# From 20 m the ball's top starts at 145 and only goes lower until it comes to rest.
top=$(xs_ball_top 240 31)
check "the link's height is used and time runs (top below 145, saw $top)" \
    test "$top" != none -a "$top" -gt 145
