# Shared by the real-window test and the soak script (sourced, not run): a private Xvfb
# display with openbox, the program started on it, and reading the ball and other parts of
# the window back from screenshots.
#
# Needs: Xvfb, openbox, xdotool, xwininfo, xprop, imagemagick (import, convert), timeout.
# Every wait is bounded; xs_cleanup ends everything xs_* started and is safe to call twice.

XS_TMP=""
XS_DISPLAY=""
XS_XVFB_PID=""
XS_WM_PID=""
XS_APP_PID=""
XS_APP_STATUS=""
XS_BUS_PID=""
XS_WIN=""
# Client area of the main window on the screen, and its frame (from _NET_FRAME_EXTENTS).
XS_CX=0
XS_CY=0
XS_CW=0
XS_CH=0
XS_FRAME_TOP=0
XS_FRAME_BOTTOM=0

xs_log() { printf '%s %s\n' "$(date +%H:%M:%S)" "$*" >&2; }

xs_need_tools() {
    local missing=() tool
    for tool in Xvfb openbox xdotool xwininfo xprop import convert timeout "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if ((${#missing[@]})); then
        echo "missing tools: ${missing[*]}" >&2
        return 1
    fi
}

# Ends one process we started (by its id), first politely, then for good.
xs_stop_pid() {
    local pid=$1 i
    [[ -n $pid ]] || return 0
    kill -0 "$pid" 2>/dev/null || return 0
    kill -TERM "$pid" 2>/dev/null
    for i in $(seq 1 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

xs_cleanup() {
    xs_stop_pid "$XS_APP_PID"
    XS_APP_PID=""
    xs_stop_pid "$XS_BUS_PID"
    XS_BUS_PID=""
    xs_stop_pid "$XS_WM_PID"
    XS_WM_PID=""
    xs_stop_pid "$XS_XVFB_PID"
    XS_XVFB_PID=""
    if [[ -n $XS_TMP && -d $XS_TMP ]]; then
        rm -rf "$XS_TMP"
    fi
    XS_TMP=""
}

# Starts Xvfb (WIDTHxHEIGHT, default 1024x768) on a free display that the server picks
# itself, and openbox on it; exports DISPLAY.
xs_start_x() {
    local size=${1:-1024x768} i
    XS_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tyngdlek-x.XXXXXX") || return 1
    : >"$XS_TMP/displayfd"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$XS_TMP/displayfd" >"$XS_TMP/xvfb.log" 2>&1 &
    XS_XVFB_PID=$!
    for i in $(seq 1 100); do
        if grep -q '^[0-9][0-9]*$' "$XS_TMP/displayfd" 2>/dev/null; then
            break
        fi
        kill -0 "$XS_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    XS_DISPLAY=":$(head -n1 "$XS_TMP/displayfd" 2>/dev/null)"
    if [[ $XS_DISPLAY == ":" ]]; then
        echo "Xvfb did not start:" >&2
        cat "$XS_TMP/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=$XS_DISPLAY
    openbox --sm-disable >"$XS_TMP/openbox.log" 2>&1 &
    XS_WM_PID=$!
    # openbox is ready once it announces itself on the root window.
    for i in $(seq 1 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            return 0
        fi
        kill -0 "$XS_WM_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "openbox did not start:" >&2
    cat "$XS_TMP/openbox.log" >&2
    return 1
}

# Starts the AT-SPI accessibility bus (at-spi2-core's launcher, $1 or its Debian path) on the
# session bus the caller runs on, with a runtime directory of its own for the launcher's
# socket, and waits until it answers. Needs dbus-send; xs_start_x first (for XS_TMP).
xs_start_atspi() {
    local launcher=${1:-/usr/libexec/at-spi-bus-launcher} i
    [[ -x $launcher ]] || {
        echo "$launcher is not installed (at-spi2-core)" >&2
        return 1
    }
    export XDG_RUNTIME_DIR="$XS_TMP/runtime"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    "$launcher" --launch-immediately >"$XS_TMP/bus.log" 2>&1 &
    XS_BUS_PID=$!
    for i in $(seq 1 100); do
        if dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus \
            org.a11y.Bus.GetAddress >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "the accessibility bus did not start:" >&2
    cat "$XS_TMP/bus.log" >&2
    return 1
}

# Visible top-level windows named exactly "Tyngdlek".
xs_named_windows() {
    timeout 5 xdotool search --onlyvisible --name '^Tyngdlek$' 2>/dev/null
}

# Waits up to $2 s (default 10) for a visible window named exactly $1; prints the first.
xs_wait_named() {
    local end=$((SECONDS + ${2:-10})) id
    while ((SECONDS < end)); do
        id=$(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [[ -n $id ]] && {
            echo "$id"
            return 0
        }
        sleep 0.2
    done
    return 1
}

# Waits up to $2 s (default 10) until no visible window is named exactly $1.
xs_wait_gone() {
    local end=$((SECONDS + ${2:-10}))
    while ((SECONDS < end)); do
        [[ -z $(timeout 5 xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) ]] && return 0
        sleep 0.2
    done
    return 1
}

# Width and height of a window.
xs_window_size() {
    timeout 5 xwininfo -id "$1" 2>/dev/null |
        awk '/^ *Width:/{w=$2} /^ *Height:/{h=$2} END{if (w != "") print w, h}'
}

# Waits (up to $2 s) for a visible "Tyngdlek" window whose size differs from the main
# window's 862x606 client area or matches it, as $1 says ("box" or "main"); prints its id.
xs_wait_window() {
    local kind=$1 limit=${2:-30} end id size
    end=$((SECONDS + limit))
    while ((SECONDS < end)); do
        for id in $(xs_named_windows); do
            size=$(xs_window_size "$id") || continue
            [[ -n $size ]] || continue
            set -- $size
            if [[ $kind == box ]] && (($1 < 700 && $2 < 500)); then
                echo "$id"
                return 0
            fi
            if [[ $kind == main ]] && (($1 >= 700 && $2 >= 500)); then
                echo "$id"
                return 0
            fi
        done
        if [[ -n $XS_APP_PID ]] && ! kill -0 "$XS_APP_PID" 2>/dev/null; then
            return 1
        fi
        sleep 0.2
    done
    return 1
}

# Starts the program (path $1) with the window system xcb, in its own working directory.
xs_start_app() {
    local exe=$1
    mkdir -p "$XS_TMP/cwd"
    (cd "$XS_TMP/cwd" && exec env QT_QPA_PLATFORM=xcb "$exe") >"$XS_TMP/app.log" 2>&1 &
    XS_APP_PID=$!
    XS_APP_STATUS=""
}

# Gives the keyboard focus to window $1 and waits until it has it.
xs_focus() {
    local win=$1 i
    for i in $(seq 1 50); do
        timeout 5 xdotool windowactivate "$win" >/dev/null 2>&1
        if [[ $(timeout 5 xdotool getactivewindow 2>/dev/null) == "$win" ]]; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Reads the main window's client position and size and its frame (openbox reparents the
# window into its frame, so the window's own geometry is the client area).
xs_read_geometry() {
    local win=$1 info extents
    info=$(timeout 5 xwininfo -id "$win") || return 1
    XS_CX=$(awk '/Absolute upper-left X:/{print $4}' <<<"$info")
    XS_CY=$(awk '/Absolute upper-left Y:/{print $4}' <<<"$info")
    XS_CW=$(awk '/^ *Width:/{print $2}' <<<"$info")
    XS_CH=$(awk '/^ *Height:/{print $2}' <<<"$info")
    # "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"; absent without a frame.
    extents=$(timeout 5 xprop -id "$win" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p')
    if [[ -n $extents ]]; then
        XS_FRAME_TOP=$(awk -F', *' '{print $3}' <<<"$extents")
        XS_FRAME_BOTTOM=$(awk -F', *' '{print $4}' <<<"$extents")
    else
        XS_FRAME_TOP=0
        XS_FRAME_BOTTOM=0
    fi
    [[ -n $XS_CX && -n $XS_CY && -n $XS_CW && -n $XS_CH ]]
}

# Screenshot of the whole screen into file $1.
xs_shot() {
    timeout 20 import -silent -window root "$1"
}

# Rows of the ball in client coordinates, from the client columns $1..$1+$2-1 (default: the
# single column 255, the middle of a ball whose left edge is at 240): prints "top bottom" of
# the rows holding gold pixels (at least 3 of them when 3 or more columns are read), or
# "none". Gold is any pixel with red over green over blue, red >= 80 and red - blue >= 40:
# the floor is greener than red, the scene black, the panel grey. Reads the screen unless a
# screenshot file is given as $3.
xs_ball_rows() {
    local left=${1:-255} width=${2:-1} file=${3:-} need=1 source
    ((width >= 3)) && need=3
    if [[ -n $file ]]; then
        source=(convert "$file")
    else
        source=(import -silent -window root)
    fi
    timeout 20 "${source[@]}" -crop "${width}x${XS_CH}+$((XS_CX + left))+${XS_CY}" +repage \
        -depth 8 txt:- 2>/dev/null | awk -v need="$need" '
        /^[0-9]+,[0-9]+:/ {
            split($1, p, /[,:]/)
            gsub(/[()]/, "", $2)
            split($2, c, ",")
            r = c[1] + 0; g = c[2] + 0; b = c[3] + 0
            if (r >= 80 && r > g && g > b && r - b >= 40) n[p[2] + 0]++
        }
        END {
            top = -1; bottom = -1
            for (y in n) if (n[y] >= need) {
                y += 0
                if (top < 0 || y < top) top = y
                if (y > bottom) bottom = y
            }
            if (top < 0) print "none"; else print top, bottom
        }'
}

# The ball's top in client coordinates (arguments as xs_ball_rows), or "none" when no
# ball-sized gold shape is seen: at least 25 rows tall, unless cut by the client's edge.
xs_ball_top() {
    local rows
    rows=$(xs_ball_rows "$@")
    [[ $rows != none && -n $rows ]] || {
        echo none
        return
    }
    set -- $rows
    if (($2 - $1 >= 25 || $2 >= XS_CH - 1 || $1 == 0)); then
        echo "$1"
    else
        echo none
    fi
}

# Mean brightness 0..255 of a client rectangle (x y w h) of the screen or of screenshot $5.
xs_mean() {
    local x=$1 y=$2 w=$3 h=$4 file=${5:-} source
    if [[ -n $file ]]; then
        source=(convert "$file")
    else
        source=(import -silent -window root)
    fi
    timeout 20 "${source[@]}" -crop "${w}x${h}+$((XS_CX + x))+$((XS_CY + y))" +repage \
        -colorspace Gray -format '%[fx:int(255*mean+0.5)]' info:- 2>/dev/null
}

# Signature of a client rectangle (x y w h), to tell whether its pixels changed.
xs_signature() {
    local x=$1 y=$2 w=$3 h=$4
    timeout 20 import -silent -window root \
        -crop "${w}x${h}+$((XS_CX + x))+$((XS_CY + y))" +repage -format '%#' info:- 2>/dev/null
}

# Moves the real pointer to client point (x, y).
xs_pointer() {
    timeout 5 xdotool mousemove "$((XS_CX + $1))" "$((XS_CY + $2))"
}

# Waits up to $1 s for the program to end; sets XS_APP_STATUS to its exit status.
xs_wait_exit() {
    local limit=$1 end
    end=$(date +%s.%N)
    end=$(awk -v e="$end" -v l="$limit" 'BEGIN{printf "%.3f", e + l}')
    while kill -0 "$XS_APP_PID" 2>/dev/null; do
        if awk -v n="$(date +%s.%N)" -v e="$end" 'BEGIN{exit !(n > e)}'; then
            return 1
        fi
        sleep 0.05
    done
    wait "$XS_APP_PID"
    XS_APP_STATUS=$?
    XS_APP_PID=""
    return 0
}
