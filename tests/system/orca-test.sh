#!/usr/bin/env bash
# The program as a blind pupil hears it: a private Xvfb display with openbox, a private D-Bus
# session bus with the AT-SPI bus, speech-dispatcher on its silent dummy output, Orca in
# Swedish with its settings in a home of its own, and the program, driven from the keyboard
# with xdotool; orca-check.py reads what Orca spoke from its debug log.
#
# Usage: orca-test.sh PATH/TO/tyngdlek
#
# Needs the tools of scripts/install-deps.sh (those of atspi-test.sh, orca and
# speech-dispatcher); a missing one fails the test. Every process it starts is ended by its
# process id: `orca --replace` would end every Orca of the user, so it is not used.
set -u

EXE=$(realpath -e "${1:?usage: orca-test.sh PATH/TO/tyngdlek}") || {
    echo "FAIL: program $1 exists"
    exit 1
}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# Debian's Python, where Orca and python3-pyatspi live (another python3 may come first).
PYTHON=${TYNGDLEK_ATSPI_PYTHON:-/usr/bin/python3}

fail() {
    echo "FAIL: $*"
    exit 1
}

if [[ -z ${TYNGDLEK_ORCA_SESSION:-} ]]; then
    command -v dbus-run-session >/dev/null 2>&1 || fail "dbus-run-session is installed (dbus)"
    export TYNGDLEK_ORCA_SESSION=1
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

# shellcheck source=xsession.sh
source "$HERE/xsession.sh"
xs_need_tools dbus-send speech-dispatcher || fail "the tools for the screen-reader test are installed"
[[ -x $EXE ]] || fail "program $EXE exists"

SPEECH_PID=""
finish() {
    local status=$?
    # The program first, while the reader still listens, then the reader and its speech.
    xs_stop_pid "$XS_APP_PID"
    XS_APP_PID=""
    xs_stop_pid "$SPEECH_PID"
    # TYNGDLEK_ORCA_LOG=FILE keeps Orca's whole debug log, to see why it said what it said.
    if [[ -n ${TYNGDLEK_ORCA_LOG:-} && -n $XS_TMP && -f $XS_TMP/orca.log ]]; then
        cp "$XS_TMP/orca.log" "$TYNGDLEK_ORCA_LOG"
    fi
    if ((status != 0)) && [[ -n $XS_TMP && -d $XS_TMP ]]; then
        echo "--- what Orca spoke ---"
        grep -a "SPEECH OUTPUT\|bad content" "$XS_TMP/orca.log" 2>/dev/null | tail -n 150
        echo "--- program output ---"
        cat "$XS_TMP/app.log" 2>/dev/null
    fi
    xs_cleanup
    exit "$status"
}
trap finish EXIT
trap 'echo "FAIL: interrupted"; exit 1' INT TERM

# The screen's size; the page's check asks for a laptop's, where the diagram has its three
# charts beside the scene.
xs_start_x "${TYNGDLEK_ORCA_SCREEN:-1024x768}" || fail "Xvfb and openbox start"
xs_start_atspi || fail "the accessibility bus starts"
# Only now: importing pyatspi reaches for the accessibility bus, and before the bus above is
# up that starts another one through D-Bus, without the display (so its registry never sees
# the pointer) and with its socket in the user's home, where other sessions look for theirs.
"$PYTHON" -c 'import orca.orca, pyatspi, speechd' 2>/dev/null ||
    fail "$PYTHON can import Orca, pyatspi and speechd (orca, python3-pyatspi)"

# A home of its own: Orca's settings and speech-dispatcher's configuration live there, and
# nothing of the user's own reader is read or changed.
export HOME="$XS_TMP/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
export XDG_CACHE_HOME="$HOME/.cache"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME/orca" "$XDG_CACHE_HOME"
cp "$HERE/orca-speechd.conf" "$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
export SPEECHD_ADDRESS="unix_socket:$XS_TMP/speechd.sock"
speech-dispatcher --run-single --timeout 0 --config-dir "$XDG_CONFIG_HOME/speech-dispatcher" \
    --communication-method unix_socket --socket-path "$XS_TMP/speechd.sock" \
    --log-dir "$XS_TMP" --pid-file "$XS_TMP/speechd.pid" >"$XS_TMP/speechd.out" 2>&1 &
SPEECH_PID=$!
for _ in $(seq 1 200); do
    [[ -S $XS_TMP/speechd.sock ]] && break
    kill -0 "$SPEECH_PID" 2>/dev/null || break
    sleep 0.1
done
[[ -S $XS_TMP/speechd.sock ]] || {
    cat "$XS_TMP/speechd.out"
    fail "speech-dispatcher starts"
}

# Orca in Swedish (from the locale below), speech on through speech-dispatcher.
cp "$HERE/orca-settings.json" "$XDG_DATA_HOME/orca/user-settings.conf"
export LANG=sv_SE.UTF-8 LANGUAGE=sv LC_ALL=sv_SE.UTF-8
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
timeout 600 "$PYTHON" "${TYNGDLEK_ORCA_DRIVER:-$HERE/orca-check.py}" "$EXE" "$XS_TMP" "${@:2}"
status=$?
((status == 124)) && echo "FAIL: the check finished within 600 s"
exit "$status"
