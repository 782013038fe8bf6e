#!/usr/bin/env bash
# Start-up of the real program to the intro's first frame: the game is run
# headless for one frame on its own data, again and again, pinned to core
# $CORE (default 7), and the wall time of each run from exec to exit is
# reported: fastest, median and slowest, with the CPU time of the median run.
# Usage: bench/startup.sh <program> [runs, default 20]
set -euo pipefail
exe=$(readlink -f "$1")
runs=${2:-20}
core=${CORE:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One run unmeasured: the files are then in the page cache, as on a second start.
taskset -c "$core" "$exe" --headless --frames 1 --storage "$work/storage" >"$work/out" 2>&1 </dev/null ||
    { echo "the program failed:"; tail -5 "$work/out"; exit 1; }
for ((i = 0; i < runs; i++)); do
    TIMEFORMAT='%R %U %S'
    { time taskset -c "$core" "$exe" --headless --frames 1 --storage "$work/storage" >/dev/null 2>&1 </dev/null; } 2>>"$work/times"
done
sort -n "$work/times" | awk -v runs="$runs" '
    { wall[NR] = $1 * 1000; cpu[NR] = ($2 + $3) * 1000 }
    END {
        m = int((NR + 1) / 2)
        printf "start-up to the first frame, %d runs: fastest %.0f ms, median %.0f ms (CPU %.0f ms), slowest %.0f ms\n",
            runs, wall[1], wall[m], cpu[m], wall[NR]
    }'
