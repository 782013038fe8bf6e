#!/usr/bin/env python3
"""Writes FuzzByName inputs from a short by-name script, using the indices the
target lists (WG_BYNAME_LIST=1 fuzz_ByName -runs=0 > list.txt):

  byname_seed.py list.txt script.txt out-file

Script lines (handles: world, h0, h1, ... in the order the target keeps them;
arguments: null, true, false, i:N (from the target's small table or -128..127),
f:N (one of the target's floats, or N/8 for -16..15.875), s:TEXT (a table text),
arr (a new list), or a handle):
  root world | root engine
  new CLASS ARG...            newEmpty CLASS
  call H METHOD ARG...        get H CLASS FIELD          set H CLASS FIELD ARG
  static CLASS METHOD ARG...  step world DT_INDEX | step engine FRAMES
  destroy H CLASS METHOD [H]  drop world | drop engine | switch 4|5
Method and field names are looked up on the class the handle is of (given
with `call H@CLASS METHOD`).

  byname_seed.py --random SEED --count N --operations OPS OUT-FOLDER

writes N long inputs of OPS operations each (for ByNameLong), drawn from a
fixed seed so the same call writes the same files: both roots first, then
operations weighted towards calls, fields and frames, with raw indices (the
target takes every index modulo what it has), so they need no list."""
import re
import struct
import sys

INTS = [0, 1, -1, 2, 3, 4, 5, 8, 10, 16, 32, 100, 1000, -1000, 65535, 2**31 - 1, -2**31]
FLOATS = ["0", "0.5", "1/60", "-1", "1.5", "10", "100.5", "1e9", "-1e9", "1e-9", "nan", "inf", "-inf"]
TEXTS = ["", "a", "0", "1.5", "Front", "Back", "Sky", "Goal", "Walls", "_customEvent_x", "null", "ID", "x",
         "name", "default", "abcdefghijklmnopqrstuvwxyz0123456789", "Player"]


def read_list(path):
    classes, members = {}, {}
    cur = None
    for line in open(path):
        m = re.match(r"class (\d+) (\S+)", line)
        if m:
            cur = m.group(2)
            classes[cur] = int(m.group(1))
            members[cur] = {"method": {}, "field": {}, "static-method": {}, "static-field": {}}
            continue
        m = re.match(r"\s+(method|field|static-method|static-field) (\d+) (\S+)", line)
        if m and cur:
            members[cur][m.group(1)].setdefault(m.group(3), int(m.group(2)))
    return classes, members


class Writer:
    def __init__(self, classes, members):
        self.classes, self.members = classes, members
        self.out = bytearray()
        self.handles = []  # names, in the target's order
        self.world = False

    def u8(self, v):
        self.out.append(v & 0xFF)

    def u16(self, v):
        self.out += struct.pack("<H", v)

    def handle_index(self, name):
        if name == "world":
            return 0
        i = int(name[1:])
        return i + (1 if self.world else 0)

    def value(self, a):
        if a == "null":
            self.u8(0)
        elif a in ("true", "false"):
            self.u8(1 | (8 if a == "true" else 0))
        elif a.startswith("i:"):
            n = int(a[2:])
            self.u8(2)
            if n in INTS:
                self.u8(INTS.index(n) * 4)
            else:
                self.u8(2)
                self.u8(n & 0xFF)
        elif a.startswith("f:"):
            t = a[2:]
            self.u8(2)
            if t in FLOATS:
                self.u8(FLOATS.index(t) * 4 + 1)
            else:
                self.u8(3)
                self.u8(int(float(t) * 8) & 0xFF)
        elif a.startswith("s:"):
            self.u8(3)
            self.u8(TEXTS.index(a[2:]) * 3)
        elif a.startswith("c:"):
            self.u8(3)
            self.u8(1)
            self.u16(self.classes[a[2:]])
        elif a == "arr":
            self.u8(4)
        else:
            self.u8(5)
            self.u8(self.handle_index(a))

    def args(self, args):
        self.u8(len(args))
        for a in args:
            self.value(a)

    def line(self, words):
        op, rest = words[0], words[1:]
        if op == "root":
            self.u8(13)
            self.u8(1 if rest[0] == "world" else 0)
            if rest[0] == "world":
                self.world = True
        elif op in ("new", "newEmpty"):
            self.u8(0)
            self.u16(self.classes[rest[0]])
            if op == "newEmpty":
                self.u8(0)
            else:
                self.u8(1)
                self.args(rest[1:])
        elif op == "call":
            h, cls = rest[0].split("@")
            self.u8(2)
            self.u8(self.handle_index(h))
            self.u8(self.members[cls]["method"][rest[1]])
            self.args(rest[2:])
        elif op == "get":
            h, cls = rest[0].split("@")
            self.u8(5)
            self.u8(self.handle_index(h))
            self.u8(self.members[cls]["field"][rest[1]])
        elif op == "set":
            h, cls = rest[0].split("@")
            self.u8(7)
            self.u8(self.handle_index(h))
            self.u8(self.members[cls]["field"][rest[1]])
            self.value(rest[2])
        elif op == "static":
            self.u8(8)
            self.u16(self.classes[rest[0]])
            self.u8(self.members[rest[0]]["static-method"][rest[1]])
            self.args(rest[2:])
        elif op == "step":
            self.u8(12)
            n = int(rest[1]) if len(rest) > 1 else 0
            self.u8(1 | (n << 1) if rest[0] == "world" else max(0, n - 1) << 1)
        elif op == "drop":
            self.u8(14)
            self.u8(1 if rest[0] == "world" else 0)
            if rest[0] == "world":
                self.world = False
        elif op == "switch":
            self.u8(14)
            self.u8(2 | (4 if rest[0] == "5" else 0))
        else:
            raise SystemExit("unknown operation: " + op)


