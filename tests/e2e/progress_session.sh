#!/usr/bin/env bash
# A session on map0 keeps its progress across a restart: the player lands the
# gap off the box ahead of the start, completes a challenge in a timed run,
# pauses (which saves) and quits to the map select; the next start finds the
# high score, the landed gap with its task, the points and the target, and
# saves them back unchanged from play. The gap browser shows them after the quit.
#   tests/e2e/progress_session.sh build/WheelgustDEMO
# The route, straight ahead along the start row: pushes up to speed, an ollie
# off the box (take-off zone 10) over its far ramp into landing zone 11, a
# timed run started after the gap is judged, and an ollie off the deck edge
# five levels down at column 84, a drop. Runs take their challenges in the
# data's fixed order here, the first one made a drop, so the route does not
# depend on the random draw.
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
e2e_setup "$1"
here="$(dirname "$0")/progress"
records() { python3 "$here/records.py" "$work/storage/game.sol" score gap trickgap ptsgap gamepts target; }

data="$work/game/assets/data"
sed -i 's/order="28" value="0"/order="28" value="1"/' "$data/resources.xml"
sed -i '1s/^0/3/' "$data/text/gap.txt"
grep -q 'order="28" value="1"' "$data/resources.xml" || { echo "no fixed-challenge switch in the tuning list"; exit 1; }
[ "$(head -c 1 "$data/text/gap.txt")" = 3 ] || { echo "the fixed challenges do not start with a drop"; exit 1; }

K_SHIFT=16 K_P=80 K_Q=81
ride="$E2E_TO_PLAY$(e2e_press 430 $K_SPACE)"
for f in 450 470 490; do ride+="$(e2e_press $f $K_E)"; done
ride+="$(e2e_press 680 $K_SPACE 8)$(e2e_press 715 $K_SPACE 2)"   # ollie off the box, caught for the landing
for f in 800 820 840; do ride+="$(e2e_press $f $K_E)"; done
ride+="$(e2e_press 860 $K_SHIFT)"                                # the timed run
ride+="$(e2e_press 1100 $K_SPACE 8)$(e2e_press 1125 $K_SPACE 2)" # ollie off the deck: the drop
quit="$(e2e_press 1200 $K_P)$(e2e_press 1220 $K_DOWN)$(e2e_press 1240 $K_SPACE)"

# The heads-up display during the run, kept for a person to look at: the
# gap's icon and point, the challenge with its count and target, the timer.
if [ -n "${WG_E2E_KEEP:-}" ]; then
    e2e_run 900 "$ride" hud
    rm -rf "$work/storage"
fi

# After the quit, the gap browser on gap 6 (number 5): landed, its first
# task (a plain jump) done and the others open.
browse="$(e2e_press 1270 $K_Q)"
for f in 1280 1290 1300 1310 1320; do browse+="$(e2e_press $f $K_RIGHT)"; done
e2e_run 1340 "$ride$quit$browse" session
e2e_traced session "ProgressRecords.cpp:[0-9]+: Data saved!" "the pause saving the progress"
[ "$(grep -c "Switching to scene 5" "$work/session.out")" -eq 2 ] || { echo "the session did not quit to the map select"; exit 1; }
marks=$(python3 "$here/pixel.py" "$work/shots/session.png" 650 530 650 560 650 590 650 620 | tr '\n' ' ')
[ "$marks" = "99FF66 CCCCCC CCCCCC CCCCCC " ] || { echo "the gap browser shows the tasks as $marks"; exit 1; }
records >"$work/saved.txt" || exit 1
want=(score=1,0,0,0,0,0,0,0,0,0 "gap=0,0,0,0,0,2,0" "trickgap=aceg,aceg,aceg,aceg,aceg,bceg,aceg" ptsgap=1,0,0,0,0,0,0,0,0,0
      gamepts=1 target=2,0,0,0,0,0,0,0,0,0)
for w in "${want[@]}"; do
    grep -q "^$w" "$work/saved.txt" || { echo "the saved progress lacks $w:"; cut -c1-120 "$work/saved.txt"; exit 1; }
done

# A new start: to play through the map select, and pause, which saves what was loaded.
e2e_run 400 "$E2E_TO_PLAY$(e2e_press 385 $K_P)" again
e2e_traced again "ProgressRecords.cpp:[0-9]+: Data saved!" "the pause saving the progress"
records >"$work/again.txt" || exit 1
cmp -s "$work/saved.txt" "$work/again.txt" || { echo "the restart did not keep the progress:"; diff "$work/saved.txt" "$work/again.txt" | cut -c1-120; exit 1; }
echo "progress session: ok"
