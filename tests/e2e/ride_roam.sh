#!/usr/bin/env bash
# Free roam on map0, through the real program from its start: on the board,
# "G" lets the skater roam as a ghost, "E" drives and the arrows turn him,
# "F" keeps a spawn point, more roaming, and "R" puts him back there, where
# he rides again. The ride probe traces the skater's states every frame;
# the last frame must show him at the spawn point.
# Usage: ride_roam.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
source "$2/tests/e2e/lib/ride.bash"
e2e_setup "$1"
K_F=70 K_G=71 K_R=82
roam="$(ride_on_board)$(ride_press 60 $K_G)$(ride_press 70 $K_E 60)$(ride_press 80 $K_RIGHT 12)"
roam="$roam$(ride_press 140 $K_F)$(ride_press 155 $K_E 50)$(ride_press 160 $K_LEFT 30)$(ride_press 220 $K_R)"
ride_run 270 "$roam" roam
ride_check roam <<'PY'
ghost = r.first("free roam", lambda s: s["ghost"] == 1, 50)
check(60 <= ghost["frame"] <= 65 and ghost["key"].startswith("flat_none_ghost"), "free roam did not start on G")
roaming = r.span(ghost["frame"], 220)
check(all(s["ghost"] == 1 and s["key"].startswith("flat_none_ghost") for s in roaming), "he left free roam early")
kept = r.at(143)
far = r.at(220)
check(((far["x"] - kept["x"]) ** 2 + (far["y"] - kept["y"]) ** 2) ** 0.5 > 150, "he did not roam away from the spawn point")
check(max(s["y"] for s in roaming) > 560, "the arrows did not turn him")
back = r.first("the respawn", lambda s: s["frame"] > 220 and abs(s["x"] - kept["x"]) < 8 and abs(s["y"] - kept["y"]) < 8)
check(back["frame"] <= 226, "the respawn came late")
riding = r.first("the end of free roam", lambda s: s["ghost"] == 0, back["frame"])
check(riding["frame"] - back["frame"] <= 10, "free roam did not end 100 ms after the respawn")
check(r.last()["x"] == back["x"] and r.last()["y"] == back["y"] and not r.last()["key"].startswith("flat_none_ghost"),
      "not standing at the spawn point at the end: %s" % r.last())
r.never("a bail", lambda s: s["bail"] or s["bailend"], 40)
r.skater_on_screen()
PY
echo "free roam: drive, keep a spawn point, respawn there ok"
