#!/usr/bin/env bash
# Gamepad events played into the headless program through the platform's
# event path reach the bound controls in the first fixed step after them.
# Usage: joystick_input.sh <program> <source-dir>
set -euo pipefail
exe="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/game"
cp -r "$src/tests/fixtures/engine-demo/." "$work/game/"
# A link, not a copy: a sanitizer build's program is large.
ln "$exe" "$work/game/program" 2>/dev/null || cp "$exe" "$work/game/program"

# The engine starts: a crash or a failed start fails the test.
timeout 60 "$work/game/program" --headless --frames 1 --storage "$work/storage" </dev/null >"$work/first" 2>"$work/err" ||
    { echo "the first run failed"; cat "$work/first" "$work/err"; exit 1; }
grep -q "Stage Width: " "$work/first" || { echo "the engine did not start"; cat "$work/first" "$work/err"; exit 1; }

cat >"$work/input" <<'SCRIPT'
# button 3 of device 0 is bound to "Key C", its right hat to "right"
10 buttonDown 0 3
14 buttonUp 0 3
20 hatMove 0 1 0
21 axisMove 0 0.5 0.0
23 hatMove 0 0 0
SCRIPT

WG_INPUT_SCRIPT="$work/input" timeout 60 "$work/game/program" --headless --frames 30 --storage "$work/storage" \
    -inputprobe >"$work/out" 2>"$work/err" </dev/null || { echo "the run failed"; cat "$work/out" "$work/err"; exit 1; }

probe=$(grep -o "Input probe: .*" "$work/out" || true)
expected="Input probe: Key C pressed in frame 10
Input probe: Key C released in frame 14
Input probe: right pressed in frame 20
Input probe: right released in frame 23"
if [ "$probe" != "$expected" ]; then
    echo "the controls were not seen as expected:"; echo "$probe"; echo "--- expected:"; echo "$expected"
    exit 1
fi

# A bad input script stops the run with an error naming it and its line.
echo "5 buttonDown zero 3" >"$work/bad"
status=0
WG_INPUT_SCRIPT="$work/bad" timeout 60 "$work/game/program" --headless --frames 5 --storage "$work/storage" \
    >"$work/out" 2>"$work/err" </dev/null || status=$?
[ "$status" -ne 0 ] || { echo "a bad input script was accepted"; exit 1; }
grep -q -F "$work/bad:1:" "$work/err" || { echo "the error does not name the script line"; cat "$work/err"; exit 1; }

echo "joystick input: ok"
