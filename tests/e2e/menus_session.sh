#!/usr/bin/env bash
# A player's session through the menus, headless from the start with scripted
# keys and injected gamepad events: the gamepad mapped on its set-up screen,
# play paused, a setting changed and saved from the pause menu's settings, back
# to play and out to the main menu; a restart driven by the gamepad alone
# finds the mapping and the setting kept. The screenshots: the set-up screen
# with a duplicate warning, and the settings at the end of both runs.
# Usage: menus_session.sh <program> <source-dir>
set -euo pipefail
source "$(dirname "$0")/lib/game.bash"
e2e_setup "$1"

K_BACKSPACE=8 K_E=69 K_P=80 K_W=87

store_has() { # store pattern what
    grep -E -q "$2" "$work/storage/$1.sol" || { echo "the store $1 lacks $3:"; cat "$work/storage/$1.sol"; exit 1; }
}
switched() { grep -c "Switching to scene $2\$" "$work/$1.out" || true; }
pauses() { grep -c "ProgressRecords.cpp.*Data saved" "$work/$1.out" || true; }
not_blank() {
    local size
    size=$(stat -c %s "$work/shots/$1.png")
    [ "$size" -gt 12000 ] || { echo "the $1 screenshot looks blank ($size bytes)"; exit 1; }
}

# Gamepad inputs per slot of the set-up screen, as press and release lines of
# device 0: buttons A and B swapped, the rest as on a common pad (triggers and
# sticks on axes, the pad on the hat).
slot_input() { # slot -> "press|release"
    local k=$1
    axis() { local v=(0 0 0 0 0 0); v[$1]=$2; echo "axisMove 0 ${v[*]}|axisMove 0 0 0 0 0 0 0"; }
    case $k in
        0) echo "buttonDown 0 1|buttonUp 0 1" ;;
        1) echo "buttonDown 0 0|buttonUp 0 0" ;;
        [2-9]) echo "buttonDown 0 $k|buttonUp 0 $k" ;;
        10) axis 2 1 ;; 11) axis 5 1 ;;
        12) axis 0 -1 ;; 13) axis 1 -1 ;; 14) axis 0 1 ;; 15) axis 1 1 ;;
        16) axis 3 -1 ;; 17) axis 4 -1 ;; 18) axis 3 1 ;; 19) axis 4 1 ;;
        20) echo "hatMove 0 -1 0|hatMove 0 0 0" ;; 21) echo "hatMove 0 0 -1|hatMove 0 0 0" ;;
        22) echo "hatMove 0 1 0|hatMove 0 0 0" ;; 23) echo "hatMove 0 0 1|hatMove 0 0 0" ;;
    esac
}
# Assigns slots FIRST..LAST from frame F on, 16 frames a slot: Enter starts,
# the gamepad input, Enter confirms, Space moves to the next slot.
assign() { # frame first last [input of every slot]
    local f=$1 k out="" io
    for ((k = $2; k <= $3; k++)); do
        io=${4:-$(slot_input "$k")}
        out+="$(e2e_press "$f" $K_ENTER 2)$((f + 4)) ${io%%|*}\n$((f + 6)) ${io#*|}\n$(e2e_press $((f + 8)) $K_ENTER 2)"
        out+="$(e2e_press $((f + 12)) $K_SPACE 2)"
        f=$((f + 16))
    done
    printf '%s' "$out"
}

# The set-up screen from the intro's Backspace: two slots, then the input of
# slot 1 again on slot 2, which takes it from slot 1 and warns.
e2e_run 170 "$(e2e_press 60 $K_BACKSPACE)$(assign 100 0 1)$(assign 132 2 2 "buttonDown 0 0|buttonUp 0 0")" mapping
[ "$(switched mapping 11)" = 1 ] || { echo "the intro's Backspace did not open the gamepad set-up"; exit 1; }
not_blank mapping
# The screen writes the input pressed and the slot's entry at (700, 500) and
# (700, 530): they stand on the pad's read-out panel, clear of the d-pad.
readout=$(python3 "$(dirname "$0")/progress/pixel.py" "$work/shots/mapping.png" 696 535 700 545 780 498 | tr '\n' ' ')
[ "$readout" = "1A1E28 1A1E28 1A1E28 " ] || { echo "the set-up screen's read-outs lie over the pad: $readout"; exit 1; }

