#!/usr/bin/env bash
# Scripted rides on the flat ground of map0, through the real program from its
# start: push and roll, steer a full circle. The ride
# probe traces the skater's states every frame; each run's last frame must
# show him on his board at the place the probe gives.
# Usage: ride_flat.sh <program> <source-dir>
set -euo pipefail
source "$2/tests/e2e/lib/game.bash"
source "$2/tests/e2e/lib/ride.bash"
e2e_setup "$1"
pushes="$(ride_on_board)$(ride_press 80 $K_E)$(ride_press 140 $K_E)"

# Push twice and roll east along the start row.
ride_run 220 "$pushes" push
ride_check push <<'PY'
check(r.at(29)["key"].startswith("flat_none_onspot") and r.at(29)["speed"] == 0, "not standing by his board at first")
rolling = r.span(40, 220)
r.never("off the ground or bailing", lambda s: s["grounded"] != 1 or s["bail"] or s["bailend"], 40)
check(all(b["x"] > a["x"] for a, b in zip(rolling, rolling[1:])), "he does not roll forward all the time")
check(all(s["y"] == 500 and s["facing"] == 0 for s in rolling), "he leaves the start row or turns")
before = r.at(79)["speed"]
first = max(s["speed"] for s in r.span(80, 135))
second = max(s["speed"] for s in r.span(140, 220))
check(first > before + 4 and second > first + 3, "the pushes do not speed him up: %.1f, %.1f, %.1f" % (before, first, second))
check(any(k.startswith("flat_none_push") for k in r.keys(80, 120)), "no push frames")
check(r.last()["key"].startswith("flat_none_ride") and r.last()["shadow"] == 0, "not rolling on the board at the end")
r.skater_on_screen()
PY

# Hold right: a full circle, every facing shown, leaning into the turn.
ride_run 300 "$pushes$(ride_press 180 $K_RIGHT 110)" circle
ride_check circle <<'PY'
turn = r.span(180, 300)
check({int(s["facing"]) for s in turn} == set(range(32)), "not every facing was shown")
turned = sum((b["dir"] - a["dir"]) % 360 for a, b in zip(turn, turn[1:]))
check(turned >= 360, "he turned only %.0f degrees" % turned)
check(max(s["y"] for s in turn) > 560 and min(s["y"] for s in turn[30:]) < 540, "the path is no loop")
check(all("right" in k for k in r.keys(190, 290) if k.startswith("flat_none_ride")), "he does not lean into the turn")
r.never("a bail", lambda s: s["bail"] or s["bailend"], 40)
r.skater_on_screen()
PY

echo "rides on flat ground: push and a full circle ok"
