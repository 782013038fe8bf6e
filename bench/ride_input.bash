# Shared by the timed rides: bench_ride_input FRAMES prints the input lines of
# a ride onto map0 from the intro, then a loop of stepping on, a push, a
# circle, a jump and a catch every 400 frames until FRAMES.
bench_ride_input() {
    local frames="$1" f
    printf '30 keyDown 32\n33 keyUp 32\n240 keyDown 32\n243 keyUp 32\n330 keyDown 32\n333 keyUp 32\n'
    for ((f = 450; f + 400 < frames; f += 400)); do
        printf '%d keyDown 32\n%d keyUp 32\n' $f $((f + 3))                    # on the board
        printf '%d keyDown 69\n%d keyUp 69\n' $((f + 40)) $((f + 43))          # push
        printf '%d keyDown 39\n%d keyUp 39\n' $((f + 90)) $((f + 200))         # a circle
        printf '%d keyDown 32\n%d keyUp 32\n' $((f + 240)) $((f + 270))        # crouch and jump
        printf '%d keyDown 32\n%d keyUp 32\n' $((f + 285)) $((f + 320))        # caught in the air
    done
}
