#!/usr/bin/env bash
# Scripted bails on map0, through the real program from its start: riding
# into the kerb south of the start, into the high block from behind, and off
# the map's north edge. The ride probe traces the skater's states every frame;
# each run's last frame must show him lying where he fell. A wall sends him
# back to the cell he came from, where he falls from his own height, not from
# the top of the wall.
# Usage: ride_bails.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
source "$2/tests/e2e/lib/ride.bash"
e2e_setup "$1"

# South-east into the kerb (row 25, one level up): a wall bail.
ride_run 232 "$(ride_on_board)$(ride_press 50 $K_RIGHT 10)$(ride_press 80 $K_E)" wall
ride_check wall <<'PY'
hit = r.first("the bail", lambda s: s["bail"] == 1 or s["bailend"] == 1, 40)
check(hit["cause"] == "wall" and 740 < hit["y"] < 800, "not a bail against the kerb: %s" % hit)
check(r.at(hit["frame"] - 1)["speed"] > 15 and hit["speed"] == 0, "he did not hit it riding")
r.never("lifted onto the kerb", lambda s: s["height"] > 1, hit["frame"], 232)
lying = r.first("the end of the bail", lambda s: s["bailend"] == 1, hit["frame"])
check(all("_bail" in k for k in r.keys(hit["frame"] + 2, 232)), "not drawn falling and lying")
check(r.last()["bailend"] == 1 and r.last()["key"].startswith("stop_"), "not lying at the end: %s" % r.last())
r.skater_on_screen(60)
PY

# East-south-east into the high block's north side (cells 40-45, rows 24-26,
# 32 pixels high): he lies behind it, where it hides most of him.
ride_run 372 "$(ride_on_board)$(ride_press 80 $K_E)$(ride_press 110 $K_RIGHT 4)$(ride_press 140 $K_E)$(ride_press 200 $K_E)" block
ride_check block <<'PY'
hit = r.first("the bail", lambda s: s["bail"] == 1 or s["bailend"] == 1, 40)
check(hit["cause"] == "wall" and 1280 <= hit["x"] < 1472 and 736 <= hit["y"] < 768,
      "not a bail against the block's north side: %s" % hit)
r.never("lifted onto the block", lambda s: s["height"] > 1, hit["frame"], 372)
check(r.last()["bailend"] == 1 and r.last()["key"].startswith("stop_"), "not lying at the end: %s" % r.last())
r.skater_on_screen(20)
PY

# North-west, pushing, over the map's north edge: a bail at the edge.
ride_run 292 "$(ride_on_board)$(ride_press 50 $K_LEFT 10)$(ride_press 80 $K_E)$(ride_press 140 $K_E)" edge
ride_check edge <<'PY'
hit = r.first("the bail", lambda s: s["bail"] == 1 or s["bailend"] == 1, 40)
before = r.at(hit["frame"] - 1)
check(hit["cause"] == "map_edge" and before["y"] < 32, "not a bail at the north edge: %s" % hit)
check(0 <= hit["y"] < 60 * 32 and 0 <= hit["x"] < 100 * 32, "he was left off the map: %s" % hit)
r.never("a bail before the edge", lambda s: s["bail"] or s["bailend"], 40, hit["frame"] - 1)
check(all("_bail" in k for k in r.keys(hit["frame"] + 2, 292)), "not drawn falling and lying")
r.skater_on_screen(60)
PY
echo "bails: into the kerb and at the map edge ok"
