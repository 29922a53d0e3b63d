# shellcheck shell=bash
# tyngdlek.exe in a real window under Wine, on a private Xvfb display with openbox, driven
# with the real pointer and keyboard and checked from screenshots (sourced by run-all.sh,
# after wp_setup and with tests/system/xsession.sh loaded).
#
# window_check EXE-WINDOWS-PATH EXE-UNIX-FOLDER LINUX-SIM SHOTS-FOLDER
#
# The program is run from a folder whose name has an "å", with a background picture beside
# it: two runs, the full-screen question answered "Ja" (Return on the default button) and
# "Nej" (Tab, Return). The box's Swedish texts are seen in the screenshot
# wine-*-question.png.

# The window's layout in client pixels (as in tests/system/real-window-test.sh).
W_BALL_LEFT=240
W_PANEL_W=257
W_PANEL_TOP=16
W_LIST_TOP=$((W_PANEL_TOP + 16 + 32))
W_LBL_V_Y=$((W_PANEL_TOP + 248 + 56))
W_LBL_T_Y=$((W_PANEL_TOP + 248 + 32))
W_PAUSE_Y=$((W_PANEL_TOP + 544 + 12))
W_BG=(40 110 170) # colour of the test's background picture

w_panel_left() { echo $((XS_CW - 13 - W_PANEL_W)); }

w_start() {
    local exe=$1
    (exec "$WP_WINE" "$exe") >"$XS_TMP/app.log" 2>&1 &
    XS_APP_PID=$!
    XS_APP_STATUS=""
}

# "r g b" of a client pixel of the screen.
w_pixel() {
    timeout 20 import -silent -window root -crop "1x1+$((XS_CX + $1))+$((XS_CY + $2))" +repage \
        -depth 8 txt:- 2>/dev/null | awk '/^0,0:/ { gsub(/[()]/, "", $2); split($2, c, ","); print c[1], c[2], c[3] }'
}

w_close() {
    local label=$1 win=$2
    xs_focus "$win" || true
    timeout 5 xdotool key alt+F4
    if xs_wait_exit 10; then
        check "$label: Alt+F4 ends the program with status 0" test "$XS_APP_STATUS" -eq 0
    else
        fail "$label: Alt+F4 ends the program"
        xs_stop_pid "$XS_APP_PID"
        XS_APP_PID=""
    fi
}

# Ctrl+S saves the measurements in the default format, a workbook, through the save dialog as
# a user would: a name typed and Return. LibreOffice reads it back with its measurements as
# numbers (an .xlsx the Windows build's libxlsxwriter and zlib wrote).
w_workbook_saved() {
    local main=$1 target="$XS_TMP/wine-measurements.xlsx" dialog converted
    xs_focus "$main" || true
    timeout 5 xdotool key ctrl+s
    if ! dialog=$(w_wait_named 'Spara mätvärden' 30); then
        fail "windowed: Ctrl+S opens the save dialog \"Spara mätvärden\""
        xs_shot "$SHOTS/wine-no-save-dialog.png"
        return
    fi
    xs_focus "$dialog" || true
    sleep 1
    timeout 5 xdotool key ctrl+a
    timeout 20 xdotool type --delay 30 "Z:${target//\//\\}"
    timeout 5 xdotool key Return
    local end=$((SECONDS + 60))
    while ((SECONDS < end)) && [[ ! -s $target ]]; do sleep 0.5; done
    sleep 2 # the file is complete once renamed into place; give the window a moment after
    xs_shot "$SHOTS/wine-saved.png"
    if [[ ! -s $target ]]; then
        fail "windowed: the workbook is saved where the save dialog was told"
        return
    fi
    pass "windowed: the workbook is saved where the save dialog was told ($(stat -c %s "$target") bytes)"
    mkdir -p "$XS_TMP/calc"
    timeout 180 soffice --headless --norestore "-env:UserInstallation=file://$XS_TMP/calc/profile" \
        --convert-to fods --outdir "$XS_TMP/calc" "$target" >"$XS_TMP/calc/soffice.log" 2>&1
    converted="$XS_TMP/calc/wine-measurements.fods"
    check "windowed: LibreOffice reads the workbook's measurements back as numbers under their Swedish headings" \
        python3 - "$converted" <<'EOF_PY'
import sys
import xml.etree.ElementTree as ET
NS = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
sheet = ET.parse(sys.argv[1]).getroot().find(".//table:table", NS)
rows = sheet.findall(".//table:table-row", NS)
def cells(row):
    out = []
    for cell in row.findall("table:table-cell", NS):
        kind = cell.get("{%s}value-type" % NS["office"])
        text = "".join(cell.itertext()).strip()
        out.append((kind, cell.get("{%s}value" % NS["office"]), text))
    return out
header = [text for _, _, text in cells(rows[0])]
first = cells(rows[1])
print("sheet", sheet.get("{%s}name" % NS["table"]), "header", header[:4], "first row", first[:4])
ok = (sheet.get("{%s}name" % NS["table"]) == "Mätvärden" and "Tid t (s)" in header
      and len(rows) > 100 and all(kind == "float" for kind, _, _ in first[:4]))
sys.exit(0 if ok else 1)
EOF_PY
}

