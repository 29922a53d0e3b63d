#!/usr/bin/env bash
# Replay and the energy bars in a real window, on a private Xvfb display with openbox, driven
# with the real keyboard through xdotool: steps forward with ".", back with "," to the very
# picture of an earlier tick, "Fortsätt härifrån" with H asking in a real message box (Nej
# keeps everything, Ja goes on from the tick shown), and "Energistaplar" with E showing and
# hiding the bars left of the ball. Under Swedish regional settings (LANG=sv_SE.UTF-8, LC_ALL
# unset), as a class's desktop has them.
#
# Usage: replay-window-test.sh PATH/TO/tyngdlek [DIRECTORY-FOR-SCREENSHOTS]
set -u

EXE=${1:?usage: replay-window-test.sh PATH/TO/tyngdlek [SCREENSHOT-DIRECTORY]}
SHOTS=${2:-$(pwd)/replay-shots}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=xsession.sh
source "$HERE/xsession.sh"
# shellcheck source=checks.sh
source "$HERE/checks.sh"
checks_end_session_on_exit

export LANG=sv_SE.UTF-8
unset LC_ALL LC_NUMERIC
mkdir -p "$SHOTS"

xs_need_tools || {
    fail "the tools for the replay window test are installed"
    exit 1
}
xs_start_x 1280x800 || {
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

# Paused at once; the ball then falls only by steps, so every picture belongs to a known tick.
timeout 5 xdotool key Pause
sleep 0.5
timeout 60 xdotool key --delay 20 --repeat 120 period
sleep 0.5
top120=$(xs_ball_top)
timeout 5 xdotool key period
sleep 0.3
top121=$(xs_ball_top)
timeout 60 xdotool key --delay 20 --repeat 29 period
sleep 0.5
top150=$(xs_ball_top)
check "steps move the falling ball ($top120, $top121, $top150)" \
    test "$top120" != none -a "$top121" != "$top120" -a "$top150" != "$top121"

# Back with the comma, one recorded tick at a time, to the picture of the tick shown then.
timeout 60 xdotool key --delay 40 --repeat 29 comma
sleep 0.5
back=$(xs_ball_top)
check "29 steps back show the ball where it was 29 ticks before ($back = $top121)" \
    test "$back" = "$top121"
xs_shot "$SHOTS/replay-back.png"
timeout 5 xdotool key comma
sleep 0.3
back=$(xs_ball_top)
check "one more step back: the ball of the earlier tick ($back = $top120)" test "$back" = "$top120"

# H asks first; Nej keeps the recording and the tick shown.
timeout 5 xdotool key h
if question=$(xs_wait_named 'Fortsätt härifrån' 10); then
    pass "H asks before the ticks after the one shown are dropped"
    xs_shot "$SHOTS/replay-question.png"
    xs_focus "$question" || true
    timeout 5 xdotool key --delay 150 Tab Return # Nej
    check "Nej closes the question" xs_wait_gone 'Fortsätt härifrån' 10
    xs_focus "$MAIN" || true
    sleep 0.3
    check "after Nej the tick shown stays" test "$(xs_ball_top)" = "$top120"
    # Ja: the simulation goes on from the tick shown.
    timeout 5 xdotool key h
    if question=$(xs_wait_named 'Fortsätt härifrån' 10); then
        xs_focus "$question" || true
        timeout 5 xdotool key Return # Ja, the default
        check "Ja closes the question" xs_wait_gone 'Fortsätt härifrån' 10
        xs_focus "$MAIN" || true
        timeout 5 xdotool key period
        sleep 0.3
        check "the step after Ja is the tick after the one shown" test "$(xs_ball_top)" = "$top121"
    else
        fail "H asks again"
    fi
else
    fail "H asks before the ticks after the one shown are dropped"
fi

# E shows the energy bars left of the ball's column, and hides them again.
xs_focus "$MAIN" || true
dark=$(xs_mean 12 100 200 200)
timeout 5 xdotool key e
sleep 0.5
shown=$(xs_mean 12 100 200 200)
xs_shot "$SHOTS/energy-bars.png"
check "E shows the energy bars left of the ball (brightness $dark -> $shown)" \
    test "$shown" -gt $((dark + 10))
check "the ball's column stays clear of the bars" test "$(xs_ball_top)" = "$top121"
timeout 5 xdotool key e
sleep 0.5
check "E again hides them" test "$(xs_mean 12 100 200 200)" -le $((dark + 2))