# Operation codes as the target reads them (its byte modulo 16), with weights.
RANDOM_OPS = [(0, 8), (2, 30), (5, 12), (7, 10), (8, 5), (9, 6), (10, 4), (11, 4), (12, 8), (13, 1), (14, 2)]


class RandomWriter:
    def __init__(self, rng):
        self.rng = rng
        self.out = bytearray()

    def u8(self, v):
        self.out.append(v & 0xFF)

    def any8(self):
        self.u8(self.rng.randrange(256))

    def u16(self):
        self.any8()
        self.any8()

    def value(self):
        kind = self.rng.choices([0, 1, 2, 3, 4, 5], [2, 1, 4, 3, 1, 6])[0]
        b = self.rng.randrange(32) * 8 + kind
        self.u8(b)
        if kind == 2:
            n = self.rng.randrange(256)
            self.u8(n)
            if n % 4 >= 2:
                self.any8()
        elif kind == 3:
            t = self.rng.randrange(256)
            self.u8(t)
            if t % 3 == 1:
                self.u16()
            elif t % 3 == 2:
                n = self.rng.randrange(12)
                self.u8(n)
                for _ in range(n):
                    self.any8()
        elif kind == 5:
            self.any8()

    def args(self):
        n = self.rng.choices([0, 1, 2, 3, 4, 5], [3, 4, 3, 2, 1, 1])[0]
        self.u8(n)
        for _ in range(n):
            self.value()

    def operation(self, op):
        self.u8(op + 16 * self.rng.randrange(16))
        if op == 0:
            self.u16()
            empty = self.rng.random() < 0.15
            self.u8(8 * self.rng.randrange(32) if empty else 1 + self.rng.randrange(7) + 8 * self.rng.randrange(32))
            if not empty:
                self.args()
        elif op == 2:
            self.any8()
            self.any8()
            self.args()
        elif op == 5:
            self.any8()
            self.any8()
        elif op == 7:
            self.any8()
            self.any8()
            self.value()
        elif op == 8:
            self.u16()
            self.any8()
            self.args()
        elif op == 9:
            self.u16()
            f = self.rng.randrange(256)
            self.u8(f)
            if f & 1:
                self.value()
        elif op == 10:
            self.any8()
            self.args()
        elif op == 11:
            self.any8()
            self.any8()
            self.any8()
        elif op in (12, 13, 14):
            self.any8()

    def sequence(self, operations):
        self.u8(13)
        self.u8(0)  # the engine root
        self.u8(13)
        self.u8(1)  # the physics world
        codes = [c for c, _ in RANDOM_OPS]
        weights = [w for _, w in RANDOM_OPS]
        for _ in range(operations - 2):
            self.operation(self.rng.choices(codes, weights)[0])
        return bytes(self.out)


def write_random(argv):
    import argparse
    import os
    import random
    ap = argparse.ArgumentParser()
    ap.add_argument("--random", type=int, required=True)
    ap.add_argument("--count", type=int, default=30)
    ap.add_argument("--operations", type=int, default=1200)
    ap.add_argument("out")
    a = ap.parse_args(argv)
    os.makedirs(a.out, exist_ok=True)
    for i in range(a.count):
        rng = random.Random("%d-%d" % (a.random, i))
        name = os.path.join(a.out, "long-%d-%03d" % (a.random, i))
        open(name, "wb").write(RandomWriter(rng).sequence(a.operations))


def main():
    if len(sys.argv) > 1 and sys.argv[1].startswith("--"):
        return write_random(sys.argv[1:])
    classes, members = read_list(sys.argv[1])
    w = Writer(classes, members)
    for raw in open(sys.argv[2]):
        raw = raw.split("#")[0].strip()
        if raw:
            w.line(raw.split())
    open(sys.argv[3], "wb").write(bytes(w.out))


if __name__ == "__main__":
    main()
