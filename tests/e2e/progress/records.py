#!/usr/bin/env python3
"""Reads a store file of the game and prints its fields, one "tag=value" line
each, lists as comma-separated values; exits 1 on a file that is not whole.

  records.py STORE [TAG...]     only the named tags, in that order
"""
import sys
from urllib.parse import unquote


class Reader:
    def __init__(self, text):
        self.s, self.i, self.strings = text, 0, []

    def number(self):
        j = self.i
        while self.i < len(self.s) and self.s[self.i] in "+-.0123456789eE":
            self.i += 1
        return self.s[j:self.i]

    def value(self):
        c = self.s[self.i]
        self.i += 1
        if c in "ntfzkmp":
            return {"n": None, "t": True, "f": False, "z": 0, "k": "nan", "m": "-inf", "p": "inf"}[c]
        if c == "i":
            return int(self.number())
        if c == "d":
            v = float(self.number())
            return int(v) if v.is_integer() else v
        if c == "y":
            n = int(self.number())
            assert self.s[self.i] == ":", "bad string"
            text = unquote(self.s[self.i + 1:self.i + 1 + n])
            self.i += 1 + n
            self.strings.append(text)
            return text
        if c == "R":
            return self.strings[int(self.number())]
        if c == "a":
            items = []
            while self.s[self.i] != "h":
                if self.s[self.i] == "u":
                    self.i += 1
                    items += [None] * int(self.number())
                else:
                    items.append(self.value())
            self.i += 1
            return items
        if c == "o":
            fields = {}
            while self.s[self.i] != "g":
                key = self.value()
                assert isinstance(key, str), "bad field name"
                fields[key] = self.value()
            self.i += 1
            return fields
        raise ValueError("unexpected %r at %d" % (c, self.i - 1))


def text(v):
    if isinstance(v, list):
        return ",".join(text(x) for x in v)
    return "null" if v is None else str(v)


def main():
    try:
        data = open(sys.argv[1], encoding="utf-8").read()
        r = Reader(data)
        fields = r.value()
        assert isinstance(fields, dict) and r.i == len(data), "not one whole object"
    except Exception as e:  # a truncated or damaged file
        print("%s is not whole: %s" % (sys.argv[1], e), file=sys.stderr)
        return 1
    for tag in sys.argv[2:] or fields:
        print("%s=%s" % (tag, text(fields.get(tag))))
    return 0


if __name__ == "__main__":
    sys.exit(main())
