# shellcheck shell=bash
# The reference set-ups of tyngdlek-sim: every build of it (Windows under Wine, the software
# 80-bit type, ARM64 under qemu, WebAssembly under Node.js) prints byte for byte what the
# Linux x86-64 build prints for each of them. The exact columns (--precise, 21 digits) show
# any difference in the arithmetic. Sourced; sets SIM_SCENARIOS and defines sim_same_bytes
# (which reports through checks.sh's pass and fail).

# One scenario a line, in shell quoting.
# shellcheck disable=SC2034 # used by the scripts that source this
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
    # long runs, and the window's other heights
    "--body 5 --bounce 90 --ticks 100000 --every 5000 --precise"
    "--bounce 100 --ticks 1000000 --every 50000 --precise"
    "--client-height 1000 --outer-height 1040 --ticks 2000 --every 50 --precise"
    # the program's own texts, and refusals (status 2, a Swedish line)
    "--help"
    "--version"
    "--bounce 101"
    "--body Saturn"
    "--ticks"
    "--separator ''"
    "--separator 5"
)

# sim_same_bytes LABEL REFERENCE-SIM COMMAND...: runs every set-up with the reference build (in
# the "C" locale, an otherwise empty environment) and with COMMAND... (the set-up's arguments
# added after it; a shell function, such as a Wine runner, may stand first) and compares
# standard output, standard error and exit status byte for byte. One PASS or FAIL line a
# set-up, with the first differences shown; status 1 when any set-up differs.
sim_same_bytes() {
    local label=$1 reference=$2 line tmp rstatus ostatus differ=0
    shift 2
    local args=()
    tmp=$(mktemp -d)
    for line in "${SIM_SCENARIOS[@]}"; do
        eval "args=($line)"
        env -i PATH="$PATH" LC_ALL=C "$reference" "${args[@]}" >"$tmp/r.out" 2>"$tmp/r.err"
        rstatus=$?
        "$@" "${args[@]}" >"$tmp/o.out" 2>"$tmp/o.err"
        ostatus=$?
        if [[ $ostatus == "$rstatus" ]] && cmp -s "$tmp/o.out" "$tmp/r.out" &&
            cmp -s "$tmp/o.err" "$tmp/r.err" && [[ -s $tmp/r.out || -s $tmp/r.err ]]; then
            pass "$label tyngdlek-sim $line: same bytes ($(wc -c <"$tmp/r.out") bytes, status $rstatus)"
        else
            fail "$label tyngdlek-sim $line: same bytes (status $ostatus, reference $rstatus)"
            diff <(od -c "$tmp/r.out") <(od -c "$tmp/o.out") | head -n 8 | sed 's/^/    /'
            diff "$tmp/r.err" "$tmp/o.err" | head -n 4 | sed 's/^/    /'
            differ=$((differ + 1))
        fi
    done
    rm -rf "$tmp"
    echo "== $label: $differ of ${#SIM_SCENARIOS[@]} set-ups differ"
    ((differ == 0))
}
