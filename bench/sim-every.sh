#!/usr/bin/env bash
# Time of a long, sparsely printed run of the table tool: 10^8 ticks (about 11.6 days of
# simulated time) with every millionth tick printed, the run a teacher makes to see where a
# lesson ends up. The tool formats only the rows it prints, so the run costs the steps alone.
# With --compare OTHER the same run of another build goes side by side, and the two outputs
# must agree byte for byte.
#
# Usage: bench/sim-every.sh [--ticks N] [--every N] [--sim PATH] [--compare PATH]
#   --ticks N       ticks (100000000)
#   --every N       print every N-th tick (1000000)
#   --sim PATH      the tool (build/src/tools/sim/tyngdlek-sim)
#   --compare PATH  another tyngdlek-sim to run the same way
# Prints wall and user seconds per run; exits 1 if the outputs differ or a run failed.
set -u

TICKS=100000000
EVERY=1000000
SIM=""
OTHER=""
while (($#)); do
    case $1 in
    --ticks) TICKS=$2; shift 2 ;;
    --every) EVERY=$2; shift 2 ;;
    --sim) SIM=$2; shift 2 ;;
    --compare) OTHER=$2; shift 2 ;;
    -h | --help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SIM=${SIM:-$HERE/../build/src/tools/sim/tyngdlek-sim}
[[ -x $SIM ]] || { echo "no tyngdlek-sim at $SIM (build it or pass --sim)" >&2; exit 2; }
[[ -z $OTHER || -x $OTHER ]] || { echo "no tyngdlek-sim at $OTHER" >&2; exit 2; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
echo "tyngdlek-sim --ticks $TICKS --every $EVERY, $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg), $(date -Is)"
failed=0
run() { # label tool
    local TIMEFORMAT='%R %U' status
    { time "$2" --ticks "$TICKS" --every "$EVERY" >"$WORK/$1.out"; } 2>"$WORK/$1.time"
    status=$?
    if ((status != 0)); then
        echo "$1: the run failed with status $status" >&2
        failed=1
    fi
    read -r wall user <"$WORK/$1.time"
    printf '%-8s %8s s wall %8s s user %6s rows  %s\n' "$1" "$wall" "$user" \
        "$(($(wc -l <"$WORK/$1.out") - 1))" "$2"
}
run this "$SIM"
if [[ -n $OTHER ]]; then
    run other "$OTHER"
    if cmp -s "$WORK/this.out" "$WORK/other.out"; then
        echo "outputs identical"
    else
        echo "outputs differ" >&2
        failed=1
    fi
fi
exit $failed
