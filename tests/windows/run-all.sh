#!/usr/bin/env bash
# `make test-windows`: the checks of what `make windows` built, on this Linux machine.
#
#   run-all.sh BUILD-WINDOWS-FOLDER LINUX-BUILD-FOLDER
#
# 1. the programs are static (no DLLs but Windows' own) and carry their resources; the zip
#    holds what it should;
# 2. tyngdlek-sim.exe under Wine prints byte for byte what the Linux tyngdlek-sim prints;
# 3. the installer installs for the user and the uninstaller leaves nothing;
# 4. installed in a folder whose name has an "å", tyngdlek.exe runs in a real window under
#    Wine (Xvfb, openbox), with its picture, readouts, the real pointer, its tick rate beside
#    the minimal ticker's, the diagram window (Ctrl+G) and Alt+F4;
#    screenshots go to BUILD-WINDOWS-FOLDER/screenshots.
# Prints one PASS or FAIL line per check; exits non-zero when any failed.
set -u
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
WINDIR=$(cd "${1:?usage: run-all.sh BUILD-WINDOWS-FOLDER LINUX-BUILD-FOLDER}" && pwd)
LINDIR=$(cd "${2:?usage: run-all.sh BUILD-WINDOWS-FOLDER LINUX-BUILD-FOLDER}" && pwd)
VERSION=$(sed -n 's/^project(Tyngdlek VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
LINUX_SIM=$LINDIR/src/tools/sim/tyngdlek-sim
SETUP=$WINDIR/Tyngdlek-$VERSION-setup.exe
ZIP=$WINDIR/Tyngdlek-$VERSION-win64.zip
STAGE=$WINDIR/stage/Tyngdlek-$VERSION

source "$ROOT/tests/system/checks.sh"

source "$HERE/wine.sh"
source "$ROOT/tests/system/xsession.sh"
source "$HERE/static-check.sh"
source "$HERE/sim-compare.sh"
source "$HERE/installer-test.sh"
source "$HERE/window-test.sh"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tyngdlek-windows.XXXXXX")
finish() {
    xs_cleanup
    wp_cleanup
    rm -rf "$WORK"
    echo "== $failures check(s) failed"
    ((failures == 0))
}
trap 'finish; exit $?' EXIT
trap 'fail "interrupted"; exit 1' INT TERM

W_TICKER=$WINDIR/minimal_ticker.exe
for f in "$WINDIR/tyngdlek.exe" "$WINDIR/tyngdlek-sim.exe" "$W_TICKER" "$ZIP" "$SETUP" "$LINUX_SIM"; do
    [[ -f $f ]] || {
        fail "$f exists (run make windows and make build first)"
        exit 1
    }
done

echo "== the files"
static_check "$WINDIR" "$ZIP" "$SETUP" "$VERSION"

echo "== a Wine prefix"
start=$SECONDS
if ! wp_setup "$WORK/prefix"; then
    fail "a Wine prefix can be made"
    exit 1
fi
pass "Wine prefix made in $((SECONDS - start)) s ($("$WP_WINE" --version))"

echo "== tyngdlek-sim.exe against the Linux build"
sim_compare "$WINDIR/tyngdlek-sim.exe" "$LINUX_SIM"

echo "== the installer"
installer_check "$SETUP" "$STAGE" "$VERSION"

echo "== the window, installed in a folder with å"
# The installer takes /D= only unquoted, so the folder has no space (Wine would quote it).
FOLDER='C:\Skolår\Tyngdlek'
run_setup "$SETUP" "$FOLDER"
UNIX_FOLDER=$(wp_unix_path "$FOLDER")
if check "installer: installs into \"$FOLDER\" (/D=)" test -f "$UNIX_FOLDER/tyngdlek.exe"; then
    window_check "$FOLDER\\tyngdlek.exe" "$UNIX_FOLDER" "$LINUX_SIM" "$WINDIR/screenshots"
    wp_run "$UNIX_FOLDER/$UNINSTALLER" /S
    wait_prefix_idle
    check "uninstaller: keeps the user's picture and removes all else" \
        test "$(cd "$UNIX_FOLDER" 2>/dev/null && find . -type f)" = "./Tellus.bmp"
fi
