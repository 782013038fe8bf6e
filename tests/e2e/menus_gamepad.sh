#!/usr/bin/env bash
# Every screen a gamepad player can reach, reached and left with gamepad
# events alone (device 0 on the default mapping: A Space, B back, X save, START
# pause, the hat moving): help pages, settings with a save, the skater creator,
# the map select, play, and the pause menu's ways out (close, resume, settings
# and back to play, map select, main menu). Headless from the start.
# Usage: menus_gamepad.sh <program> <source-dir>
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
e2e_setup "$1"

input="" frame=40
# pad NAME...: one press of each, 10 frames apart; a number waits that many frames.
pad() {
    local n
    for n in "$@"; do
        case $n in
            A) input+="$frame buttonDown 0 0\n$((frame + 3)) buttonUp 0 0\n" ;;
            B) input+="$frame buttonDown 0 1\n$((frame + 3)) buttonUp 0 1\n" ;;
            X) input+="$frame buttonDown 0 2\n$((frame + 3)) buttonUp 0 2\n" ;;
            Y) input+="$frame buttonDown 0 3\n$((frame + 3)) buttonUp 0 3\n" ;;
            START) input+="$frame buttonDown 0 7\n$((frame + 3)) buttonUp 0 7\n" ;;
            PICK) input+="$frame buttonDown 0 5\n$((frame + 3)) buttonUp 0 5\n" ;;
            UP) input+="$frame hatMove 0 0 -1\n$((frame + 3)) hatMove 0 0 0\n" ;;
            DOWN) input+="$frame hatMove 0 0 1\n$((frame + 3)) hatMove 0 0 0\n" ;;
            RIGHT) input+="$frame hatMove 0 1 0\n$((frame + 3)) hatMove 0 0 0\n" ;;
            *) frame=$((frame + n)); continue ;;
        esac
        frame=$((frame + 10))
    done
}

pad PICK A 220                       # intro: a button picks the pad, A goes on
pad DOWN A 40 RIGHT A B B 40         # help: a page on, its sub-page, back twice
pad DOWN RIGHT A 40 DOWN A X A B 40  # settings: music up, saved, back
pad RIGHT A 40 B 60                  # the skater creator, left
pad A 40 B 40 A 40 A 120             # map select, back, again, play
pad START B 20 START START 20        # paused and closed, paused and resumed
pad START UP A 60 B 120              # settings from the pause menu, back to play
pad START DOWN A 60 A 120            # the map select from the pause menu, play again
pad START DOWN DOWN A 60             # the main menu from the pause menu
e2e_run "$frame" "$input" gamepad

order=$(grep -o "Switching to scene [0-9]*" "$work/gamepad.out" | awk '{print $4}' | tr '\n' ' ')
[ "$order" = "14 13 14 15 14 14 5 14 5 0 15 0 5 0 14 " ] || { echo "the gamepad went through the scenes $order"; exit 1; }
# Three pauses in the first play and one in each later one, each saving the
# progress; the settings saved from the main menu.
saves=$(grep -c "ProgressRecords.cpp.*Data saved" "$work/gamepad.out" || true)
[ "$saves" -ge 5 ] || { echo "the pauses saved $saves times"; exit 1; }
grep -q "y5:music" "$work/storage/settings.sol" || { echo "the settings were not saved"; exit 1; }

# The map select's gap browser opens on Y, as its prompt says: its first panel
# stands at (250, 500).
input="" frame=40
pad PICK A 220 A 90 Y 20
e2e_run "$frame" "$input" browser
[ "$(python3 "$(dirname "$0")/progress/pixel.py" "$work/shots/browser.png" 300 530)" = 19212F ] ||
    { echo "Y did not open the map select's gap browser"; exit 1; }
echo "menus gamepad: every gamepad screen reached and left"
