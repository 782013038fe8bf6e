#!/usr/bin/env bash
# Broken game data stops start-up with an error naming the file (exit -1),
# never a crash or a hang.
# Usage: startup_bad_data.sh <program> <source-dir>
set -euo pipefail
exe="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program reads its data beside itself, so each case gets its own copy.
prepare() {
    rm -rf "$work/game"
    mkdir -p "$work/game"
    cp -r "$src/tests/fixtures/engine-demo/." "$work/game/"
    # A link, not a copy: a sanitizer build's program is large.
    ln "$exe" "$work/game/program" 2>/dev/null || cp "$exe" "$work/game/program"
}

expect_error() {
    local name="$1" file="$2"
    local status=0
    timeout 60 "$work/game/program" --headless --frames 20 --storage "$work/storage" \
        >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 255 ] || { echo "$name: exit status $status, not -1"; cat "$work/out" "$work/err"; exit 1; }
    grep -q "Error" "$work/err" || { echo "$name: no error shown"; cat "$work/err"; exit 1; }
    grep -q -F "$file" "$work/err" || { echo "$name: the error does not name $file"; cat "$work/err"; exit 1; }
}

prepare
rm "$work/game/manifest"
expect_error "missing manifest" "manifest"

prepare
echo "[not a list" >"$work/game/manifest"
expect_error "malformed manifest" "manifest"

prepare
rm "$work/game/assets/data/game.xml"
expect_error "missing game.xml" "assets/data/game.xml"

prepare
echo "<game><projectScales/>" >"$work/game/assets/data/game.xml"
expect_error "malformed game.xml" "assets/data/game.xml"

prepare
echo "<scene" >"$work/game/assets/data/scene-4.xml"
expect_error "malformed scene" "assets/data/scene-4.xml"

# A scene list without the first scene: traced, and the program keeps running to its end.
prepare
sed -i 's/<scene id="4"[^>]*>//' "$work/game/assets/data/scenes.xml"
status=0
timeout 60 "$work/game/program" --headless --frames 20 --storage "$work/storage" \
    >"$work/out" 2>"$work/err" </dev/null || status=$?
[ "$status" -eq 0 ] || { echo "missing scene: exit status $status"; cat "$work/out" "$work/err"; exit 1; }
grep -q "Could not load scene: 4" "$work/out" || { echo "missing scene: no trace"; cat "$work/out"; exit 1; }

echo "bad start-up data: ok"
