#!/usr/bin/env python3
"""Prints the colour (RRGGBB) of a screenshot at points given in the game's
1024 x 704 canvas, one line each; the screenshot may be letterboxed.

  pixel.py PNG X Y [X Y ...]
"""
import struct
import sys
import zlib


def rows(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w, h, depth, kind = 8, b"", 0, 0, 0, 0
    while pos < len(data):
        n, = struct.unpack(">I", data[pos:pos + 4])
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            w, h, depth, kind = struct.unpack(">IIBB", body[:10])
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    assert depth == 8 and kind in (2, 6), "only 8-bit RGB or RGBA"
    bpp = 4 if kind == 6 else 3
    raw, stride, out, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(line)
        prev = line
    return w, h, bpp, out


def main():
    w, h, bpp, image = rows(sys.argv[1])
    scale = min(w / 1024, h / 704)
    left, top = (w - 1024 * scale) / 2, (h - 704 * scale) / 2
    points = [float(v) for v in sys.argv[2:]]
    for x, y in zip(points[0::2], points[1::2]):
        px, py = int(left + x * scale), int(top + y * scale)
        print("%02X%02X%02X" % tuple(image[py][px * bpp:px * bpp + 3]))


if __name__ == "__main__":
    main()
