#!/usr/bin/env bash
# The lesson tools in a real window, on a private Xvfb display with openbox, driven with the
# real pointer and keyboard through xdotool: the scene's context menu from a right click and
# from the Menu key, the diagram window from Ctrl+G with its exact title, a minimised diagram
# brought back, closing the diagram while the ball goes on falling, saving onto a named
# pipe, the copied measurements pasted by another program, a workbook saved with Ctrl+S and
# read back by LibreOffice, and a save ended by SIGTERM leaving nothing behind.
#
# It runs under Swedish regional settings as a class's desktop has them (LANG=sv_SE.UTF-8,
# LC_ALL unset), where the C library writes numbers with a decimal comma.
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
checks_end_session_on_exit

export LANG=sv_SE.UTF-8
unset LC_ALL LC_NUMERIC
FAKETIME_LIB=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1

xs_need_tools xclip soffice python3 || {
    fail "the tools for the lesson window test are installed"
    exit 1
}
mkdir -p "$SHOTS"
[[ -f $FAKETIME_LIB ]] || {
    fail "libfaketime is installed (scripts/install-deps.sh)"
    exit 1
}

# Mean brightness (0-255) of a 60x12 patch of the screen at client point ($1, $2): the scene
# is black there, an open menu is light.
brightness_at() {
    timeout 20 import -silent -window root -crop "60x12+$((XS_CX + $1))+$((XS_CY + $2))" \
        -colorspace Gray -format '%[fx:int(255*mean)]' info:
}

# True once the patch right of and below client point ($1, $2), $3 pixels further down
# (default 0), turns light (up to 5 s).
menu_opens_at() {
    local end=$((SECONDS + 5)) down=${3:-0}
    while ((SECONDS < end)); do
        (($(brightness_at $(($1 + 20)) $(($2 + 6 + down))) > 150)) && return 0
        sleep 0.2
    done
    return 1
}

scene_is_dark_at() {
    (($(brightness_at $(($1 + 20)) $(($2 + 6))) < 60))
}


# The title the window manager shows (_NET_WM_NAME) of window $1.
shown_title() {
    timeout 5 xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p'
}

# The ICCCM state of window $1: Normal, Iconic (minimised) or Withdrawn.
wm_state() {
    timeout 5 xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'
}

# True once window $1 is in state $2 (up to 5 s).
reaches_state() {
    local end=$((SECONDS + 5))
    while ((SECONDS < end)); do
        [[ $(wm_state "$1") == "$2" ]] && return 0
        sleep 0.2
    done
    return 1
}

