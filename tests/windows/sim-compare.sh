# shellcheck shell=bash
# tyngdlek-sim.exe under Wine prints byte for byte what the Linux build prints (sourced by
# run-all.sh after wp_setup). The exact columns (--precise, 21 digits) show any difference
# in the arithmetic, such as a 53-bit x87 precision.
#
# sim_compare WINDOWS-EXE LINUX-EXE

# The reference set-ups and their comparison, shared with the other builds.
source "$(dirname "${BASH_SOURCE[0]}")/../tools/sim-scenarios.sh"

sim_compare() {
    local winexe=$1 linexe=$2 tmp failed=0
    tmp=$(mktemp -d)
    sim_same_bytes Windows "$linexe" wp_run "$winexe" || failed=1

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
