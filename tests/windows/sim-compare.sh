# shellcheck shell=bash
# tyngdlek-sim.exe under Wine prints byte for byte what the Linux build prints (sourced by
# run-all.sh after wp_setup). The exact columns (--precise, 21 digits) show any difference
# in the arithmetic, such as a 53-bit x87 precision.
#
# sim_compare WINDOWS-EXE LINUX-EXE

# One scenario a line, in shell quoting.
SIM_SCENARIOS=(
    # every body, by its name in the list
    "--body Merkurius --ticks 700 --every 7 --precise"
    "--body Venus --ticks 700 --every 7 --precise"
    "--body Tellus --ticks 700 --every 7 --precise"
    "--body 'Tellus/Månen' --ticks 700 --every 7 --precise"
    "--body Mars --ticks 700 --every 7 --precise"
    "--body 'Jupiter (hypotetiskt)' --ticks 700 --every 7 --precise"
    "--body 'Saturnus (hypotetiskt)' --ticks 700 --every 7 --precise"
    "--body 'Uranus (hypotetiskt)' --ticks 700 --every 7 --precise"
    "--body 'Neptunus (hypotetiskt)' --ticks 700 --every 7 --precise"
    "--body Pluto --ticks 2000 --every 20 --precise"
    # bounce: none, the default, all kept (bouncing for ever)
    "--bounce 0 --ticks 1500 --every 15 --precise"
    "--bounce 81 --ticks 3000 --every 30 --precise"
    "--bounce 100 --ticks 20000 --every 200 --precise"
    # scale
    "--ppm 1 --ticks 3000 --every 30 --precise"
    "--ppm 20 --ticks 1000 --precise"
    "--ppm 100000 --ticks 400 --every 4 --precise"
    # beside the ground: falls out of the window and stops
    "--left 240 --ticks 900 --every 3"
    "--left 695 --precise"
    # let go after a drag, also below the drag limit and above the window
    "--drop-top 300 --ticks 800 --every 8 --precise"
    "--drop-top 5000 --ticks 300 --precise"
    "--drop-top -1000 --ticks 1500 --every 15 --precise"
    # decimal comma, also in CSV where it is quoted
    "--separator , --ticks 600 --every 6"
    "--separator , --format csv --ticks 900 --every 9 --precise"
    "--format csv --left 695 --mass 1000000000 --precise"
    # a long run, and the window's other heights
    "--body 5 --bounce 90 --ticks 100000 --every 5000 --precise"
    "--client-height 1000 --outer-height 1040 --ticks 2000 --every 50 --precise"
    # the program's own texts, and refusals (status 2, a Swedish line)
    "--help"
    "--version"
    "--bounce 101"
    "--body Saturn"
    "--ticks"
    "--separator ''"
)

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
