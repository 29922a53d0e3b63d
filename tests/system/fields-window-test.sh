#!/usr/bin/env bash
# The fields' table of cases (tests/presentation/field-cases.json) played on the real window:
# a private Xvfb display with openbox, a private D-Bus session bus with the AT-SPI
# accessibility bus, the program with Qt's accessibility on; fields-window-check.py types with
# xdotool and reads the fields as a screen reader does. The page plays the same table in three
# browser engines (web/test/fields.test.mjs).
#
# Usage: fields-window-test.sh PATH/TO/tyngdlek PATH/TO/field-cases.json
#
# Needs the tools of scripts/install-deps.sh (xvfb, openbox, xdotool, xclip, dbus,
# at-spi2-core, python3-pyatspi); a missing one fails the test.
set -u

EXE=$(realpath -e "${1:?usage: fields-window-test.sh PATH/TO/tyngdlek CASES}") || {
    echo "FAIL: program $1 exists"
    exit 1
}
CASES=$(realpath -e "${2:?usage: fields-window-test.sh PATH/TO/tyngdlek CASES}") || {
    echo "FAIL: the table of cases $2 exists"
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
xs_need_tools dbus-send xclip || fail "the tools for the real-window test are installed"

finish() {
    local status=$?
    xs_cleanup
    exit "$status"
}
trap finish EXIT
trap 'echo "FAIL: interrupted"; exit 1' INT TERM

xs_start_x 1366x768 || fail "Xvfb and openbox start"
xs_start_atspi "$BUS_LAUNCHER" || fail "the accessibility bus starts"
"$PYTHON" -c 'import pyatspi' 2>/dev/null || fail "$PYTHON can import pyatspi (python3-pyatspi)"

# Swedish settings, as in the class (LANG=sv_SE.UTF-8, LC_ALL unset).
unset LC_ALL
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=sv_SE.UTF-8
xs_start_app "$EXE"
timeout 240 "$PYTHON" "$HERE/fields-window-check.py" "$CASES"
status=$?
if ((status != 0)); then
    echo "--- program output ---"
    cat "$XS_TMP/app.log"
fi
exit "$status"
