#!/usr/bin/env bash
# Scripted rides over map0's ramps and ledges, through the real program from
# its start: up the quarter ramp east of the start, braking, and back down
# fakie; then up it with speed, across its deck and off the ledge at its far
# end, landing on the ground below. The ride probe traces the skater's
# states every frame; each run's last frame must show him at his place.
# Usage: ride_terrain.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
source "$2/tests/e2e/lib/ride.bash"
e2e_setup "$1"
# On the board, a touch to the left (a little north of east) and two pushes:
# past the fun box to the quarter ramp (cells 55-57, rows 10-14, 48 pixels high).
K_W=87
approach="$(ride_on_board)$(ride_press 50 $K_LEFT 1)$(ride_press 80 $K_E)$(ride_press 140 $K_E)"

# Braking on the ramp: he stops short of the top and rolls back down fakie.
ride_run 568 "$approach$(ride_press 520 $K_W 18)" ramp
ride_check ramp <<'PY'
up = r.first("the quarter ramp", lambda s: s["ramp"] == "left" and s["x"] > 1700, 380)
turn = r.first("the turnaround", lambda s: s["fakie"] == 1, up["frame"])
before = r.at(turn["frame"] - 1)
check(turn["height"] > 30 and turn["ramp"] == "left", "he turned round low or off the ramp: %s" % turn)
check(abs((turn["dir"] - before["dir"]) % 360 - 180) < 1, "the turnaround does not reverse his heading")
check(all(k.startswith("trans_left_") for k in r.keys(up["frame"] + 2, 568)), "not drawn on the ramp")
back = r.span(turn["frame"] + 3, 568)
check(all(b["x"] < a["x"] and b["height"] <= a["height"] for a, b in zip(back, back[1:])), "he does not roll back down")
check(all(s["fakie"] == 1 and s["facing"] == turn["facing"] == 0 for s in back), "not rolling backwards facing up the ramp")
r.never("a bail", lambda s: s["bail"] or s["bailend"], 40)
r.skater_on_screen()
PY

# With speed: up onto the deck, a push, and off its east ledge (48 pixels).
ride_run 650 "$approach$(ride_press 555 $K_E)" drop
ride_check drop <<'PY'
deck = r.first("the deck", lambda s: s["height"] == 48 and s["ramp"] == "none", 480)
off = r.first("the drop-off", lambda s: s["grounded"] == 0, deck["frame"])
check(off["x"] > 2016 and off["ground"] == 0 and off["fall"] == 1, "not a fall off the ledge: %s" % off)
check(r.at(off["frame"] + 2)["shadow"] == 1, "no shadow under him in the fall")
down = r.first("the landing", lambda s: s["grounded"] == 1, off["frame"])
check(down["land"] == "land" and down["height"] == 0, "not a landing on the ground below: %s" % down)
r.never("a bail", lambda s: s["bail"] or s["bailend"], 40)
check(r.last()["key"].startswith("flat_none_land") and r.last()["speed"] > 10, "not landed and rolling: %s" % r.last())
r.skater_on_screen()
PY
echo "rides over ramps and ledges: fakie back down the quarter, off the deck's ledge ok"
