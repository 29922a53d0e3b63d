#!/usr/bin/env bash
# The program as a screen reader sees it: a private Xvfb display with openbox, a private D-Bus
# session bus with the AT-SPI accessibility bus and registry (at-spi2-core), the program with
# Qt's accessibility switched on, and atspi-check.py walking its tree over AT-SPI.
#
# Usage: atspi-test.sh PATH/TO/tyngdlek
#
# Needs the tools of scripts/install-deps.sh (xvfb, openbox, xdotool, x11-utils, imagemagick,
# dbus, at-spi2-core, python3-pyatspi); a missing one fails the test.
set -u

EXE=$(realpath -e "${1:?usage: atspi-test.sh PATH/TO/tyngdlek}") || {
    echo "FAIL: program $1 exists"
    exit 1
}
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
BUS_LAUNCHER=${AT_SPI_BUS_LAUNCHER:-/usr/libexec/at-spi-bus-launcher}
# Debian's Python, where python3-pyatspi lives (another python3 may come first in PATH).
PYTHON=${TYNGDLEK_ATSPI_PYTHON:-/usr/bin/python3}

fail() {
    echo "FAIL: $*"
    exit 1
}

# Everything below runs on a session bus of its own, which ends with the test.
if [[ -z ${TYNGDLEK_ATSPI_SESSION:-} ]]; then
    command -v dbus-run-session >/dev/null 2>&1 || fail "dbus-run-session is installed (dbus)"
    export TYNGDLEK_ATSPI_SESSION=1
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}" "$@"
fi

# shellcheck source=xsession.sh
source "$HERE/xsession.sh"
xs_need_tools dbus-send || fail "the tools for the real-window test are installed"
[[ -x $EXE ]] || fail "program $EXE exists"

finish() {
    local status=$?
    xs_cleanup
    exit "$status"
}
trap finish EXIT
trap 'echo "FAIL: interrupted"; exit 1' INT TERM

# A large screen, on which a dialog centred on the screen would open far from the window.
xs_start_x 1920x1080 || fail "Xvfb and openbox start"
xs_start_atspi "$BUS_LAUNCHER" || fail "the accessibility bus starts"
# Only now: importing pyatspi reaches for the accessibility bus, and before the bus above is up
# that starts another one through D-Bus, without the display and with its socket in the home.
"$PYTHON" -c 'import pyatspi' 2>/dev/null || fail "$PYTHON can import pyatspi (python3-pyatspi)"

# The Swedish locale gives the readouts their decimal comma; Qt knows it without the C
# library having it installed.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=sv_SE.UTF-8
xs_start_app "$EXE"
timeout 120 "$PYTHON" "$HERE/atspi-check.py"
status=$?
if ((status != 0)); then
    echo "--- program output ---"
    cat "$XS_TMP/app.log"
    ((status == 124)) && echo "FAIL: the check finished within 120 s"
fi
exit "$status"
