#!/usr/bin/env bash
# What the software 80-bit type (SoftExtended) costs a tick, beside the x87's, in one run:
#
#   bench/extended-cost.sh [BENCH-DIR [WASM-BUILD-DIR]]      (defaults build-bench, build-wasm)
#
# 1. the step with the x87's long double (simulation_bench) and with the software type
#    (simulation_soft_bench, the same sources), Google Benchmark, and their ratio;
# 2. tyngdlek-sim running 10^7 ticks with one row printed (the steps alone), natively with the
#    x87 and, when `make wasm` has built it, as WebAssembly under Node.js, in ns per tick.
# Build the first with `make bench`, the second with `make wasm`.
set -euo pipefail
bench_dir=${1:-build-bench}
wasm_dir=${2:-build-wasm}
ticks=10000000

# CPU time rather than time on the clock throughout: the two cores are shared, and a busy
# neighbour would otherwise be counted against whichever side ran beside it.
step_ns() { # BENCH-BINARY BENCHMARK: the median CPU time of one iteration in ns
    "$1" --benchmark_filter="^$2\$" --benchmark_repetitions=5 --benchmark_format=csv \
        --benchmark_report_aggregates_only=true 2>/dev/null |
        awk -F, -v name="\"$2_median\"" '$1 == name { print $4 }'
}

echo "== the step, Google Benchmark (CPU time, median of 5)"
for benchmark in BM_SimStepValuesOnly BM_SimStep; do
    hard=$(step_ns "$bench_dir/bench/simulation_bench" $benchmark)
    soft=$(step_ns "$bench_dir/bench/simulation_soft_bench" $benchmark)
    awk -v b=$benchmark -v h="$hard" -v s="$soft" \
        'BEGIN { printf "%-22s x87 %8.1f ns   software %8.1f ns   ratio %.2f\n", b, h, s, s / h }'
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
else
    echo "SKIPPED: Node.js figure: no $wasm_dir/src/tools/sim/tyngdlek-sim.js (make wasm) or no node"
fi