# True once window $1 is shown (not minimised) and the active window (up to 5 s).
shown_and_active() {
    local end=$((SECONDS + 5))
    while ((SECONDS < end)); do
        if [[ $(wm_state "$1") == Normal &&
            $(timeout 5 xdotool getactivewindow 2>/dev/null) == "$1" ]]; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

# True once no small "Tyngdlek" window (a message) is shown (up to 5 s).
gone_box() {
    local end=$((SECONDS + 5)) id size
    while ((SECONDS < end)); do
        local small=0
        for id in $(xs_named_windows); do
            size=$(xs_window_size "$id") || continue
            set -- $size
            (($# == 2 && $1 < 700 && $2 < 500)) && small=1
        done
        ((small == 0)) && return 0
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
# Opened from the keyboard, its first entry is current (highlighted, for a screen reader to
# say): the second entry's row, one entry lower, shows the menu's light face.
check "the Menu key opens the menu" menu_opens_at 100 300 24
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
if DIAGRAM=$(xs_wait_named 'Tyngdlek – diagram' 15); then
    pass "Ctrl+G opens the diagram window"
    title=$(shown_title "$DIAGRAM")
    check "its title bar shows exactly \"Tyngdlek – diagram\" (saw \"$title\")" \
        test "$title" = "Tyngdlek – diagram"
    sleep 3
    xs_shot "$SHOTS/diagram.png"
    # A minimised diagram comes back, shown and active, with Ctrl+G and with "Diagram…" from
    # the scene's menu (chosen with the keys: the first Down is "Släpp bollen från höjd…").
    for how in Ctrl+G menu; do
        timeout 5 xdotool windowminimize "$DIAGRAM"
        check "the diagram is minimised (before $how)" reaches_state "$DIAGRAM" Iconic
        xs_focus "$MAIN" || true
        if [[ $how == Ctrl+G ]]; then
            timeout 5 xdotool key ctrl+g
        else
            xs_pointer 100 300
            timeout 5 xdotool click 3
            menu_opens_at 100 300 || fail "the menu opens for \"Diagram…\""
            timeout 5 xdotool key --delay 150 Down Down Return
        fi
        check "$how brings the minimised diagram back, shown and active" \
            shown_and_active "$DIAGRAM"
    done
    xs_shot "$SHOTS/diagram-restored.png"
    # Esc closes it; Ctrl+G in the main window opens it again.
    xs_focus "$DIAGRAM" || true
    timeout 5 xdotool key Escape
    check "Escape closes the diagram" xs_wait_gone 'Tyngdlek – diagram' 10
    xs_focus "$MAIN" || true
    timeout 5 xdotool key ctrl+g
    DIAGRAM=$(xs_wait_named 'Tyngdlek – diagram' 15) || fail "Ctrl+G opens the diagram again"
    # 4. Closing it through the window manager stops nothing.
    xs_focus "$DIAGRAM" || true
    timeout 5 xdotool key alt+F4
    check "Alt+F4 closes the diagram" xs_wait_gone 'Tyngdlek – diagram' 10
    check "the main window is still there" test -n "$(xs_wait_named Tyngdlek 5)"
    check "the ball goes on falling" ball_moves
else
    fail "Ctrl+G opens the diagram window"
    timeout 5 xdotool search --onlyvisible --name 'diagram' getwindowname %@ 2>/dev/null |
        sed 's/^/    seen: /'
fi

# Puts text $1 into the focused field as a paste from another program: xdotool's typing of a
# letter beyond ASCII (the å of "lång") now and then drops it, as it maps a spare key code to
# it on the fly.
paste_text() {
    printf '%s' "$1" | timeout 10 xclip -selection clipboard -loops 1 &
    local feeder=$!
    sleep 0.3
    timeout 5 xdotool key ctrl+v
    wait "$feeder" 2>/dev/null || true
}

# 5. Saving onto a named pipe is refused with a message at once; the window goes on and the
# pipe stays a pipe, with nothing else left beside it. The name is typed in the real save
# question, and its own question whether to replace the existing name is answered "Ja" (J).
PIPE_DIR="$HOME/rör"
mkdir -p "$PIPE_DIR"
mkfifo "$PIPE_DIR/rör.csv"
xs_focus "$MAIN" || true
timeout 5 xdotool key ctrl+s
if SAVE=$(xs_wait_named 'Spara mätvärden' 15); then
    xs_focus "$SAVE" || true
    sleep 0.5
    timeout 5 xdotool key ctrl+a
    paste_text "$PIPE_DIR/rör.csv"
    timeout 5 xdotool key Return
    sleep 1
    xs_shot "$SHOTS/pipe-replace-question.png"
    timeout 5 xdotool key j
    if BOX=$(xs_wait_window box 10); then
        pass "saving onto a named pipe ends at once in a message"
        xs_shot "$SHOTS/pipe-refused.png"
        xs_focus "$BOX" || true
        timeout 5 xdotool key Return
        check "the message closes" gone_box
        check "the ball goes on falling after the refused save" ball_moves
    else
        fail "saving onto a named pipe ends at once in a message"
        xs_shot "$SHOTS/pipe-refused.png"
    fi
    check "the pipe is still a pipe" test -p "$PIPE_DIR/rör.csv"
    check "nothing else was written beside it (saw: $(ls -A "$PIPE_DIR" | tr '\n' ' '))" \
        test "$(ls -A "$PIPE_DIR")" = "rör.csv"
else
    fail "Ctrl+S opens the save question"
fi

# 6. "Kopiera mätvärden" from the menu (the fourth entry): another program pastes the
# spreadsheet text, header first, one line per recorded tick.
xs_focus "$MAIN" || true
xs_pointer 100 300
timeout 5 xdotool click 3
menu_opens_at 100 300 || fail "the menu opens for \"Kopiera mätvärden\""
timeout 5 xdotool key --delay 150 Down Down Down Down Return
sleep 1
# The lines end in CR LF, as spreadsheets on every system take them.
pasted=$(timeout 20 xclip -o -selection clipboard 2>/dev/null | head -n 2 | tr -d '\r')
header=${pasted%%$'\n'*}
check "another program pastes the copied measurements (saw \"$header\")" \
    test "$header" = $'tick\tt\tv\tE\th\ttop\tstate\tt_exact\ty_exact\tv_exact\th_exact\ta\tEk_exact\tEp_exact\tEtot_exact\tbody\tk\tm\tppm\tevent'
check "the first tick follows the header" grep -q $'^1\t' <<<"${pasted#*$'\n'}"

# True once file $1 exists and its size has stayed the same for a second (up to $2 s).
file_settles() {
    local end=$((SECONDS + $2)) last=-1 now
    while ((SECONDS < end)); do
        if [[ -f $1 ]]; then
            now=$(stat -c %s "$1")
            [[ $now == "$last" ]] && return 0
            last=$now
        fi
        sleep 1
    done
    return 1
}

# Types path $1 into the save question opened with Ctrl+S in window $2 and presses Return;
# true once the question has closed (a screenshot save-question-$3.png when it has not).
save_as() {
    xs_focus "$2" || true
    timeout 5 xdotool key ctrl+s
    SAVE=$(xs_wait_named 'Spara mätvärden' 15) || return 1
    xs_focus "$SAVE" || true
    sleep 1
    timeout 5 xdotool key ctrl+a
    paste_text "$1"
    sleep 0.5
    timeout 5 xdotool key Return
    xs_wait_gone 'Spara mätvärden' 10 && return 0
    xs_shot "$SHOTS/save-question-$3.png"
    return 1
}

# 6b. Ctrl+S saves a workbook, which LibreOffice, itself started in Swedish with a profile of
# its own, reads with every number as a number: under these settings the C library's printf
# had written them with a decimal comma, which Calc cut off (0,57 s read as 0).
BOOK_DIR="$HOME/mätningar"
mkdir -p "$BOOK_DIR"
if save_as "$BOOK_DIR/lektion.xlsx" "$MAIN" workbook; then
    if check "Ctrl+S writes the workbook" file_settles "$BOOK_DIR/lektion.xlsx" 30; then
        xs_shot "$SHOTS/workbook-saved.png"
        timeout 120 soffice --headless --norestore \
            "-env:UserInstallation=file://$XS_TMP/calc-profile" --convert-to fods \
            --outdir "$XS_TMP/calc" "$BOOK_DIR/lektion.xlsx" >"$XS_TMP/calc.log" 2>&1
        report=$(python3 "$HERE/workbook-numbers.py" "$XS_TMP/calc/lektion.fods" 2>&1)
        check "LibreOffice in Swedish reads the workbook's numbers as numbers ($report)" \
            python3 "$HERE/workbook-numbers.py" "$XS_TMP/calc/lektion.fods"
    fi
else
    fail "Ctrl+S opens the save question for the workbook"
fi
# 6c. A name with quotes, typed in the real question, is the name written (Qt's dialog took
# `mät "y" z.csv` for a list of names and wrote y.csv).
if save_as "$BOOK_DIR/mät \"y\" z.csv" "$MAIN" quotes; then
    check "the name typed with quotes is the name written" \
        file_settles "$BOOK_DIR/mät \"y\" z.csv" 15
    check "nothing else was written (saw: $(ls -A "$BOOK_DIR" | tr '\n' ' '))" \
        test "$(ls -A "$BOOK_DIR" | sort | tr '\n' '|')" = "lektion.xlsx|mät \"y\" z.csv|"
else
    fail "Ctrl+S opens the save question for a name with quotes"
fi

# 7. Alt+F4 on the main window still ends the program.
xs_focus "$MAIN" || true
timeout 5 xdotool key alt+F4
if xs_wait_exit 5; then
    check "the program ends with status 0 after Alt+F4" test "$XS_APP_STATUS" -eq 0
else
    fail "the program ends after Alt+F4 on the main window"
fi

# 8. A save ended by SIGTERM (a logout, `kill`) leaves no temporary folder and no half-written
# file behind. A long recording makes the workbook take seconds: the program runs under
# libfaketime with its clock 20 times faster, which records 20 minutes in one. SIGTERM comes
# as soon as the workbook's temporary folder appears; the program ends by it.
PROGRAM_TMP="$XS_TMP/program-tmp"
ENDED_DIR="$HOME/avbruten"
mkdir -p "$PROGRAM_TMP" "$ENDED_DIR" "$XS_TMP/cwd"
(cd "$XS_TMP/cwd" && exec env QT_QPA_PLATFORM=xcb TMPDIR="$PROGRAM_TMP" \
    LD_PRELOAD="$FAKETIME_LIB" FAKETIME="+0 x20" "$EXE") >"$XS_TMP/app2.log" 2>&1 &
XS_APP_PID=$!
if box=$(xs_wait_window box 60); then
    xs_focus "$box" || true
    timeout 5 xdotool key --delay 150 Tab Return # Nej
fi
if MAIN=$(xs_wait_window main 60); then
    sleep 40 # 800 s of the program's time: 80,000 ticks
    before=$(ls -A "$PROGRAM_TMP")
    # The question is answered without waiting for it to close: the save starts at Return.
    xs_focus "$MAIN" || true
    timeout 5 xdotool key ctrl+s
    SAVE=$(xs_wait_named 'Spara mätvärden' 15) || fail "Ctrl+S opens the save question (long recording)"
    xs_focus "$SAVE" || true
    sleep 1
    timeout 5 xdotool key ctrl+a
    paste_text "$ENDED_DIR/lång.xlsx"
    sleep 0.5
    timeout 5 xdotool key Return
    made=""
    shopt -s nullglob
    for i in $(seq 1 2000); do
        for entry in "$PROGRAM_TMP"/Tyngdlek-*; do made=${entry##*/}; done
        [[ -n $made ]] && break
        sleep 0.005
    done
    shopt -u nullglob
    check "the save makes its temporary folder (saw \"$made\")" test -n "$made"
    kill -TERM "$XS_APP_PID"
    if xs_wait_exit 20; then
        check "the program ends by SIGTERM (status $XS_APP_STATUS)" test "$XS_APP_STATUS" -eq 143
    else
        fail "the program ends after SIGTERM during a save"
    fi
    left=$(comm -13 <(echo "$before") <(ls -A "$PROGRAM_TMP") | tr '\n' ' ')
    check "no temporary folder is left behind (saw: $left)" test -z "$left"
    check "nothing was written in the chosen folder (saw: $(ls -A "$ENDED_DIR" | tr '\n' ' '))" \
        test -z "$(ls -A "$ENDED_DIR")"
else
    fail "the program under a faster clock shows its main window"
    sed 's/^/    program: /' "$XS_TMP/app2.log"
fi
