#!/usr/bin/env bash
# Air tricks off the fun box's west ramp on map0, from the program's start:
# on the board, three pushes east, a full crouch on the way up the ramp, the
# trick key held at the take-off, the landing control in the fall. The ride
# probe shows the trick taken, the board's roll and spin frames, the catch
# and its sound on channel 5, the jump and landing sounds on channel 6, and a
# clean landing. One more run stops mid-flip for its screenshot.
# Usage: tricks_air.sh <program> <source-dir>
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
source "$(dirname "$0")/lib/ride.bash"
e2e_setup "$1"

ride="$E2E_TO_PLAY$(e2e_press 430 $K_SPACE)$(e2e_press 480 $K_E)$(e2e_press 540 $K_E)$(e2e_press 600 $K_E)"
# The crouch from frame 630, released on the ramp at 662; "Space" again in the fall.
trick() { # key
    printf '%s630 keyDown 32\\n659 keyDown %s\\n662 keyUp 32\\n665 keyUp %s\\n686 keyDown 32\\n700 keyUp 32\\n' \
        "$ride" "$1" "$1"
}
K_SHUV=49 K_FLIP=50 K_HEEL=51

e2e_run 670 "$(trick $K_FLIP)" flip_mid
e2e_in_order flip_mid "trick flip" "leaves the ground" "channel 6 plays 1(69|70|71)$" "board flip1[0-8] _dir0 _a[0-3]$"
e2e_not_shown flip_mid "trick caught|bail" "the flip ended before its screenshot"

for t in flip heel shuv; do
    key="K_${t^^}"
    e2e_run 710 "$(trick "${!key}")" "$t"
    e2e_not_shown "$t" "bail" "a bail"
done
# A flip rolls up from its first frames, a heelflip down from the last; a shove-it turns the board.
e2e_in_order flip "trick flip" "board flip[0-2] _dir0" "board flip1[5-8] _dir0" "trick caught" "channel 5 plays 16[678]$" \
    "lands land" "channel 3 loops 1(29|3[0-3])$" "channel 6 plays 16[345]$"
e2e_in_order heel "trick heel" "board flip1[7-9] _dir0" "board flip[1-4] _dir0" "trick caught" "channel 5 plays 16[678]$" \
    "lands land" "channel 6 plays 16[345]$"
e2e_in_order shuv "trick shuv" "board flip0 _dir0" "board flip0 _dir([4-9]|1[0-9])" "trick caught" \
    "channel 5 plays 16[678]$" "lands land" "channel 6 plays 16[345]$"
echo "flip, heelflip and shove-it off the fun box ramp: ok"
