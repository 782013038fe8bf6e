#!/usr/bin/env bash
# A manual and a half turn in the air on the flat ground of map0, from the
# program's start in keyboard mode ("K" on the intro): on the board, three
# pushes east, an ollie with "A" held and "Space" pressed in the air, landed on
# two wheels and ridden so until "S" ends it; then an ollie turned half round
# with the right arrow, landed backwards and ridden on in the other stance.
# The ride probe traces the skater's states every frame.
# Usage: tricks_manual.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
e2e_setup "$1"
source "$2/tests/e2e/ride/ride.bash"
K_A=65 K_K=75 K_S=83

ride="$(e2e_press 30 $K_K)$(e2e_press 240 $K_SPACE)$(e2e_press 330 $K_SPACE)$(e2e_press 430 $K_SPACE)"
ride+="$(e2e_press 480 $K_E)$(e2e_press 540 $K_E)$(e2e_press 600 $K_E)"
ride+="$(e2e_press 740 $K_SPACE 45)$(e2e_press 795 $K_A 60)$(e2e_press 800 $K_SPACE)$(e2e_press 880 $K_S)"
ride+="$(e2e_press 940 $K_SPACE 45)$(e2e_press 986 $K_RIGHT 19)$(e2e_press 1000 $K_SPACE)"
e2e_run 1080 "$ride" manual
ride_check manual <<'PY'
r.never("a bail", lambda s: s["bail"] or s["bailend"], 430)
up = r.first("the first jump", lambda s: s["grounded"] == 0, 700)
down = r.first("the landing into the manual", lambda s: s["grounded"] == 1, up["frame"])
check(down["manual"] == 1 and down["land"] == "none", "the landing started no manual: %s" % down)
check(all(s["manual"] == 1 and "_tailride" in s["key"] for s in r.span(down["frame"] + 1, 880)),
      "not ridden on two wheels until S")
done = r.first("the end of the manual", lambda s: s["manual"] == 0, 880)
check(done["frame"] <= 890 and "_ridenoriding" in r.at(done["frame"] + 5)["key"], "S did not end the manual")
check(r.at(930)["switch"] == 0, "the manual changed the stance")
up = r.first("the second jump", lambda s: s["grounded"] == 0, 940)
down = r.first("the second landing", lambda s: s["grounded"] == 1, up["frame"])
turned = max(s["facing"] for s in r.span(up["frame"], down["frame"] - 1))
check(turned >= 14, "the board turned only to facing %d in the air" % turned)
check(down["land"] == "land" and down["switch"] == 1, "not landed backwards in the other stance: %s" % down)
check(abs((down["dir"] + 180) % 360 - 180) < 30, "the landing changed the way he travels: %s" % down["dir"])
after = r.span(down["frame"] + 30, 1080)
check(all(s["switch"] == 1 and s["speed"] > 15 for s in after), "he does not ride on in the other stance")
r.skater_on_screen()
PY
echo "a manual ended with S and a half turn landed backwards: ok"
