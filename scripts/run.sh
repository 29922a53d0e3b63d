#!/usr/bin/env bash
# Starts the program from a build tree. Until the window exists this runs the table tool on the
# start-up scene instead, and says so.
set -euo pipefail
build=${1:-build}
if [ -x "$build/src/app/tyngdlek" ]; then
    exec "$build/src/app/tyngdlek"
fi
echo "Fönstret finns ännu inte; här är starttabellen från tyngdlek-sim:"
exec "$build/src/tools/sim/tyngdlek-sim" --every 10 --ticks 300
