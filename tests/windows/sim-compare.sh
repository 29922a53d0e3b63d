# shellcheck shell=bash
# tyngdlek-sim.exe under Wine prints byte for byte what the Linux build prints (sourced by
# run-all.sh after wp_setup). The exact columns (--precise, 21 digits) show any difference
# in the arithmetic, such as a 53-bit x87 precision.
#
# sim_compare WINDOWS-EXE LINUX-EXE

# The reference set-ups, shared with the other builds' comparisons.
source "$(dirname "${BASH_SOURCE[0]}")/../tools/sim-scenarios.sh"

sim_compare() {
    local winexe=$1 linexe=$2 line args wstatus lstatus tmp failed=0
    tmp=$(mktemp -d)
    for line in "${SIM_SCENARIOS[@]}"; do
        eval "args=($line)"
        wp_run "$winexe" "${args[@]}" >"$tmp/w.out" 2>"$tmp/w.err"
        wstatus=$?
        env -i PATH="$PATH" LC_ALL=C "$linexe" "${args[@]}" >"$tmp/l.out" 2>"$tmp/l.err"
        lstatus=$?
        if [[ $wstatus == "$lstatus" ]] && cmp -s "$tmp/w.out" "$tmp/l.out" &&
            cmp -s "$tmp/w.err" "$tmp/l.err" && [[ -s $tmp/l.out || -s $tmp/l.err ]]; then
            pass "tyngdlek-sim $line: same bytes as on Linux ($(wc -c <"$tmp/l.out") bytes, status $lstatus)"
        else
            fail "tyngdlek-sim $line: same bytes as on Linux (status Windows $wstatus, Linux $lstatus)"
            diff <(od -c "$tmp/l.out") <(od -c "$tmp/w.out") | head -n 8 | sed 's/^/    /'
            diff "$tmp/l.err" "$tmp/w.err" | head -n 4 | sed 's/^/    /'
            failed=1
        fi
    done

    # The decimal separator from the regional settings: Swedish on both sides gives a comma.
    if locale -a 2>/dev/null | grep -qix 'sv_SE.utf8'; then
        LANG=sv_SE.UTF-8 wp_run "$winexe" --ticks 300 --every 3 >"$tmp/w.out" 2>&1
        env -i PATH="$PATH" LC_ALL=sv_SE.UTF-8 "$linexe" --ticks 300 --every 3 >"$tmp/l.out" 2>&1
        if cmp -s "$tmp/w.out" "$tmp/l.out" && grep -q '27,2' "$tmp/l.out"; then
            pass "tyngdlek-sim with Swedish regional settings writes a decimal comma, as on Linux"
        else
            fail "tyngdlek-sim with Swedish regional settings writes a decimal comma, as on Linux"
            diff "$tmp/l.out" "$tmp/w.out" | head -n 6 | sed 's/^/    /'
        fi
    else
        fail "the Swedish locale sv_SE.UTF-8 exists (scripts/install-deps.sh makes it)"
    fi
    rm -rf "$tmp"
    return $failed
}
