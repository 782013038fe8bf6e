#!/usr/bin/env bash
# A ten-minute scripted ride on map0 (39,000 frames at 65 per second), headless,
# timed, with the program's resident memory sampled as it plays. The rider
# loops: on the board, a push, a full circle to the right, a crouched jump
# caught in the air, and again. Reports the time, the machine load and the
# resident memory of the first and the last minute; exits 1 when the last
# minute's exceeds the first's by more than 5%.
# Usage: bench/ride_memory.sh <program> [frames]
set -euo pipefail
exe=$(readlink -f "$1")
frames=${2:-39000}
minute=3900
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
pid=""
mkdir -p "$work/game"
cp -r "$(dirname "$exe")/sample/." "$work/game/"
cp "$exe" "$work/game/program"

source "$(dirname "$0")/ride_input.bash"
bench_ride_input "$frames" >"$work/input"

start=$(date +%s.%N)
WG_INPUT_SCRIPT="$work/input" "$work/game/program" --headless --frames "$frames" --storage "$work/storage" \
    -rideprobe >"$work/out" 2>"$work/err" </dev/null &
pid=$!
: >"$work/rss"
while kill -0 "$pid" 2>/dev/null; do
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    frame=$(tail -c 2000 "$work/out" 2>/dev/null | grep -o 'state: frame=[0-9]*' | tail -1 | cut -d= -f2 || true)
    [ -n "$rss" ] && [ -n "$frame" ] && echo "$frame $rss" >>"$work/rss"
    sleep 0.5
done
wait "$pid" || { echo "the ride failed:"; tail -5 "$work/out" "$work/err"; exit 1; }
pid=""
end=$(date +%s.%N)
grep -q "Switching to scene 0" "$work/out" || { echo "the ride never reached the play scene"; exit 1; }
bails=$(grep -o 'bail=1' "$work/out" | wc -l)
airborne=$(grep -c 'grounded=0' "$work/out" || true)

awk -v minute="$minute" -v frames="$frames" -v start="$start" -v end="$end" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" \
    -v air="$airborne" -v bails="$bails" '
    $1 <= minute { first = $2 > first ? $2 : first }
    $1 >= frames - minute { last = $2 > last ? $2 : last }
    { peak = $2 > peak ? $2 : peak }
    END {
        if (!first || !last) { print "too few memory samples"; exit 1 }
        growth = (last - first) * 100 / first
        secs = end - start
        printf "ride of %d frames in %.1f s (%.0f frames/s), load average %s\n", frames, secs, frames / secs, load
        printf "frames in the air %d, frames bailing %d\n", air, bails
        printf "resident memory: first minute %.1f MB, last minute %.1f MB (%+.1f%%), peak %.1f MB\n", first / 1024, last / 1024, growth, peak / 1024
        if (growth > 5) { print "memory grew by more than 5%"; exit 1 }
        print "memory flat: ok"
    }' "$work/rss"
