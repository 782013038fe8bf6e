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
source "$2/tests/e2e/lib/ride.bash"
e2e_setup "$1"
K_A=65 K_K=75 K_S=83

# The way to play of E2E_TO_PLAY, with "K" in place of its first "Space".
ride="$(e2e_press 30 $K_K)$(e2e_press 240 $K_SPACE)$(e2e_press 330 $K_SPACE)$(ride_press 10 $K_SPACE)"
ride+="$(ride_press 60 $K_E)$(ride_press 120 $K_E)$(ride_press 180 $K_E)"
ride+="$(ride_press 320 $K_SPACE 45)$(ride_press 375 $K_A 60)$(ride_press 380 $K_SPACE)$(ride_press 460 $K_S)"
ride+="$(ride_press 520 $K_SPACE 45)$(ride_press 566 $K_RIGHT 19)$(ride_press 580 $K_SPACE)"
ride_run 660 "$ride" manual
ride_check manual <<'PY'
r.never("a bail", lambda s: s["bail"] or s["bailend"], 10)
up = r.first("the first jump", lambda s: s["grounded"] == 0, 280)
down = r.first("the landing into the manual", lambda s: s["grounded"] == 1, up["frame"])
check(down["manual"] == 1 and down["land"] == "none", "the landing started no manual: %s" % down)
check(all(s["manual"] == 1 and "_tailride" in s["key"] for s in r.span(down["frame"] + 1, 460)),
      "not ridden on two wheels until S")
done = r.first("the end of the manual", lambda s: s["manual"] == 0, 460)
check(done["frame"] <= 470 and "_ridenoriding" in r.at(done["frame"] + 5)["key"], "S did not end the manual")
check(r.at(510)["switch"] == 0, "the manual changed the stance")
up = r.first("the second jump", lambda s: s["grounded"] == 0, 520)
down = r.first("the second landing", lambda s: s["grounded"] == 1, up["frame"])
turned = max(s["facing"] for s in r.span(up["frame"], down["frame"] - 1))
check(turned >= 14, "the board turned only to facing %d in the air" % turned)
check(down["land"] == "land" and down["switch"] == 1, "not landed backwards in the other stance: %s" % down)
check(abs((down["dir"] + 180) % 360 - 180) < 30, "the landing changed the way he travels: %s" % down["dir"])
after = r.span(down["frame"] + 30, 660)
check(all(s["switch"] == 1 and s["speed"] > 15 for s in after), "he does not ride on in the other stance")
r.skater_on_screen()
PY
echo "a manual ended with S and a half turn landed backwards: ok"
