#!/usr/bin/env bash
# A scene whose data cannot be read, met at a scene switch in the demo ride,
# ends the run with an error naming the file (exit -1), as broken data does at
# start-up: never a black screen reported as a success.
# Usage: scene_bad_data.sh <program> <source-dir>
set -euo pipefail
exe="$1"
src="$2"
data="$(dirname "$exe")/sample"
[ -f "$data/manifest" ] || { echo "no generated sample data in $data"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The program reads its data beside itself, so each case gets its own copy.
prepare() {
    rm -rf "$work/game" "$work/storage"
    mkdir -p "$work/game"
    cp -r "$data/." "$work/game/"
    # A link, not a copy: a sanitizer build's program is large.
    ln "$exe" "$work/game/program" 2>/dev/null || cp "$exe" "$work/game/program"
}

# truncate FILE BYTES: keeps the first BYTES bytes of a data file of the copy.
truncate_data() {
    head -c "$2" "$work/game/assets/data/$1" >"$work/cut"
    mv "$work/cut" "$work/game/assets/data/$1"
}

expect_error() { # name message
    local status=0
    WG_INPUT_SCRIPT="$src/tools/demo-ride.input" timeout 120 "$work/game/program" --headless --frames 665 \
        --storage "$work/storage" >"$work/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 255 ] || { echo "$1: exit status $status, not -1"; tail -n 5 "$work/out" "$work/err"; exit 1; }
    grep -q "Switching to scene 5" "$work/out" || { echo "$1: the ride never switched to scene 5"; tail -n 5 "$work/out"; exit 1; }
    grep -q -F "Error: $2" "$work/err" || { echo "$1: not the error wanted ($2)"; cat "$work/err"; exit 1; }
    if grep -q -F "Engine:0:" "$work/out"; then echo "$1: the error was traced and the run went on"; exit 1; fi
}

prepare
truncate_data scene-5.xml 300
expect_error "truncated scene description" "assets/data/scene-5.xml: malformed XML"

prepare
truncate_data scene-5.scn 10
expect_error "truncated tile layers" "assets/data/scene-5.scn: unexpected end of file"

echo "a scene's bad data at a switch: ok"
