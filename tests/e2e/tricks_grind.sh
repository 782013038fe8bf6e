#!/usr/bin/env bash
# Grinds on map0, from the program's start. Along the curb's north edge: on
# the board, steered south-east, two pushes, an ollie with the grind key held
# over the edge; a fifty to the curb's end, dropped off, landed, then steered
# along behind the box, whose mask is laid over the skater (the screenshot).
# Across the rail of row 40: steered south past the grass, then south-east, an
# ollie with the grind key onto the rail (the screenshot, mid-grind). The ride
# probe shows the grind's name and frame key, its entry sound on channel 6 and
# its loop on channel 7, the drop, the exit sound, the landing and the mask.
# Usage: tricks_grind.sh <program> <source-dir>
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
source "$(dirname "$0")/lib/ride.bash"
e2e_setup "$1"

curb="$(ride_on_board 10)$(ride_press 25 $K_RIGHT 10)$(ride_press 40 $K_E)$(ride_press 80 $K_E)"
curb="$curb$(ride_press 120 $K_SPACE 30)$(ride_press 158 $K_E 12)$(ride_press 280 $K_LEFT 2)"
ride_run 415 "$curb" curb
ride_not_shown curb "bail" "a bail"
ride_in_order curb "leaves the ground" "grind fifty reg_fldown_fs_fifty$" "channel 6 plays 15[123]$" \
    "channel 7 loops 15[789]$" "cell 25 25" "grind ends: dropped off" "channel 6 plays 15[456]$" "channel 7 stops" \
    "lands land" "mask 2 over the skater" "cell 40 23"
ride_not_shown curb "mask released" "the mask released behind the box"

rail="$(ride_on_board 10)$(ride_press 25 $K_RIGHT 20)$(ride_press 60 $K_E)$(ride_press 120 $K_E)$(ride_press 220 $K_LEFT 8)"
rail="$rail$(ride_press 250 $K_SPACE 30)$(ride_press 288 $K_E 12)"
ride_run 325 "$rail" rail
ride_not_shown rail "bail" "a bail"
ride_in_order rail "leaves the ground" "cell 14 40" "grind fifty reg_fldown_fs_fifty$" "channel 6 plays 19[245]$" \
    "channel 7 loops 19[01]$" "cell 17 40"
ride_not_shown rail "grind ends" "the rail grind ended before its screenshot"
echo "grinds along the curb and the rail, the box's mask: ok"
