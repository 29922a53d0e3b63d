#!/usr/bin/env bash
# Long runs of the table tool for every body with the bounce factors 0, 81 and 100 %, checking
# that the simulation stays sound over many ticks: no "nan" or "inf" anywhere, the time
# strictly increasing from row to row, and the ball never below the floor while over the
# ground (with the default left edge 240 it always is): top <= 545 px, y_exact <= 27.25 m
# and h >= 0 within the readout's rounding.
#
# Usage: bench/soak-sim.sh [--ticks N] [--every N] [--sim PATH/TO/tyngdlek-sim]
#   --ticks N   ticks per run (100000000); one tick costs about 0.7 us on a 2020s PC core
#   --every N   print every N-th tick (1000000, or ticks/100 when that is smaller)
#   --sim PATH  the tool (build/src/tools/sim/tyngdlek-sim)
# Prints one line per run and a summary; exits 1 if any run failed a check.
set -u

TICKS=100000000
EVERY=""
SIM=""
while (($#)); do
    case $1 in
    --ticks) TICKS=$2; shift 2 ;;
    --every) EVERY=$2; shift 2 ;;
    --sim) SIM=$2; shift 2 ;;
    -h | --help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SIM=${SIM:-$HERE/../build/src/tools/sim/tyngdlek-sim}
[[ -x $SIM ]] || { echo "no tyngdlek-sim at $SIM (build it or pass --sim)" >&2; exit 2; }
if [[ -z $EVERY ]]; then
    EVERY=1000000
    ((TICKS / 100 < EVERY && TICKS >= 100)) && EVERY=$((TICKS / 100))
    ((EVERY < 1)) && EVERY=1
fi

FLOOR_TOP=545     # 606 - 30 - 31
FLOOR_Y=27.25     # 545 px / 20 px per metre
failed=0
start_all=$SECONDS
echo "tyngdlek-sim soak: $TICKS ticks per run, every $EVERY-th printed, $(date -Is)"
printf '%-5s %-6s %-8s %-8s %-9s %-8s %s\n' body bounce rows seconds min_top max_top result
for body in 0 1 2 3 4 5 6 7 8 9; do
    for bounce in 0 81 100; do
        t0=$SECONDS
        out=$(nice "$SIM" --body "$body" --bounce "$bounce" --ticks "$TICKS" --every "$EVERY" \
            --precise --format csv 2>&1)
        status=$?
        secs=$((SECONDS - t0))
        verdict=$(awk -F, -v floor_top="$FLOOR_TOP" -v floor_y="$FLOOR_Y" -v status="$status" '
            BEGIN { bad = ""; rows = 0; min_top = ""; max_top = "" }
            { sub(/\r$/, "") }  # CSV lines end in CR LF
            NR == 1 {
                if ($0 != "tick,t,v,E,h,top,state,t_exact,y_exact,v_exact") bad = bad " header"
                next
            }
            {
                rows++
                if (tolower($0) ~ /nan|inf/) { bad = bad " nan/inf@" $1; next }
                if (NF != 10) { bad = bad " fields@" $1; next }
                if (rows > 1 && !($8 + 0 > last_t)) bad = bad " time-not-increasing@" $1
                last_t = $8 + 0
                if ($6 + 0 > floor_top) bad = bad " top-below-floor@" $1 "(" $6 ")"
                if ($9 + 0 > floor_y + 1e-15) bad = bad " y-below-floor@" $1 "(" $9 ")"
                if ($5 + 0 < -0.05) bad = bad " h-negative@" $1 "(" $5 ")"
                if ($7 != "running") bad = bad " state@" $1 "(" $7 ")"
                if (min_top == "" || $6 + 0 < min_top) min_top = $6 + 0
                if (max_top == "" || $6 + 0 > max_top) max_top = $6 + 0
            }
            END {
                if (status != 0) bad = bad " exit-status-" status
                if (rows == 0) bad = bad " no-rows"
                if (length(bad) > 300) bad = substr(bad, 1, 300) "..."
                printf "%d %s %s %s\n", rows, min_top, max_top, (bad == "" ? "ok" : "FAIL" bad)
            }' <<<"$out")
        read -r rows min_top max_top result <<<"$verdict"
        printf '%-5s %-6s %-8s %-8s %-9s %-8s %s\n' "$body" "$bounce" "$rows" "$secs" \
            "$min_top" "$max_top" "$result"
        [[ $result == ok ]] || failed=$((failed + 1))
    done
done
echo "30 runs in $((SECONDS - start_all)) s, $failed failed"
((failed == 0))
