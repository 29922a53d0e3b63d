# shellcheck shell=bash
# The installer under Wine (sourced by run-all.sh after wp_setup): a silent install for the
# user, its files, Start-menu entry and uninstall entry, then a silent uninstall that leaves
# nothing behind.
#
# installer_check SETUP-EXE STAGE-FOLDER VERSION

UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tyngdlek'
UNINSTALLER='Avinstallera Tyngdlek.exe'

# The files the installer puts in the program's folder, relative to it.
installed_files() {
    local stage=$1
    (cd "$stage" && find . -type f | sed 's|^\./||' | sort)
    echo "$UNINSTALLER"
}

# Everything under the users' folders and the uninstall key, for before/after comparisons.
# The uninstaller runs from a copy in %TEMP%\~nsuN.tmp, which Windows deletes at the next
# start; its empty folder does not count.
prefix_snapshot() {
    find "$WP_PREFIX/drive_c/users" "$WP_PREFIX/drive_c/Program Files" \
        -not \( -type d -empty -name '~nsu*.tmp' \) | sort
    has_uninstall_key && echo "uninstall key present"
}

has_uninstall_key() {
    wp_run reg query "$UNINSTALL_KEY" >/dev/null 2>&1
}

# Waits until the uninstaller (which runs from a copy in %TEMP%) has finished.
wait_prefix_idle() {
    wp_wineserver -w
}

# Silent install to the default folder or, with $2, to that Windows folder.
run_setup() {
    local setup=$1 folder=${2:-}
    if [[ -n $folder ]]; then
        wp_run "$setup" /S "/D=$folder"
    else
        wp_run "$setup" /S
    fi
    local status=$?
    wait_prefix_idle
    return $status
}

installer_check() {
    local setup=$1 stage=$2 version=$3 before after dir menu file missing=0
    before=$(prefix_snapshot)

    run_setup "$setup"
    check "installer: \"$(basename "$setup")\" /S ends with status 0" test $? -eq 0

    dir=$(echo "$WP_PREFIX"/drive_c/users/*/AppData/Local/Programs/Tyngdlek)
    check "installer: installs for the user in %LOCALAPPDATA%\\Programs\\Tyngdlek" test -d "$dir"
    while read -r file; do
        if [[ ! -f $dir/$file ]]; then
            fail "installer: installs $file"
            missing=1
        elif [[ -f $stage/$file ]] && ! cmp -s "$dir/$file" "$stage/$file"; then
            fail "installer: $file is the built one"
            missing=1
        fi
    done < <(installed_files "$stage")
    check "installer: every file of the zip, and the uninstaller, is in the folder" \
        test "$missing" -eq 0
    check "installer: nothing else is in the folder" \
        test "$(cd "$dir" && find . -type f | sed 's|^\./||' | sort)" = "$(installed_files "$stage" | sort)"

    menu=$(echo "$WP_PREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu"/Programs)
    check "installer: a Start-menu entry \"Tyngdlek\" for the user" test -f "$menu/Tyngdlek.lnk"
    check "installer: the Start-menu entry starts tyngdlek.exe" \
        grep -q 'tyngdlek\.exe' <(strings -a -el "$menu/Tyngdlek.lnk"; strings -a "$menu/Tyngdlek.lnk")

    local key
    key=$(wp_run reg query "$UNINSTALL_KEY" 2>/dev/null | tr -d '\r')
    check "installer: registers its uninstaller for the user (Apps & features)" \
        grep -q "UninstallString.*$UNINSTALLER" <<<"$key"
    check "installer: the uninstall entry has version $version" grep -q "DisplayVersion.*$version" <<<"$key"

    check "installer: the installed tyngdlek-sim.exe runs" \
        grep -qx "tyngdlek-sim $version" <(wp_run "$dir/tyngdlek-sim.exe" --version | tr -d '\r')

    wp_run "$dir/$UNINSTALLER" /S
    wait_prefix_idle
    check "uninstaller: removes the program's folder" test ! -e "$dir"
    check "uninstaller: removes the Start-menu entry" test ! -e "$menu/Tyngdlek.lnk"
    check "uninstaller: removes the uninstall entry" eval '! has_uninstall_key'
    after=$(prefix_snapshot)
    if [[ $before == "$after" ]]; then
        pass "uninstaller: the user's folders are as before the install"
    else
        fail "uninstaller: the user's folders are as before the install"
        diff <(echo "$before") <(echo "$after") | head -n 10 | sed 's/^/    /'
    fi
}
