#!/usr/bin/env bash
# Runs the physics demo (the engine with physics on, tests/fixtures/physics-demo)
# headless and checks what its probe traced: collisions by the collision table,
# a sensor region's events, resting places on terrain, a hinge and a sliding
# joint held at their limits; what its show did through the scripting
# interface: regions made by a behaviour, a crate moved and grown by tweens, a
# tile placed under a crate and taken away, a slider let off its limit; and
# that the last frame shows the scene.
# Usage: physics_demo.sh <program> <source-dir>; the demo program sits beside the game's.
set -euo pipefail
src="$2"
demo="$(dirname "$1")/PhysicsDemo"
[ -x "$demo" ] || { echo "no physics demo program at $demo"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game"
cp -r "$src/tests/fixtures/physics-demo/." "$work/game/"
# A link, not a copy: a sanitizer build's program is large.
ln "$demo" "$work/game/program" 2>/dev/null || cp "$demo" "$work/game/program"

if ! "$work/game/program" --headless --frames 480 --screenshot "$work/last.png" --storage "$work/storage" \
    >"$work/out" 2>"$work/err" </dev/null; then
    echo "physics demo failed:"; cat "$work/out" "$work/err"; exit 1
fi
fail() { echo "$1"; cat "$work/out"; exit 1; }
has() { grep -qF -- "$1" "$work/out" || fail "missing trace: $1"; }
lacks() { ! grep -qF -- "$1" "$work/out" || fail "unexpected trace: $1"; }

grep -qiE "error|warning|There is no" "$work/out" && fail "the run traced a problem"
has "hit Crate#1 -> Ledge#1 (terrain)"
has "hit Crate#2 -> Floor#0 (terrain)"
has "hit Ghost#3 -> Floor#0 (terrain)"
has "hit Crate#5 -> Plank#4"
# Ghosts and crates have no pair in the collision table: the ghost falls through the crate.
lacks "hit Ghost#3 -> Crate#2"
lacks "hit Crate#2 -> Ghost#3"
has "enters Gate: Crate#2"
has "leaves Gate: Crate#2"
has "enters Gate: Ghost#3"
# Resting places: on the ledge, on the floor (the ghost inside the crate), the plank at its hinge
# limit of 0.3 rad, the slider at its 100-pixel limit.
has "rest Crate#1 x=200.0 y=376.0 angle=0.0"
has "rest Crate#2 x=468.0 y=616.0 angle=0.0"
has "rest Ghost#3 x=472.0 y=624.0"
grep -qE "rest Plank#4 x=600.0 y=560.0 angle=-?17.2 " "$work/out" || fail "the plank is not held at its limit"
has "rest Slider#6 x=700.0 y=200.0 angle=0.0"

# Regions made by a behaviour have the size asked for, and a falling crate enters and leaves each.
has "region Box Region#1 x=20.0 y=200.0 w=60.0 h=40.0"
has "region Round Region#2 x=30.0 y=300.0 w=40.0 h=40.0"
for event in "enters Box" "leaves Box" "enters Round" "leaves Round"; do has "$event: Crate#7"; done
has "rest Crate#7 x=40.0 y=616.0"
# Moved up and grown to twice its size by tweens, the crate falls back with a body of the new size.
has "moving Crate#8 x=380.0 y=616.0"
has "grown Crate#8 x=380.0 y=604.0 body=48.0x48.0 contacts=2"
has "rest Crate#8 x=380.0 y=604.0"
# A tile placed at run time carries a crate; taken away, it lets the crate fall to the floor.
has "tile holds Crate#9 x=260.0 y=456.0"
has "hit Crate#9 -> Terrain#100000000"
has "rest Crate#9 x=260.0 y=616.0"
# A slider held by its limit falls to the floor once the limit is switched off.
# (The limit's slop lets it sink a tenth of a pixel past the limit.)
grep -qE "limit holds Lift#10 x=120.0 y=520.[01] translation=-60.[01]$" "$work/out" || fail "the lift is not held at its limit"
has "rest Lift#10 x=120.0 y=628.0"

# The last frame: a PNG of the stage size with the scene in it, not one flat colour.
python3 - "$work/last.png" <<'PY' || fail "bad screenshot"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (1024, 704), (w, h)
pos, idat = 8, b""
while pos < len(data):
    n, = struct.unpack(">I", data[pos:pos + 4])
    if data[pos + 4:pos + 8] == b"IDAT":
        idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw = zlib.decompress(idat)
# Crates, plank and slider break up the background: the (filtered) rows hold many values.
colours = {raw[i:i + 3] for i in range(1, len(raw), 4 * 7)}
assert len(colours) >= 6, len(colours)
PY
echo "physics demo: ok"
