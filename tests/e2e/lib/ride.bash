# Shared by the trick and grind rides: the program runs with its ride probe,
# whose lines ("frame N: what") a run's checks look for, in order.
# Source it after lib/game.bash.

E2E_ARGS="-rideprobe"

# The trick controls.
K_SHUV=49 K_FLIP=50 K_HEEL=51

# e2e_ramp_trick KEY: the input lines of a trick off the fun box's west ramp on
# map0: on the board, three pushes east, a crouch from frame 630 released on
# the ramp at 662 with KEY held over the release, "Space" again in the fall.
e2e_ramp_trick() {
    local ride
    ride="$E2E_TO_PLAY$(e2e_press 430 $K_SPACE)$(e2e_press 480 $K_E)$(e2e_press 540 $K_E)$(e2e_press 600 $K_E)"
    printf '%s630 keyDown 32\\n659 keyDown %s\\n662 keyUp 32\\n665 keyUp %s\\n686 keyDown 32\\n700 keyUp 32\\n' \
        "$ride" "$1" "$1"
}

# e2e_in_order NAME PATTERN...: fails unless the run NAME traced probe lines
# matching the patterns (grep -E on what follows "frame N: ") one after another.
e2e_in_order() {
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

# e2e_not_shown NAME PATTERN WHAT: fails if the run NAME traced a probe line matching PATTERN.
e2e_not_shown() {
    if grep -E "Ride probe: frame [0-9]+: ($2)" "$work/$1.out"; then
        echo "the run '$1' showed $3"; exit 1
    fi
}
