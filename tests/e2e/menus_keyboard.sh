#!/usr/bin/env bash
# Every screen reached and left with the keyboard alone, in keyboard mode ("K"
# on the intro): the contact screen, help pages, settings with a save, the map
# select, play and the pause menu's ways out, the tuning editor by its chord
# (Q + E held with Enter) left by cancelling, and entered again, where the run
# ends with a row being edited. Headless from the start.
# Usage: menus_keyboard.sh <program> <source-dir>
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
e2e_setup "$1"

input="" frame=30
# keys NAME...: one press of each, 10 frames apart; a number waits that many frames.
keys() {
    local n code
    for n in "$@"; do
        case $n in
            SPACE) code=32 ;; ENTER) code=13 ;; BACK) code=8 ;; DOWN) code=40 ;; RIGHT) code=39 ;;
            K) code=75 ;; S) code=83 ;; P) code=80 ;; G) code=71 ;; Z) code=90 ;; T) code=84 ;;
            CHORD)
                input+="$frame keyDown 81\n$((frame + 1)) keyDown 69\n$(e2e_press $((frame + 5)) 13)"
                input+="$((frame + 12)) keyUp 81\n$((frame + 12)) keyUp 69\n"
                frame=$((frame + 20))
                continue ;;
            *) frame=$((frame + n)); continue ;;
        esac
        input+="$(e2e_press "$frame" "$code")"
        frame=$((frame + 10))
    done
}

keys K 210                                # intro: keyboard chosen, on to the menu
keys K 70 RIGHT BACK 70                   # contact: a link on, back
keys DOWN ENTER 40 RIGHT SPACE BACK BACK 40  # help: a page on, its sub-page, back twice
keys DOWN RIGHT ENTER 40 DOWN ENTER S ENTER BACK 40  # settings: music up, saved, back
keys SPACE 40 BACK 40 SPACE 40 SPACE 120  # map select, back, again, play
keys P BACK 20 P P 20                     # paused and closed, paused and resumed
keys P DOWN DOWN DOWN ENTER 40 BACK 120   # settings from the pause menu, back to play
keys P CHORD 40 G 120                     # the tuning editor, cancelled back to play
keys P CHORD 40 SPACE Z SPACE T 30        # the editor again, a row edited
e2e_run "$frame" "$input" keyboard

order=$(grep -o "Switching to scene [0-9]*" "$work/keyboard.out" | awk '{print $4}' | tr '\n' ' ')
[ "$order" = "14 16 14 13 14 15 14 5 14 5 0 15 0 3 0 3 " ] ||
    { echo "the keyboard went through the scenes $order"; exit 1; }
grep -q "y5:music" "$work/storage/settings.sol" || { echo "the settings were not saved"; exit 1; }
size=$(stat -c %s "$work/shots/keyboard.png")
[ "$size" -gt 12000 ] || { echo "the tuning editor's screenshot looks blank ($size bytes)"; exit 1; }
echo "menus keyboard: every screen reached and left"
