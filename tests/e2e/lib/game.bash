# Shared by the end-to-end scripts that run the real game from its start.
# Source it after `set -euo pipefail`, then call e2e_setup "$1".
# Set WG_E2E_KEEP=DIR to keep the screenshots and traces of a run in DIR.

# Input lines from the start to the play scene on map0: Space through the intro,
# Space on the main menu's PLAY, Space on the map select. The skater stands by
# his board from frame E2E_PLAY_FRAME on, where the rides' frames start (lib/ride.bash).
E2E_TO_PLAY="30 keyDown 32\n33 keyUp 32\n240 keyDown 32\n243 keyUp 32\n330 keyDown 32\n333 keyUp 32\n"
E2E_PLAY_FRAME=420

# Key codes of the keyboard layout.
K_SPACE=32 K_LEFT=37 K_UP=38 K_RIGHT=39 K_DOWN=40 K_E=69 K_ESC=27 K_ENTER=13

e2e_setup() { # program
    exe="$1"
    work=$(mktemp -d)
    trap 'e2e_keep; rm -rf "$work"' EXIT
    data="$(dirname "$exe")/sample"
    [ -f "$data/manifest" ] || { echo "no generated sample data in $data"; exit 1; }
    mkdir -p "$work/game" "$work/shots"
    cp -r "$data/." "$work/game/"
    # A link, not a copy: a sanitizer build's program is large.
    ln "$exe" "$work/game/program" 2>/dev/null || cp "$exe" "$work/game/program"
}

e2e_keep() {
    [ -n "${WG_E2E_KEEP:-}" ] || return 0
    mkdir -p "$WG_E2E_KEEP"
    cp -r "$work/shots/." "$WG_E2E_KEEP/" 2>/dev/null || true
    cp "$work"/*.out "$WG_E2E_KEEP/" 2>/dev/null || true
}

# e2e_press FRAME KEY [HOLD]: the input lines of one key press held HOLD frames
# (default 3), written with \n escapes so that "$(e2e_press ...)" keeps its line ends.
e2e_press() { printf '%s keyDown %s\\n%s keyUp %s\\n' "$1" "$2" "$(($1 + ${3:-3}))" "$2"; }

# e2e_run FRAMES INPUT NAME: runs the game headless for FRAMES frames with the
# input lines INPUT (printf %b escapes allowed), keeping the stores in
# $work/storage; the traces go to $work/NAME.out and the last frame to
# $work/shots/NAME.png. Fails on a failed run or a traced problem. Words in
# E2E_ARGS (empty by default) are passed on to the program as further arguments.
e2e_run() {
    printf '%b' "$2" >"$work/$3.input"
    # shellcheck disable=SC2086
    if ! WG_INPUT_SCRIPT="$work/$3.input" timeout 300 "$work/game/program" --headless --frames "$1" \
        --screenshot "$work/shots/$3.png" --storage "$work/storage" ${E2E_ARGS:-} >"$work/$3.out" 2>"$work/$3.err" </dev/null; then
        echo "the run '$3' failed:"; tail -n 20 "$work/$3.out" "$work/$3.err"; exit 1
    fi
    if grep -E -i "error|warning|could not|does not exist|invalid" "$work/$3.out" "$work/$3.err"; then
        echo "the run '$3' traced a problem"; exit 1
    fi
}

# e2e_traced NAME PATTERN WHAT: fails unless the run NAME traced PATTERN (grep -E).
e2e_traced() {
    grep -E -q "$2" "$work/$1.out" || { echo "the run '$1' did not show $3"; tail -n 30 "$work/$1.out"; exit 1; }
}
