#!/usr/bin/env bash
# Starts the program headless on the game's own sample data (the build writes
# it beside the program): it must run to its end on the loading scene and
# trace no file the data lacks. Then the intro's inputs: the keyboard's Space,
# a gamepad's button 0, and a storage folder that cannot be written.
# Usage: game_start.sh <program> <source-dir>
set -euo pipefail
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$(dirname "$exe")/sample"
[ -f "$data/manifest" ] || { echo "no generated sample data in $data"; exit 1; }

mkdir -p "$work/game"
cp -r "$data/." "$work/game/"
# A link, not a copy: a sanitizer build's program is large.
ln "$exe" "$work/game/program" 2>/dev/null || cp "$exe" "$work/game/program"
if ! timeout 120 "$work/game/program" --headless --frames 60 --screenshot "$work/shot.png" --storage "$work/storage" \
    >"$work/out" 2>"$work/err" </dev/null; then
    echo "the game did not run on its data:"; cat "$work/out" "$work/err"; exit 1
fi
[ -s "$work/shot.png" ] || { echo "no screenshot written"; exit 1; }
if grep -E -i "does not exist|could not load|not found|missing|malformed" "$work/out" "$work/err"; then
    echo "the start traced data the set does not have"; exit 1
fi

# Key code: Space 32. A run keeps its traces in NAME.out and its last frame in NAME.png.
run() { # frames, input lines, name, storage folder
    printf '%b' "$2" >"$work/input"
    WG_INPUT_SCRIPT="$work/input" timeout 120 "$work/game/program" --headless --frames "$1" \
        --screenshot "$work/$3.png" --storage "$4" >"$work/$3.out" 2>"$work/$3.err" </dev/null ||
        { echo "the run '$3' failed:"; tail -20 "$work/$3.out" "$work/$3.err"; exit 1; }
}
run 70 "30 keyDown 32\n33 keyUp 32\n" loading "$work/storage"

# A gamepad player: one press of button 0 of pad 0 starts, as Space does.
run 70 "30 buttonDown 0 0\n33 buttonUp 0 0\n" pad "$work/storage"
cmp -s "$work/pad.png" "$work/loading.png" || { echo "button 0 of the gamepad did not start the loading"; exit 1; }

# Stores that cannot be written (their folder lies under a plain file): the
# notice shows and nothing claims to be saved; Space plays on, the notice
# goes and the loading starts as usual.
: >"$work/blocked"
run 70 "30 keyDown 32\n33 keyUp 32\n" notice "$work/blocked/storage"
run 70 "20 keyDown 32\n23 keyUp 32\n30 keyDown 32\n33 keyUp 32\n" nosave "$work/blocked/storage"
! grep -q "Data saved!" "$work/notice.out" "$work/nosave.out" || { echo "a run without stores claims to have saved"; exit 1; }
cmp -s "$work/notice.png" "$work/loading.png" && { echo "no notice after a failed save test"; exit 1; }
cmp -s "$work/nosave.png" "$work/loading.png" || { echo "playing on without saving did not start the loading as usual"; exit 1; }

echo "game start on the sample data, with the keyboard, a gamepad and no saving: ok"
