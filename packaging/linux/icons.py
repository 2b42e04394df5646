#!/usr/bin/env python3
"""Writes the game's icons for the hicolor theme: every image of the Windows icon group (.ico) as
<out>/<n>x<n>/apps/<name>.png, plus any extra square PNG given (its size read from its header).

  icons.py ICO OUT NAME [EXTRA.png ...]
"""
import os
import shutil
import struct
import sys
import zlib

PNG_SIG = b"\x89PNG\r\n\x1a\n"


def png_size(data):
    if data[:8] != PNG_SIG or data[12:16] != b"IHDR":
        raise SystemExit("not a PNG")
    return struct.unpack(">II", data[16:24])


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def bmp_to_png(data, size):
    """A 32-bit icon image (BITMAPINFOHEADER, bottom-up BGRA) as an RGBA PNG."""
    hsize, w, h2, _, bits = struct.unpack_from("<IiiHH", data, 0)
    if bits != 32 or w != size or h2 != 2 * size:
        raise SystemExit("unexpected icon image: %dx%d, %d bits" % (w, h2 // 2, bits))
    rows = []
    for y in range(size):
        src = data[hsize + (size - 1 - y) * size * 4:][:size * 4]
        row = bytearray(size * 4)
        row[0::4], row[1::4], row[2::4], row[3::4] = src[2::4], src[1::4], src[0::4], src[3::4]
        rows.append(b"\0" + bytes(row))
    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return PNG_SIG + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")


def main():
    ico, out, name = sys.argv[1:4]
    data = open(ico, "rb").read()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    if kind != 1:
        raise SystemExit(ico + " is not an icon file")
    written = []
    for i in range(count):
        w, h, _, _, _, _, nbytes, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        size = w or 256
        image = data[offset:offset + nbytes]
        png = image if image[:8] == PNG_SIG else bmp_to_png(image, size)
        written.append((size, png))
    for extra in sys.argv[4:]:
        png = open(extra, "rb").read()
        w, h = png_size(png)
        if w != h:
            raise SystemExit(extra + " is not square")
        written.append((w, png))
    for size, png in written:
        d = os.path.join(out, "%dx%d" % (size, size), "apps")
        os.makedirs(d, exist_ok=True)
        with open(os.path.join(d, name + ".png"), "wb") as f:
            f.write(png)
    print(" ".join(str(s) for s, _ in sorted(written)))


if __name__ == "__main__":
    main()
