#!/usr/bin/env bash
# Rails met on the ground without grinding, on map0, through the real program
# from its start: south-east across the low rail of row 40, reaching it from
# one of its own cells. The skater bails, lies by the rail and gets up by his
# board; "Space" puts him back on it and he pushes away, never in free roam.
# Usage: ride_rails.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
source "$2/tests/e2e/lib/ride.bash"
e2e_setup "$1"

# South, then turned shallow onto the rail: it is reached inside row 40.
low="$(ride_on_board 10)$(ride_press 25 $K_RIGHT 20)$(ride_press 60 $K_E)$(ride_press 120 $K_E)$(ride_press 240 $K_LEFT 14)"

# Stopped while he lies: he is seen lying by the rail.
ride_run 330 "$low" rail_lying
ride_check rail_lying <<'PY'
hit = r.first("the bail", lambda s: s["bail"] == 1 or s["bailend"] == 1, 240)
check(hit["cause"] == "height_rail" and 1248 <= hit["y"] < 1312, "not a bail at the rail of row 40: %s" % hit)
check(all(s["bailend"] == 1 and "_bail" in s["key"] for s in r.span(hit["frame"] + 2, 330)), "not lying after the fall")
r.never("free roam", lambda s: s["ghost"], 240)
r.skater_on_screen(60)
PY

# On to his getting up, back on the board with "Space" and away with two pushes.
ride_run 470 "$low$(ride_press 380 $K_SPACE)$(ride_press 420 $K_E)$(ride_press 445 $K_E)" rail
ride_check rail <<'PY'
hit = r.first("the bail", lambda s: s["bail"] == 1 or s["bailend"] == 1, 240)
up = r.first("the end of the lying", lambda s: s["bailend"] == 0, hit["frame"] + 1)
check(up["frame"] - hit["frame"] >= 20, "he lay only %d frames" % (up["frame"] - hit["frame"]))
stand = r.at(up["frame"] + 2)
check(stand["key"].startswith("flat_none_onspot"), "not standing by his board after the bail: %s" % stand["key"])
r.never("free roam", lambda s: s["ghost"], 240)
r.never("a second bail", lambda s: s["bail"] or s["bailend"], up["frame"])
away = r.last()
check(away["speed"] > 5 and away["key"].startswith("flat_none_"), "he does not ride away: %s" % away)
check(abs(away["x"] - up["x"]) + abs(away["y"] - up["y"]) > 20, "he did not leave the place he fell")
r.skater_on_screen()
PY
echo "rails met on the ground: a bail, lying, up and away ok"
