#!/usr/bin/env bash
# A ride on map0 in a real window under Xvfb: the game is driven by an input
# script (through the intro, the menu and the map select onto the board, then
# pushes, circles and jumps) and every frame it shows is clocked by a small
# preloaded library (bench/present_clock.c). After the first 700 frames it
# reports the frame rate, the frame intervals (median, 95th and 99th
# percentile, worst), the frames shown late, and the CPU the game used, as a
# share of one core and per frame (which holds on a busy machine, where the
# frame rate does not); also the X server's CPU over the whole run.
# The game runs pinned to core $CORE (default 7), Xvfb to $XCORE (default 6).
# Usage: bench/window_ride.sh <program> [seconds of riding, default 20]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$(readlink -f "$1")
seconds=${2:-20}
core=${CORE:-7}
xcore=${XCORE:-6}
skip=700
frames=$((skip + seconds * 65))
for tool in Xvfb cc taskset; do
    command -v "$tool" >/dev/null || { echo "window_ride: $tool is needed" >&2; exit 1; }
done
work=$(mktemp -d)
xpid=""
gpid=""
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC "$here/present_clock.c" -o "$work/present_clock.so" -ldl

source "$(dirname "$0")/ride_input.bash"
bench_ride_input "$frames" >"$work/input"

taskset -c "$xcore" Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "window_ride: Xvfb did not start:"; cat "$work/xvfb.err"; exit 1; }
display=":$(head -1 "$work/display")"
xticks() { awk '{print $14 + $15}' "/proc/$xpid/stat"; }

xstart=$(xticks)
start=$(date +%s.%N)
DISPLAY="$display" WG_INPUT_SCRIPT="$work/input" WG_PRESENT_LOG="$work/presents" LD_PRELOAD="$work/present_clock.so" \
    taskset -c "$core" "$exe" --frames "$frames" --storage "$work/storage" >"$work/out" 2>"$work/err" </dev/null &
gpid=$!
wait "$gpid" || { echo "the ride failed:"; tail -5 "$work/out" "$work/err"; exit 1; }
gpid=""
end=$(date +%s.%N)
xend=$(xticks)
grep -q "Switching to scene 0" "$work/out" || { echo "the ride never reached the play scene"; exit 1; }
grep -m1 "Display backend" "$work/err" || true

# One interval a line, sorted, for the percentiles; the summary line first.
awk -v skip="$skip" 'NR > skip { if (n) print ($1 - wall) / 1e6; else first = $0; wall = $1; cpu = $2; n++ }
    END { split(first, f, " "); print n, (wall - f[1]) / 1e9, (cpu - f[2]) / 1e9 > "/dev/stderr" }' \
    "$work/presents" 2>"$work/summary" | sort -n >"$work/intervals"
read -r shown secs cpusecs <"$work/summary"
[ "$shown" -ge 10 ] || { echo "too few frames shown: $shown"; exit 1; }
awk -v shown="$shown" -v secs="$secs" -v cpusecs="$cpusecs" -v hz="$(getconf CLK_TCK)" -v xticks=$((xend - xstart)) \
    -v start="$start" -v end="$end" -v load="$(cut -d' ' -f1-3 /proc/loadavg)" '
    { d[NR] = $1; if ($1 > 1.5 * 1000 / 65) late++ }
    END {
        m = NR
        printf "frames shown %d in %.1f s: %.1f fps; load average %s\n", shown, secs, m / secs, load
        printf "frame interval ms: median %.1f, 95th %.1f, 99th %.1f, worst %.1f; late (over 1.5 frames) %d\n",
            d[int(m * 0.5) + 1], d[int(m * 0.95) + 1], d[int(m * 0.99) + 1], d[m], late
        printf "game CPU: %.0f%% of one core; %.2f ms a frame, %.0f%% of one core at 65 fps\n", cpusecs * 100 / secs,
            cpusecs * 1000 / m, cpusecs * 65 * 100 / m
        printf "Xvfb CPU over the whole run: %.0f%% of one core\n", xticks / hz * 100 / (end - start)
    }' "$work/intervals"
