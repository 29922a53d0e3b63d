#!/usr/bin/env bash
# Another build of tyngdlek-sim prints byte for byte what the reference build prints, for
# every reference set-up (sim-scenarios.sh): the same standard output, standard error and
# exit status.
#
#   sim-same-bytes.sh LABEL REFERENCE-SIM COMMAND...
#
# COMMAND... starts the other build (for example qemu-aarch64 -L /usr/aarch64-linux-gnu
# build-arm64/.../tyngdlek-sim, or node build-wasm/.../tyngdlek-sim.js); the set-up's
# arguments are added after it. Both run in the "C" locale with an otherwise empty
# environment. One PASS or FAIL line per set-up; exit status 1 when any failed.
set -u
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../system/checks.sh
source "$HERE/../system/checks.sh"
# shellcheck source=sim-scenarios.sh
source "$HERE/sim-scenarios.sh"

label=${1:?usage: sim-same-bytes.sh LABEL REFERENCE-SIM COMMAND...}
reference=${2:?usage: sim-same-bytes.sh LABEL REFERENCE-SIM COMMAND...}
shift 2
(($# > 0)) || {
    echo "usage: sim-same-bytes.sh LABEL REFERENCE-SIM COMMAND..." >&2
    exit 2
}

sim_same_bytes "$label" "$reference" env -i PATH="$PATH" LC_ALL=C "$@"
