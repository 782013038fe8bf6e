#!/usr/bin/env bash
# The real program, headless, from its start through the intro and the
# loading to the main menu, into the skater creator, a recolouring confirmed
# and rebuilt, and back to the menu; then a second start reads the stores and
# the recoloured pictures back. Checks traces, stores and that each
# screenshot shows a picture (a black or empty screen compresses to a few KB).
# Usage: front_end.sh <program> <source-dir>
set -euo pipefail
exe="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$(dirname "$exe")/sample"
[ -f "$data/manifest" ] || { echo "no generated sample data in $data"; exit 1; }
mkdir -p "$work/game" "$work/shots"
cp -r "$data/." "$work/game/"
# A link, not a copy: a sanitizer build's program is large.
ln "$exe" "$work/game/program" 2>/dev/null || cp "$exe" "$work/game/program"

# Key codes: Space 32, Right 39, P 80.
run() { # frames, input lines, screenshot name
    printf '%b' "$2" >"$work/input"
    if ! WG_INPUT_SCRIPT="$work/input" timeout 300 "$work/game/program" --headless --frames "$1" \
        --screenshot "$work/shots/$3.png" --storage "$work/storage" >"$work/$3.out" 2>"$work/$3.err" </dev/null; then
        echo "the run to the $3 failed:"; tail -20 "$work/$3.out" "$work/$3.err"; exit 1
    fi
    if grep -E -i "error|warning|could not|does not exist" "$work/$3.out" "$work/$3.err"; then
        echo "the run to the $3 traced a problem"; exit 1
    fi
    local size
    size=$(stat -c %s "$work/shots/$3.png")
    [ "$size" -gt 30000 ] || { echo "the $3 screenshot looks blank ($size bytes)"; exit 1; }
}
store_has() { grep -q "$2" "$work/storage/$1.sol" || { echo "store $1 lacks $2:"; cat "$work/storage/$1.sol"; exit 1; }; }

run 25 "" intro
run 70 "30 keyDown 32\n33 keyUp 32\n" loading
# Into the creator, the skin one step on, confirmed; the rebuild ends in the menu again.
open="30 keyDown 32\n33 keyUp 32\n230 keyDown 39\n232 keyUp 39\n240 keyDown 32\n242 keyUp 32\n"
creator="${open}255 keyDown 39\n257 keyUp 39\n"
run 270 "$creator" creator
grep -q "Switching to scene 14" "$work/creator.out" || { echo "the loading did not reach the menu"; exit 1; }
store_has color ver
store_has save test
rm -rf "$work/storage"
run 700 "${creator}280 keyDown 80\n283 keyUp 80\n" rebuilt
[ "$(grep -c "Switching to scene 14" "$work/rebuilt.out")" -ge 2 ] || { echo "the menu was not reloaded"; exit 1; }
store_has color "skin"
grep -q "9923142" "$work/storage/color.sol" || { echo "the chosen skin colour was not saved"; cat "$work/storage/color.sol"; exit 1; }
store_has settings goofy
[ -f "$work/storage/looks/menu/sk8er.png" ] && [ -f "$work/storage/looks/anim/reg_flat_1.png" ] ||
    { echo "the recoloured pictures were not kept"; ls -R "$work/storage"; exit 1; }
cmp -s "$work/game/assets/data/anim/reg_flat_1.png" "$data/assets/data/anim/reg_flat_1.png" ||
    { echo "the game's own sheet was rewritten"; exit 1; }

# A second start keeps the colours: the creator opens on the skater as chosen.
run 270 "$open" second
grep -q "9923142" "$work/storage/color.sol" || { echo "the second start lost the colours"; exit 1; }
cmp -s "$work/shots/creator.png" "$work/shots/second.png" || { echo "the second start shows another skater"; exit 1; }
echo "front end: intro, loading, menu, creator, rebuild and second start ok"
