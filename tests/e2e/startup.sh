#!/usr/bin/env bash
# Starts the program headless on the engine demo data for 100 frames: it must end
# cleanly and print the screen-fit traces in their order.
# Usage: startup.sh <program> <source-dir>
set -euo pipefail
exe="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The engine demo, beside a copy of the program (which reads its data beside itself).
mkdir -p "$work/game"
cp -r "$src/tests/fixtures/engine-demo/." "$work/game/"
# A link, not a copy: a sanitizer build's program is large.
ln "$exe" "$work/game/program" 2>/dev/null || cp "$exe" "$work/game/program"
exe="$work/game/program"

if ! "$exe" --headless --frames 100 --storage "$work/storage" >"$work/out" 2>"$work/err" </dev/null; then
    echo "headless start failed:"; cat "$work/out" "$work/err"; exit 1
fi
expected=("Stage Width: 1024" "Stage Height: 704" "Screen Width: " "Screen Height: " "Screen DPI: "
          "Max Scale: " "Engine Scale: " "Scale X: " "Scale Y: ")
line=0
for text in "${expected[@]}"; do
    found=$(grep -n -F ": $text" "$work/out" | head -1 | cut -d: -f1 || true)
    [ -n "$found" ] || { echo "missing trace \"$text\":"; cat "$work/out"; exit 1; }
    [ "$found" -gt "$line" ] || { echo "trace \"$text\" out of order:"; cat "$work/out"; exit 1; }
    line=$found
done
if grep -q "Could not load scene" "$work/out"; then
    echo "the first scene did not load:"; cat "$work/out"; exit 1
fi
echo "start-up traces: ok"