# Starts the program and answers the question with the keys after $2; sets W_MAIN to the
# main window.
W_MAIN=""
w_start_and_answer() {
    local label=$1 exe=$2 box
    shift 2
    w_start "$exe"
    if ! box=$(xs_wait_window box 90); then
        fail "$label: the question \"Skall helskärmsläge inträdas?\" appears"
        sed 's/^/    program: /' "$XS_TMP/app.log" >&2
        xs_stop_pid "$XS_APP_PID"
        return 1
    fi
    pass "$label: the full-screen question appears before the main window"
    sleep 0.5
    xs_shot "$SHOTS/wine-$label-question.png"
    xs_focus "$box" || fail "$label: the question takes the keyboard focus"
    timeout 5 xdotool key --delay 150 "$@"
    if ! W_MAIN=$(xs_wait_window main 30); then
        fail "$label: the main window appears after the keys $*"
        xs_shot "$SHOTS/wine-$label-no-main-window.png"
        xs_stop_pid "$XS_APP_PID"
        return 1
    fi
    pass "$label: the main window appears after the keys $*"
}

# Ticks per second of the running window, from the ball's fall under Pluto (about 30 s):
# the tick at which the ball's top first passes row 300 on each of three falls comes from
# the Linux tyngdlek-sim; the wall times from screenshots taken as fast as they can be.
w_ticks_per_second() {
    local sim=$1 outer=$2 drop=$3 rows n1 n3 t=() prev=0 prev_top=-1 top now start
    rows=$(env -i LC_ALL=C "$sim" --body 9 --drop-top "$drop" --outer-height "$outer" \
        --client-height "$XS_CH" --ticks 5000 --format csv |
        awk -F, 'NR > 1 { if (last != "" && last < 300 && $6 >= 300) print $1; last = $6 }' |
        head -n 3 | tr '\n' ' ')
    read -r n1 _ n3 <<<"$rows"
    [[ -n $n3 ]] || {
        echo "no-reference"
        return
    }
    start=$SECONDS
    while ((${#t[@]} < 3 && SECONDS - start < 60)); do
        top=$(xs_ball_top)
        now=$(date +%s.%N)
        [[ $top == none ]] && continue
        if ((prev_top >= 0 && prev_top < 300 && top >= 300)); then
            # Passed between the two readings: take the middle.
            t+=("$(awk -v a="$prev" -v b="$now" 'BEGIN{printf "%.3f", (a + b) / 2}')")
        fi
        prev_top=$top
        prev=$now
    done
    ((${#t[@]} == 3)) || {
        echo "timeout"
        return
    }
    awk -v n1="$n1" -v n3="$n3" -v t1="${t[0]}" -v t3="${t[2]}" \
        'BEGIN{printf "%.1f", (n3 - n1) / (t3 - t1)}'
}

# Visible window named exactly $1 (up to $2 s); prints its id.
w_wait_named() {
    local end=$((SECONDS + ${2:-10})) id
    while ((SECONDS < end)); do
        id=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [[ -n $id ]] && { echo "$id"; return 0; }
        sleep 0.3
    done
    return 1
}

# The diagram window $1 in screenshot $2 shows curves in each of its three charts: pixels of
# Pluto's colour (the body the ball last fell on) in the top, middle and bottom third of the
# charts.
w_charts_drawn() {
    local win=$1 shot=$2 info x y w h band counts=()
    info=$(timeout 5 xwininfo -id "$win") || {
        fail "windowed: the diagram's geometry can be read"
        return
    }
    x=$(awk '/Absolute upper-left X:/{print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/{print $4}' <<<"$info")
    w=$(awk '/^ *Width:/{print $2}' <<<"$info")
    h=$(awk '/^ *Height:/{print $2}' <<<"$info")
    # The charts fill roughly the upper 80 % of the window.
    band=$((h * 8 / 10 / 3))
    for i in 0 1 2; do
        counts+=("$(convert "$shot" -crop "${w}x${band}+${x}+$((y + i * band))" +repage \
            -fill black -fuzz 12% +opaque '#d03a90' -fill white -opaque '#d03a90' \
            -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null || echo 0)")
    done
    check "windowed: the diagram under Wine draws curves in all three charts (pixels per chart: ${counts[*]})" \
        test "${counts[0]:-0}" -gt 150 -a "${counts[1]:-0}" -gt 150 -a "${counts[2]:-0}" -gt 150
}

window_check() {
    local exe=$1 folder=$2 sim=$3
    SHOTS=$4
    rm -rf "$SHOTS"
    mkdir -p "$SHOTS"
    convert -size 1000x700 "xc:rgb(${W_BG[0]},${W_BG[1]},${W_BG[2]})" "BMP3:$folder/Tellus.bmp"

    xs_start_x || {
        fail "Xvfb and openbox start"
        return 1
    }
    pass "Xvfb $DISPLAY (1024x768) and openbox started"

    # --- "Ja"
    if w_start_and_answer fullscreen "$exe" Return; then
        sleep 1
        xs_read_geometry "$W_MAIN"
        xs_shot "$SHOTS/wine-fullscreen.png"
        check "fullscreen: \"Ja\" makes the window cover the screen (${XS_CW}x$XS_CH at $XS_CX,$XS_CY)" \
            test "$XS_CX,$XS_CY,${XS_CW}x$XS_CH" = "0,0,1024x768"
        w_close fullscreen "$W_MAIN"
    fi

    # --- "Nej": a framed window.
    if w_start_and_answer windowed "$exe" Tab Return; then
        sleep 1
        xs_read_geometry "$W_MAIN"
        xs_shot "$SHOTS/wine-windowed.png"
        check "windowed: client area 862x606 (is ${XS_CW}x$XS_CH)" test "${XS_CW}x$XS_CH" = 862x606
        local pixel
        pixel=$(w_pixel 100 200)
        check "windowed: the background picture beside the program (in a folder with å) is shown ($pixel)" \
            test "$pixel" = "${W_BG[*]}"

        local v1 v2 t1 t2 p
        p=$(w_panel_left)
        v1=$(xs_signature $((p + 16 + 112)) "$W_LBL_V_Y" 65 13)
        t1=$(xs_signature $((p + 16 + 112)) "$W_LBL_T_Y" 65 13)
        sleep 0.7
        v2=$(xs_signature $((p + 16 + 112)) "$W_LBL_V_Y" 65 13)
        t2=$(xs_signature $((p + 16 + 112)) "$W_LBL_T_Y" 65 13)
        check "windowed: the time and velocity readouts change while the ball moves" \
            test "$t1" != "$t2" -a "$v1" != "$v2"

        # Pause, choose Pluto, drag the ball to top 100 with the real pointer, let go, and time
        # its falls. The rate comes from screenshots taken a tenth of a second or so apart, so
        # one reading can miss by about a per cent. A busy host makes Wine's timers run late for
        # every program alike, so the rate is held against the minimal Qt ticker's, built for
        # Windows too and run under Wine at the same time (it prints its own ticks and clock).
        # Under Wine on a shared two-core host the program reads 97 to 98 ticks a second
        # against the ticker's 99.5 (ratio 0.97 to 0.985), so a floor of 98 % made the result
        # depend on the noise of one reading. The floor is 95 %: it still fails a timer held to
        # Windows' default 15.6 ms resolution (64 ticks a second) or a program that loses ticks
        # to its own drawing, while the exact rate is the benchmarks' to measure. A reading below
        # is taken again from a new drop, up to five readings. All readings are printed, with the
        # share of the processor the host took away meanwhile (steal time).
        local outer rate rates=() attempt steal0 steal1 ticker_pid ratio='' floor=0.95
        outer=$((XS_CH + XS_FRAME_TOP + XS_FRAME_BOTTOM))
        ("$WP_WINE" "$W_TICKER" --print-ticks >"$XS_TMP/ticker.log" 2>"$XS_TMP/ticker.err") &
        ticker_pid=$!
        local ticker_win
        if ticker_win=$(w_wait_named MinimalTicker 60); then
            # Beneath the program's window: the ball is read from the screen.
            xs_focus "$W_MAIN" || true
        else
            fail "windowed: the minimal ticker runs under Wine beside the program"
        fi
        steal0=$(awk '/^cpu /{t=0; for (i = 2; i <= NF; i++) t += $i; print $9, t}' /proc/stat)
        for attempt in 1 2 3 4 5; do
            xs_pointer $((p + 14 + 37)) "$W_PAUSE_Y" && timeout 5 xdotool click 1
            sleep 0.5
            xs_pointer $((p + 16 + 8 + 40)) $((W_LIST_TOP + 2 + 9 * 16 + 8)) && timeout 5 xdotool click 1
            sleep 0.5
            local top
            top=$(xs_ball_top)
            if [[ $top != none ]]; then
                xs_pointer $((W_BALL_LEFT + 15)) $((top + 15))
                timeout 5 xdotool mousedown 1
                sleep 0.2
                xs_pointer $((W_BALL_LEFT + 15)) $(((top + 115) / 2 + 15))
                sleep 0.1
                xs_pointer $((W_BALL_LEFT + 15)) 115
                sleep 0.3
                timeout 5 xdotool mouseup 1
                sleep 0.5
            fi
            if ((attempt == 1)); then
                xs_shot "$SHOTS/wine-dragged.png"
                check "windowed: the ball follows the real pointer to top 100 (is $(xs_ball_top))" \
                    test "$(xs_ball_top)" = 100
            fi
            xs_pointer $((p + 14 + 37)) "$W_PAUSE_Y" && timeout 5 xdotool click 1 # "Fortsätt"
            local before after ticker_rate
            before=$(tail -n 1 "$XS_TMP/ticker.log" 2>/dev/null)
            rate=$(w_ticks_per_second "$sim" "$outer" 100)
            after=$(tail -n 1 "$XS_TMP/ticker.log" 2>/dev/null)
            ticker_rate=$(awk -v a="$before" -v b="$after" 'BEGIN{split(a, x, " "); split(b, y, " ");
                if (y[2] > x[2]) printf "%.1f", 1000 * (y[1] - x[1]) / (y[2] - x[2]); else print "none"}')
            rates+=("$rate/$ticker_rate")
            ((attempt == 1)) && xs_shot "$SHOTS/wine-running.png"
            ratio=""
            if [[ $rate =~ ^[0-9.]+$ && $ticker_rate =~ ^[0-9.]+$ ]]; then
                ratio=$(awk -v r="$rate" -v m="$ticker_rate" 'BEGIN{printf "%.3f", r / m}')
                awk -v q="$ratio" -v f="$floor" 'BEGIN{exit !(q >= f)}' && break
            fi
        done
        xs_stop_pid "$ticker_pid"
        steal1=$(awk '/^cpu /{t=0; for (i = 2; i <= NF; i++) t += $i; print $9, t}' /proc/stat)
        local stolen
        stolen=$(awk -v a="$steal0" -v b="$steal1" 'BEGIN{split(a, x, " "); split(b, y, " ");
            d = y[2] - x[2]; printf "%.1f", (d > 0 ? 100 * (y[1] - x[1]) / d : 0)}')
        if [[ -n $ratio ]] && awk -v q="$ratio" -v f="$floor" 'BEGIN{exit !(q >= f)}'; then
            pass "windowed: the simulation keeps up with the minimal ticker beside it (ticks/s program/ticker: ${rates[*]}; ratio $ratio >= $floor; host steal ${stolen} %)"
        else
            fail "windowed: the simulation ticks at least $floor times as often as the minimal ticker beside it (ticks/s program/ticker: ${rates[*]}; host steal ${stolen} %)"
        fi

        # Ctrl+G opens the diagram, with its three charts drawn.
        xs_focus "$W_MAIN" || true
        timeout 5 xdotool key ctrl+g
        local diagram
        if diagram=$(w_wait_named 'Tyngdlek – diagram' 30); then
            pass "windowed: Ctrl+G opens the diagram window"
            sleep 3
            xs_shot "$SHOTS/wine-diagram.png"
            w_charts_drawn "$diagram" "$SHOTS/wine-diagram.png"
            w_workbook_saved "$W_MAIN"
        else
            fail "windowed: Ctrl+G opens the diagram window"
            xs_shot "$SHOTS/wine-no-diagram.png"
        fi
        w_close windowed "$W_MAIN"
    fi
    xs_cleanup
}
