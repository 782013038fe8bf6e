#!/usr/bin/env bash
# Runs the program for some frames in a real window on a virtual X display and
# checks that it opened the window backend (not the headless fallback).
# Skipped (77) where xvfb-run is not installed.
# Usage: window_xvfb.sh <program> <source-dir>
set -euo pipefail
exe="$1"
src="$2"
command -v xvfb-run >/dev/null 2>&1 || { echo "xvfb-run is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The engine demo, beside a copy of the program (which reads its data beside itself).
mkdir -p "$work/game"
cp -r "$src/tests/fixtures/engine-demo/." "$work/game/"
# A link, not a copy: a sanitizer build's program is large.
ln "$exe" "$work/game/program" 2>/dev/null || cp "$exe" "$work/game/program"
exe="$work/game/program"

if ! timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$exe" --frames 30 --screenshot "$work/last.png" --storage "$work/storage" \
    >"$work/out" 2>"$work/err" </dev/null; then
    echo "windowed run failed:"; cat "$work/out" "$work/err"; exit 1
fi
grep -q "Display backend: sdl (x11" "$work/err" || { echo "the window backend was not used:"; cat "$work/err"; exit 1; }
[ -s "$work/last.png" ] || { echo "no screenshot written"; exit 1; }
grep "Display backend" "$work/err"
