#!/usr/bin/env bash
# A flip off the fun box's west ramp on map0, from the program's start: on the
# board, three pushes east, a full crouch on the way up the ramp, the flip key
# held at the take-off, the landing control in the fall. The ride probe shows
# the trick taken, the board's roll frames, the catch and its sound on channel
# 5, the jump and landing sounds on channel 6 and a clean landing. A first run
# stops mid-flip for its screenshot.
# Usage: tricks_air.sh <program> <source-dir>
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
source "$(dirname "$0")/lib/ride.bash"
e2e_setup "$1"

ride_run 250 "$(ride_ramp_trick $K_FLIP)" flip_mid
ride_in_order flip_mid "trick flip" "leaves the ground" "channel 6 plays 1(69|70|71)$" "board flip1[0-8] _dir0 _a[0-3]$"
ride_not_shown flip_mid "trick caught|bail" "the flip ended before its screenshot"

ride_run 290 "$(ride_ramp_trick $K_FLIP)" flip
ride_not_shown flip "bail" "a bail"
# The roll goes up from its first frames.
ride_in_order flip "trick flip" "board flip[0-2] _dir0" "board flip1[5-8] _dir0" "trick caught" "channel 5 plays 16[678]$" \
    "lands land" "channel 3 loops 1(29|3[0-3])$" "channel 6 plays 16[345]$"
echo "a flip off the fun box ramp: ok"
