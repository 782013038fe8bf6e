"""Reads what the ride probe traced in a run of the game and what its last
frame shows, for the scripted rides (tests/e2e/ride_*.sh and tricks_*.sh,
through lib/ride.bash). Frames count from the start of play.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "progress"))
from pixel import rows as read_png  # noqa: E402

# The skater's shirt and trousers as the sample's frames draw him.
SKATER = [(0xE1, 0xE6, 0xE3), (0x6B, 0xA4, 0xE6)]
TEXT_FIELDS = {"land", "cause", "ramp", "key", "screen", "move", "choice"}


def fail(message):
    print("ride check failed: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def parse(line, play):
    step = {}
    for word in line.split("Ride state: ", 1)[1].split():
        name, _, value = word.partition("=")
        step[name] = value if name in TEXT_FIELDS else float(value)
    step["frame"] = int(step["frame"]) - play
    return step


class Ride:
    def __init__(self, out, shot, play):
        self.steps = [parse(line, play) for line in open(out) if "Ride state: " in line]
        check(self.steps, "the ride probe traced nothing: the play scene never had a player")
        self.shot = shot

    def at(self, frame):
        for s in self.steps:
            if s["frame"] == frame:
                return s
        fail("no probe line for frame %d" % frame)

    def span(self, first, last):
        return [s for s in self.steps if first <= s["frame"] <= last]

    def first(self, what, condition, after=0):
        for s in self.steps:
            if s["frame"] >= after and condition(s):
                return s
        fail("the ride never showed " + what)

    def last(self):
        return self.steps[-1]

    def keys(self, first, last):
        return [s["key"] for s in self.span(first, last)]

    def never(self, what, condition, first=0, last=10 ** 9):
        for s in self.span(first, last):
            check(not condition(s), "%s in frame %d: %s" % (what, s["frame"], s))

    def skater_on_screen(self, least=120):
        """The last frame shows the skater's shirt and trousers inside the
        picture's box that the probe traced, centred in it."""
        box = self.last()["screen"]
        check(box != "-", "no skater picture is attached in the last frame")
        x0, y0, x1, y1 = (float(v) for v in box.split(","))
        width, height, bpp, rows = read_png(self.shot)
        count = sx = sy = 0
        for y in range(max(0, int(y0)), min(height, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(width, int(x1) + 1)):
                r, g, b = rows[y][x * bpp:x * bpp + 3]
                if any(abs(r - c[0]) < 20 and abs(g - c[1]) < 20 and abs(b - c[2]) < 20 for c in SKATER):
                    count += 1
                    sx += x
                    sy += y
        check(count >= least, "the screenshot shows %d skater pixels in his box %s, not %d" % (count, box, least))
        cx, cy = sx / count, sy / count
        check(x0 <= cx <= x1 and y0 <= cy <= y1, "the skater's pixels lie outside his box")
        return count
