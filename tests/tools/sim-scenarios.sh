# shellcheck shell=bash
# The reference set-ups of tyngdlek-sim: every build of it (Windows under Wine, the software
# 80-bit type, ARM64 under qemu, WebAssembly under Node.js) prints byte for byte what the
# Linux x86-64 build prints for each of them. The exact columns (--precise, 21 digits) show
# any difference in the arithmetic. Sourced; sets SIM_SCENARIOS.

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
)
