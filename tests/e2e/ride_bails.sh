#!/usr/bin/env bash
# Scripted bails on map0, through the real program from its start: riding
# into the kerb south of the start, and off the map's north edge. The ride
# probe traces the skater's states every frame; each run's last frame must
# show him lying where he fell.
# Usage: ride_bails.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
e2e_setup "$1"
source "$2/tests/e2e/ride/ride.bash"
on_board="$E2E_TO_PLAY$(e2e_press 450 $K_SPACE)"

# South-east into the kerb (row 25, one level up): a wall bail.
e2e_run 652 "$on_board$(e2e_press 470 $K_RIGHT 10)$(e2e_press 500 $K_E)" wall
ride_check wall <<'PY'
hit = r.first("the bail", lambda s: s["bail"] == 1, 460)
check(hit["cause"] == "wall" and 740 < hit["y"] < 800, "not a bail against the kerb: %s" % hit)
check(r.at(hit["frame"] - 1)["speed"] > 15 and hit["speed"] == 0, "he did not hit it riding")
lying = r.first("the end of the bail", lambda s: s["bailend"] == 1, hit["frame"])
check(all("_bail" in k for k in r.keys(hit["frame"] + 2, 652)), "not drawn falling and lying")
check(r.last()["bailend"] == 1 and r.last()["key"].startswith("stop_"), "not lying at the end: %s" % r.last())
r.skater_on_screen(60)
PY

# North-west, pushing, over the map's north edge: a bail at the edge.
e2e_run 712 "$on_board$(e2e_press 470 $K_LEFT 10)$(e2e_press 500 $K_E)$(e2e_press 560 $K_E)" edge
ride_check edge <<'PY'
hit = r.first("the bail", lambda s: s["bail"] == 1 or s["bailend"] == 1, 460)
before = r.at(hit["frame"] - 1)
check(hit["cause"] == "map_edge" and before["y"] < 32, "not a bail at the north edge: %s" % hit)
check(0 <= hit["y"] < 60 * 32 and 0 <= hit["x"] < 100 * 32, "he was left off the map: %s" % hit)
r.never("a bail before the edge", lambda s: s["bail"] or s["bailend"], 460, hit["frame"] - 1)
check(all("_bail" in k for k in r.keys(hit["frame"] + 2, 712)), "not drawn falling and lying")
r.skater_on_screen(60)
PY
echo "bails: into the kerb and at the map edge ok"