# The session. All 24 slots mapped and saved with "Key P", back on the intro a
# gamepad button picks the device and Space goes on to play on map0.
session="$(e2e_press 60 $K_BACKSPACE)$(assign 100 0 23)$(e2e_press 490 $K_P)"
session+="560 buttonDown 0 5\n563 buttonUp 0 5\n$(e2e_press 580 $K_SPACE)$(e2e_press 790 $K_SPACE)$(e2e_press 880 $K_SPACE)"
# Paused in play, down to the settings row and in; music one step up, saved
# with the save prompt, back to play; paused again and out to the main menu.
session+="$(e2e_press 1000 $K_P)$(e2e_press 1010 $K_DOWN)$(e2e_press 1016 $K_DOWN)$(e2e_press 1022 $K_DOWN)"
session+="$(e2e_press 1030 $K_SPACE)$(e2e_press 1070 $K_DOWN)$(e2e_press 1080 $K_SPACE)"
session+="$(e2e_press 1090 $K_E)$(e2e_press 1100 $K_SPACE)$(e2e_press 1110 $K_W)"
session+="$(e2e_press 1250 $K_P)$(e2e_press 1260 $K_DOWN)$(e2e_press 1266 $K_DOWN)$(e2e_press 1275 $K_SPACE)"
# From the main menu to the settings, which show the saved music volume.
session+="$(e2e_press 1340 $K_DOWN)$(e2e_press 1346 $K_RIGHT)$(e2e_press 1352 $K_SPACE)"
e2e_run 1420 "$session" session
order=$(grep -o "Switching to scene [0-9]*" "$work/session.out" | awk '{print $4}' | tr '\n' ' ')
[ "$order" = "11 4 14 5 0 15 0 14 15 " ] || { echo "the session went through the scenes $order"; exit 1; }
# Each pause saved the progress; the second pause paused (it did not resume a
# pause carried over from the settings).
[ "$(pauses session)" -ge 3 ] || { echo "the pauses did not save the progress"; exit 1; }
store_has settings 'y5:music[di]70' "the music volume set in the session"
store_has controller 'y6:customay7:%2C%201y7:%2C%200' "the swapped A and B buttons"
store_has controller 'down%20hat' "the last slot"
store_has game 'y3:gap' "the progress saved on pausing"
not_blank session

# A restart with the gamepad alone: a button picks the device, the old A
# button (now the back control) does nothing on the menu, the stick goes to
# the settings entry and the new A button opens it, music volume as saved.
restart="40 buttonDown 0 5\n43 buttonUp 0 5\n50 buttonDown 0 0\n53 buttonUp 0 0\n"
restart+="300 buttonDown 0 0\n303 buttonUp 0 0\n320 axisMove 0 0 1\n323 axisMove 0 0 0\n"
restart+="330 axisMove 0 1 0\n333 axisMove 0 0 0\n340 buttonDown 0 1\n343 buttonUp 0 1\n"
e2e_run 420 "$restart" restart
order=$(grep -o "Switching to scene [0-9]*" "$work/restart.out" | awk '{print $4}' | tr '\n' ' ')
[ "$order" = "14 15 " ] || { echo "the restart's gamepad went through the scenes $order"; exit 1; }
cmp -s "$work/shots/session.png" "$work/shots/restart.png" ||
    { echo "the settings after the restart differ from those saved in the session"; exit 1; }

echo "menus session: gamepad mapped, paused, setting saved, both kept after a restart"
