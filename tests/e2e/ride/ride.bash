# Shared by the scripted rides (tests/e2e/ride_*.sh). Source it after
# tests/e2e/lib/game.bash and e2e_setup: every run then has the ride probe on.
E2E_ARGS="-rideprobe"
ride_dir="$(dirname "${BASH_SOURCE[0]}")"

# ride_check NAME: runs the Python checks on standard input against the run
# NAME, with the module ride.py imported and `r` the run's Ride.
ride_check() {
    { printf 'import sys\nsys.path.insert(0, sys.argv[1])\nfrom ride import *\nr = Ride(sys.argv[2], sys.argv[3])\n'; cat; } >"$work/$1.check.py"
    python3 "$work/$1.check.py" "$ride_dir" "$work/$1.out" "$work/shots/$1.png" || { echo "the ride '$1' went wrong"; exit 1; }
}
