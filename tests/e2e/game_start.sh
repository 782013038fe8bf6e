#!/usr/bin/env bash
# Starts the program headless on the game's own sample data (the build writes
# it beside the program): it must run to its end on the loading scene and
# trace no file the data lacks.
# Usage: game_start.sh <program> <source-dir>
set -euo pipefail
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$(dirname "$exe")/sample"
[ -f "$data/manifest" ] || { echo "no generated sample data in $data"; exit 1; }

mkdir -p "$work/game"
cp -r "$data/." "$work/game/"
cp "$exe" "$work/game/program"
if ! timeout 120 "$work/game/program" --headless --frames 60 --screenshot "$work/shot.png" --storage "$work/storage" \
    >"$work/out" 2>"$work/err" </dev/null; then
    echo "the game did not run on its data:"; cat "$work/out" "$work/err"; exit 1
fi
[ -s "$work/shot.png" ] || { echo "no screenshot written"; exit 1; }
if grep -E -i "does not exist|could not load|not found|missing|malformed" "$work/out" "$work/err"; then
    echo "the start traced data the set does not have"; exit 1
fi
echo "game start on the sample data: ok"
