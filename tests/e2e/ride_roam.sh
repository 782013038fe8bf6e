#!/usr/bin/env bash
# Free roam on map0, through the real program from its start: on the board,
# "G" lets the skater roam as a ghost, "E" drives and the arrows turn him,
# "F" keeps a spawn point, more roaming, and "R" puts him back there, where
# he rides again. The ride probe traces the skater's states every frame;
# the last frame must show him at the spawn point.
# Usage: ride_roam.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
e2e_setup "$1"
source "$2/tests/e2e/ride/ride.bash"
K_F=70 K_G=71 K_R=82
roam="$E2E_TO_PLAY$(e2e_press 450 $K_SPACE)$(e2e_press 480 $K_G)$(e2e_press 490 $K_E 60)$(e2e_press 500 $K_RIGHT 12)"
roam="$roam$(e2e_press 560 $K_F)$(e2e_press 575 $K_E 50)$(e2e_press 580 $K_LEFT 30)$(e2e_press 640 $K_R)"
e2e_run 690 "$roam" roam
ride_check roam <<'PY'
ghost = r.first("free roam", lambda s: s["ghost"] == 1, 470)
check(480 <= ghost["frame"] <= 485 and ghost["key"].startswith("flat_none_ghost"), "free roam did not start on G")
roaming = r.span(ghost["frame"], 640)
check(all(s["ghost"] == 1 and s["key"].startswith("flat_none_ghost") for s in roaming), "he left free roam early")
kept = r.at(563)
far = r.at(640)
check(((far["x"] - kept["x"]) ** 2 + (far["y"] - kept["y"]) ** 2) ** 0.5 > 150, "he did not roam away from the spawn point")
check(max(s["y"] for s in roaming) > 560, "the arrows did not turn him")
back = r.first("the respawn", lambda s: s["frame"] > 640 and abs(s["x"] - kept["x"]) < 8 and abs(s["y"] - kept["y"]) < 8)
check(back["frame"] <= 646, "the respawn came late")
riding = r.first("the end of free roam", lambda s: s["ghost"] == 0, back["frame"])
check(riding["frame"] - back["frame"] <= 10, "free roam did not end 100 ms after the respawn")
check(r.last()["x"] == back["x"] and r.last()["y"] == back["y"] and not r.last()["key"].startswith("flat_none_ghost"),
      "not standing at the spawn point at the end: %s" % r.last())
r.never("a bail", lambda s: s["bail"] or s["bailend"], 460)
r.skater_on_screen()
PY
echo "free roam: drive, keep a spawn point, respawn there ok"
