# shellcheck shell=bash
# A private Wine prefix for the Windows checks (sourced, not run): 64-bit, quiet, with the
# Tahoma that a Windows machine has in its Fonts folder. wp_cleanup ends the prefix's
# wineserver and removes it.
#
# Debian's wine64 package puts the loader in /usr/lib/wine; the "wine" package, when
# installed, adds /usr/bin/wine.

WP_WINE=""
WP_PREFIX=""

wp_find_wine() {
    if [[ -x /usr/lib/wine/wine64 ]]; then
        WP_WINE=/usr/lib/wine/wine64
    elif command -v wine64 >/dev/null 2>&1; then
        WP_WINE=$(command -v wine64)
    elif command -v wine >/dev/null 2>&1; then
        WP_WINE=$(command -v wine)
    else
        echo "Wine is missing (Debian package wine64)" >&2
        return 1
    fi
}

# Creates the prefix in folder $1 (empty or missing).
wp_setup() {
    wp_find_wine || return 1
    export WINEPREFIX=$1
    export WINEARCH=win64
    export WINEDEBUG=-all
    # No Mono or Gecko download questions: nothing here needs them.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # The Unix side of Wine reads file names and arguments as UTF-8.
    export LANG=C.UTF-8
    unset LC_ALL
    WP_PREFIX=$1
    mkdir -p "$WP_PREFIX"
    timeout 300 "$WP_WINE" wineboot -i >"$WP_PREFIX.boot.log" 2>&1 || {
        cat "$WP_PREFIX.boot.log" >&2
        return 1
    }
    wp_wineserver -w
    # Debian's Wine does not register its Tahoma in a new prefix; Windows has it in Fonts.
    cp /usr/share/wine/fonts/tahoma*.ttf "$WP_PREFIX/drive_c/windows/Fonts/"
}

wp_wineserver() {
    local server
    server=$(dirname "$WP_WINE")/wineserver
    [[ -x $server ]] || server=wineserver
    timeout 120 "$server" "$@"
}

# Runs a Windows program of the prefix; arguments as for wine.
wp_run() {
    "$WP_WINE" "$@"
}

# The Unix path of a Windows path of the prefix (C:\... only).
wp_unix_path() {
    local win=$1
    win=${win#[Cc]:}
    echo "$WP_PREFIX/drive_c${win//\\//}"
}

wp_cleanup() {
    if [[ -n $WP_PREFIX && -d $WP_PREFIX ]]; then
        wp_wineserver -k >/dev/null 2>&1 || true
        rm -rf "$WP_PREFIX" "$WP_PREFIX.boot.log"
    fi
    WP_PREFIX=""
}
