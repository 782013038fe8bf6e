#!/usr/bin/env bash
# Runs the program headless for a few frames and checks that it used the
# headless backend, ended cleanly and wrote the last frame as a PNG file.
# Usage: headless_screenshot.sh <program> <source-dir>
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

if ! "$exe" --headless --frames 10 --screenshot "$work/shots/last.png" --storage "$work/storage" \
    >"$work/out" 2>"$work/err" </dev/null; then
    echo "headless run failed:"; cat "$work/out" "$work/err"; exit 1
fi
grep -q "Display backend: headless" "$work/err" || { echo "no headless backend line:"; cat "$work/err"; exit 1; }
[ -s "$work/shots/last.png" ] || { echo "no screenshot written"; exit 1; }
signature=$(head -c 8 "$work/shots/last.png" | od -An -tx1 | tr -d ' \n')
[ "$signature" = "89504e470d0a1a0a" ] || { echo "screenshot is not a PNG file: $signature"; exit 1; }
# Width and height from the IHDR chunk: both must be positive.
width=$(od -An -tu4 --endian=big -j16 -N4 "$work/shots/last.png" | tr -d ' ')
height=$(od -An -tu4 --endian=big -j20 -N4 "$work/shots/last.png" | tr -d ' ')
[ "$width" -gt 0 ] && [ "$height" -gt 0 ] || { echo "bad screenshot size ${width}x${height}"; exit 1; }

# A bad platform option is refused before anything opens.
status=0
"$exe" --headless --frames abc >"$work/out" 2>"$work/err" </dev/null || status=$?
[ "$status" -eq 2 ] || { echo "bad --frames gave exit status $status"; cat "$work/err"; exit 1; }
grep -q -- "--frames" "$work/err" || { echo "the error does not name the option"; cat "$work/err"; exit 1; }
echo "headless screenshot ${width}x${height}: ok"
