# Shared by the scripted rides on map0 (tests/e2e/ride_*.sh and tricks_*.sh).
# Source it after lib/game.bash. Every run has the ride probe on: its lines
# ("frame N: what" on a change, and a "Ride state" line every frame) are what
# the checks read. Frames here are counted from the start of play, frame
# E2E_PLAY_FRAME of the run, so a longer way to the play scene changes one
# number only.

E2E_ARGS="-rideprobe"
ride_lib="$(dirname "${BASH_SOURCE[0]}")"

# The trick controls.
K_SHUV=49 K_FLIP=50 K_HEEL=51

# ride_press N KEY [HOLD]: the input lines of one key press at play frame N, held HOLD frames (default 3).
ride_press() { e2e_press "$((E2E_PLAY_FRAME + $1))" "$2" "${3:-3}"; }

# ride_run N INPUT NAME: e2e_run until play frame N with the input lines INPUT
# (the way to the play scene included: E2E_TO_PLAY or one of its own).
ride_run() { e2e_run "$((E2E_PLAY_FRAME + $1))" "$2" "$3"; }

# On the board: the way to the play scene and "Space" at play frame N (default 30).
ride_on_board() { printf '%s' "$E2E_TO_PLAY$(ride_press "${1:-30}" $K_SPACE)"; }

# ride_ramp_trick KEY: the input lines of a trick off the fun box's west ramp:
# on the board, three pushes east, a crouch from play frame 210 released on
# the ramp at 242 with KEY held over the release, "Space" again in the fall.
ride_ramp_trick() {
    local ride
    ride="$(ride_on_board 10)$(ride_press 60 $K_E)$(ride_press 120 $K_E)$(ride_press 180 $K_E)"
    printf '%s%s keyDown 32\\n%s keyDown %s\\n%s keyUp 32\\n%s keyUp %s\\n%s keyDown 32\\n%s keyUp 32\\n' "$ride" \
        "$((E2E_PLAY_FRAME + 210))" "$((E2E_PLAY_FRAME + 239))" "$1" "$((E2E_PLAY_FRAME + 242))" \
        "$((E2E_PLAY_FRAME + 245))" "$1" "$((E2E_PLAY_FRAME + 266))" "$((E2E_PLAY_FRAME + 280))"
}

# ride_in_order NAME PATTERN...: fails unless the run NAME traced probe lines
# matching the patterns (grep -E on what follows "frame N: ") one after another.
ride_in_order() {
    local name="$1" from=0 at
    shift
    sed -n 's/.*Ride probe: //p' "$work/$name.out" >"$work/$name.probe"
    for pattern in "$@"; do
        at=$(tail -n +"$((from + 1))" "$work/$name.probe" | grep -n -E -m1 "^frame [0-9]+: ($pattern)" | cut -d: -f1 || true)
        if [ -z "$at" ]; then
            echo "the run '$name' did not show '$pattern' after its probe line $from:"
            tail -n +"$((from + 1))" "$work/$name.probe" | head -n 40
            exit 1
        fi
        from=$((from + at))
    done
}

# ride_not_shown NAME PATTERN WHAT: fails if the run NAME traced a probe line matching PATTERN.
ride_not_shown() {
    if grep -E "Ride probe: frame [0-9]+: ($2)" "$work/$1.out"; then
        echo "the run '$1' showed $3"; exit 1
    fi
}

# ride_check NAME: runs the Python checks on standard input against the run
# NAME, with lib/ride.py imported and `r` the run's Ride, whose frames count
# from the start of play.
ride_check() {
    { printf 'import sys\nsys.path.insert(0, sys.argv[1])\nfrom ride import *\nr = Ride(sys.argv[2], sys.argv[3], int(sys.argv[4]))\n'; cat; } >"$work/$1.check.py"
    python3 "$work/$1.check.py" "$ride_lib" "$work/$1.out" "$work/shots/$1.png" "$E2E_PLAY_FRAME" ||
        { echo "the ride '$1' went wrong"; exit 1; }
}
