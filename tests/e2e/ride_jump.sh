#!/usr/bin/env bash
# A scripted jump on the flat ground of map0, through the real program from
# its start: a push, a crouch, the jump caught in the air and the landing.
# The ride probe traces the skater's states every frame; each run's last
# frame must show him on his board at the place the probe gives.
# Usage: ride_jump.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
source "$2/tests/e2e/lib/ride.bash"
e2e_setup "$1"
# Crouch for half a second, let go, press again in the air: a clean landing.
jump="$(ride_on_board)$(ride_press 80 $K_E)$(ride_press 140 $K_SPACE 30)$(ride_press 185 $K_SPACE 35)"
ride_run 183 "$jump" jump_air
ride_check jump_air <<'PY'
check(all(k.startswith("flat_none_duck") for k in r.keys(142, 169)), "no crouch while Space is held")
off = r.first("a take-off", lambda s: s["grounded"] == 0, 140)
air = r.first("the jump frames", lambda s: s["key"].startswith("air_none_jump"), 140)
check(off["frame"] >= 170 and air["frame"] <= off["frame"] + 2, "the take-off is not the jump: %s" % off)
top = r.last()
check(top["height"] > 40 and top["key"].startswith("air_none_"), "not high in the air at the end: %s" % top)
check(top["shadow"] == 1 and r.at(169)["shadow"] == 0, "the shadow does not show in the air only")
r.skater_on_screen()
PY
ride_run 208 "$jump" jump_land
ride_check jump_land <<'PY'
down = r.first("a landing", lambda s: s["grounded"] == 1, 172)
pose = r.first("the landing frames", lambda s: s["key"].startswith("flat_none_land"), 172)
check(down["land"] == "land" and pose["frame"] <= down["frame"] + 2, "not a landing: %s" % down)
check(down["height"] == 0 and down["shadow"] == 0, "not on the ground after the landing")
r.never("a bail", lambda s: s["bail"] or s["bailend"], 40)
check(r.last()["speed"] > 10, "he lost his speed")
r.skater_on_screen()
PY
echo "jump on flat ground: crouch, take-off, air and landing ok"
