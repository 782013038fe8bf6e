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
with `call H@CLASS METHOD`)."""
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


def main():
    classes, members = read_list(sys.argv[1])
    w = Writer(classes, members)
    for raw in open(sys.argv[2]):
        raw = raw.split("#")[0].strip()
        if raw:
            w.line(raw.split())
    open(sys.argv[3], "wb").write(bytes(w.out))


if __name__ == "__main__":
    main()
