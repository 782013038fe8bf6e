#!/usr/bin/env bash
# A heelflip and a shove-it off the fun box's west ramp on map0, from the
# program's start, ridden as the flip of tricks_air.sh. The ride probe shows
# the heelflip's roll going down from its last frame and the shove-it turning
# the board, each caught with its sound on channel 5 and landed cleanly.
# Usage: tricks_heel_shuv.sh <program> <source-dir>
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
source "$(dirname "$0")/lib/ride.bash"
e2e_setup "$1"

for t in heel shuv; do
    key="K_${t^^}"
    ride_run 290 "$(ride_ramp_trick "${!key}")" "$t"
    ride_not_shown "$t" "bail" "a bail"
done
ride_in_order heel "trick heel" "board flip1[7-9] _dir0" "board flip[1-4] _dir0" "trick caught" "channel 5 plays 16[678]$" \
    "lands land" "channel 6 plays 16[345]$"
ride_in_order shuv "trick shuv" "board flip0 _dir0" "board flip0 _dir([4-9]|1[0-9])" "trick caught" \
    "channel 5 plays 16[678]$" "lands land" "channel 6 plays 16[345]$"
echo "a heelflip and a shove-it off the fun box ramp: ok"
