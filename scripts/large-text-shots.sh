#!/usr/bin/env bash
# Screenshots of the window for checking large-text settings by eye: at normal size, with
# QT_SCALE_FACTOR=2, with the desktop's font enlarged (Xft.dpi 192, as a desktop's "large
# text" setting does; Qt scales the whole window with it) and with only the font resolution
# raised (QT_FONT_DPI=144). Each shows the start-up question, the main window and the
# "Släpp bollen från höjd…" box. Nothing is judged here: look at the pictures.
#
# Usage: scripts/large-text-shots.sh PATH/TO/tyngdlek OUTPUT-FOLDER
set -u # the xs_* helpers test with commands that may fail
EXE=$(realpath -e "${1:?usage: large-text-shots.sh PATH/TO/tyngdlek OUTPUT-FOLDER}")
OUT=$(realpath -m "${2:?usage: large-text-shots.sh PATH/TO/tyngdlek OUTPUT-FOLDER}")
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../tests/system/xsession.sh
source "$HERE/../tests/system/xsession.sh"
xs_need_tools
mkdir -p "$OUT"
trap xs_cleanup EXIT

shoot() { # NAME [ENV=VALUE...]
    local name=$1 box win
    shift
    xs_start_x 4096x2560
    if [[ $name == font ]]; then
        # What xrdb -merge does with a desktop's font scaling: Qt reads Xft.dpi from here.
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER $'Xft.dpi:\t192\n'
    fi
    mkdir -p "$XS_TMP/cwd"
    (cd "$XS_TMP/cwd" && exec env QT_QPA_PLATFORM=xcb LC_ALL=sv_SE.UTF-8 "$@" "$EXE") \
        >"$XS_TMP/app.log" 2>&1 &
    XS_APP_PID=$!
    box=$(xs_wait_window box 30) || { echo "no start-up question" >&2; return 1; }
    sleep 1
    xs_shot "$OUT/$name-question.png"
    xs_focus "$box" && timeout 5 xdotool key --delay 150 Tab Return # "Nej"
    win=$(xs_wait_window main 30) || { echo "no main window" >&2; return 1; }
    sleep 2
    xs_shot "$OUT/$name-window.png"
    xs_focus "$win" && timeout 5 xdotool key ctrl+h
    sleep 2
    xs_shot "$OUT/$name-drop.png"
    xs_cleanup
}

shoot normal
shoot scale2 QT_SCALE_FACTOR=2
shoot font
# The font alone, the widgets at their size: Qt's font resolution raised by half.
shoot fontdpi QT_FONT_DPI=144
ls "$OUT"
