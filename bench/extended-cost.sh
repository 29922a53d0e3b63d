#!/usr/bin/env bash
# What the software 80-bit type (SoftExtended) costs a tick, beside the x87's, in one run:
#
#   bench/extended-cost.sh [BENCH-DIR [WASM-BUILD-DIR [SOFT-BENCH-DIR]]]
#       (defaults build-bench, build-wasm, build-bench-soft)
#
# 1. the step and the operations it is made of with the x87's long double (simulation_bench)
#    and with the software type, Google Benchmark, and their ratio. The software type's
#    benchmark is BENCH-DIR's simulation_soft_bench (the same sources) when it is there, else
#    the simulation_bench of SOFT-BENCH-DIR, a build with -DTYNGDLEK_SOFT_EXTENDED=ON;
# 2. tyngdlek-sim running 10^7 ticks with one row printed (the steps alone), natively with the
#    x87 and, when `make wasm` has built it, as WebAssembly under Node.js, in ns per tick.
# Build the first with `make bench`, the second with `make wasm`.
#
# An older software type beside the new one, in the same run: BASELINE_SOFT_BENCH names its
# simulation bench (a software-type build of the older sources) and BASELINE_WASM_SIM its
# tyngdlek-sim.js; each adds a column.
set -euo pipefail
bench_dir=${1:-build-bench}
wasm_dir=${2:-build-wasm}
soft_dir=${3:-build-bench-soft}
ticks=10000000

hard_bench=$bench_dir/bench/simulation_bench
soft_bench=$bench_dir/bench/simulation_soft_bench
if [[ ! -x $soft_bench ]]; then
    soft_bench=$soft_dir/bench/simulation_bench
fi
baseline_bench=${BASELINE_SOFT_BENCH:-}
for binary in "$hard_bench" "$soft_bench" $baseline_bench; do
    if [[ ! -x $binary ]]; then
        echo "extended-cost: no $binary (make bench; see the head of this script)" >&2
        exit 1
    fi
done

# CPU time rather than time on the clock throughout: the cores are shared, and a busy
# neighbour would otherwise be counted against whichever side ran beside it.
step_ns() { # BENCH-BINARY BENCHMARK: the median CPU time of one iteration in ns
    "$1" --benchmark_filter="^$2\$" --benchmark_repetitions=5 --benchmark_format=csv \
        --benchmark_report_aggregates_only=true 2>/dev/null |
        awk -F, -v name="\"$2_median\"" '$1 == name { print $4 }'
}

echo "== the step and its operations, Google Benchmark (CPU time, median of 5)"
for benchmark in BM_SimStepValuesOnly BM_SimStep BM_ExtendedSqrt BM_ExtendedDivide \
    BM_ExtendedMultiplyAdd BM_ExtendedRound; do
    hard=$(step_ns "$hard_bench" $benchmark)
    soft=$(step_ns "$soft_bench" $benchmark)
    line=$(awk -v b=$benchmark -v h="$hard" -v s="$soft" \
        'BEGIN { printf "%-22s x87 %7.1f ns   software %7.1f ns   ratio %5.2f", b, h, s, s / h }')
    if [[ -n $baseline_bench ]]; then
        old=$(step_ns "$baseline_bench" $benchmark)
        line+=$(awk -v h="$hard" -v o="$old" \
            'BEGIN { printf "   baseline software %7.1f ns   ratio %5.2f", o, o / h }')
    fi
    echo "$line"
done

per_tick() { # COMMAND...: CPU ns (user and system) per tick of a run of $ticks ticks
    local TIMEFORMAT='%3U %3S' seconds
    seconds=$({ time "$@" --ticks $ticks --every $ticks >/dev/null 2>&1; } 2>&1)
    awk -v s="$seconds" -v n=$ticks 'BEGIN { split(s, f, " "); printf "%.1f", (f[1] + f[2]) * 1e9 / n }'
}

echo "== tyngdlek-sim, $ticks ticks, one row (CPU time, start-up included)"
echo "x87, native:                  $(per_tick "$bench_dir/src/tools/sim/tyngdlek-sim") ns per tick"
if [[ -f $wasm_dir/src/tools/sim/tyngdlek-sim.js ]] && command -v node >/dev/null; then
    echo "software type, Node.js $(node --version): $(per_tick node "$wasm_dir/src/tools/sim/tyngdlek-sim.js") ns per tick"
    if [[ -n ${BASELINE_WASM_SIM:-} ]]; then
        echo "baseline, Node.js $(node --version):      $(per_tick node "$BASELINE_WASM_SIM") ns per tick"
    fi
else
    echo "SKIPPED: Node.js figure: no $wasm_dir/src/tools/sim/tyngdlek-sim.js (make wasm) or no node"
fi
