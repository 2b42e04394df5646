#!/usr/bin/env python3
"""The installer's own pictures, cut from the game's link-preview picture (the build's preview.png:
the graveyard at night, the logo, the hero and his shadow):

  art.py PREVIEW.png WIZARD.bmp HEADER.bmp

WIZARD.bmp  164 x 314, the welcome and finish pages' side picture: the logo over the hero
HEADER.bmp  150 x 57, the other pages' header picture: the logo on the night sky

Both are 24-bit BMP files, as the installer's pages want them. Only the standard library: the
preview is an 8-bit PNG (RGB or with a palette) without interlacing, as the art build writes it.
"""
import struct
import sys
import zlib

# Regions of the 1200 x 675 preview, in its pixels (left, top, right, bottom)
PREVIEW_SIZE = (1200, 675)
LOGO = (450, 50, 750, 230)       # "VOQ" and "THE GAME"
HERO = (132, 47, 460, 675)       # the hero with the sky and graves around him: 328 x 628, half is 164 x 314
SKY = (40, 0, 340, 114)          # stars only, for the header's ground: 300 x 114, half is 150 x 57
WIZARD_SIZE = (164, 314)
HEADER_SIZE = (150, 57)
LOGO_TOP = 12                    # where the logo sits on the side picture
LOGO_WIDTH = 150                 # its width there (the preview's logo halved)
HEADER_LOGO_HEIGHT = 49          # the logo's height in the header, with a small margin


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(path + " is not a PNG")
    pos, idat, head, palette = 8, [], None, b""
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        pos += 12 + n
    w, h, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 3) or interlace:
        raise SystemExit(path + ": want an 8-bit PNG (RGB or with a palette) without interlacing")
    raw = zlib.decompress(b"".join(idat))
    bpp = 3 if colour == 2 else 1
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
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
        prev = line
        if colour == 3:
            line = bytearray(b"".join(palette[k * 3:k * 3 + 3] for k in line))
        rows.append(line)
    return w, h, rows


def pixel(img, x, y):
    row = img[2][y]
    return tuple(row[x * 3:x * 3 + 3])


def scaled(img, box, size):
    """The region `box` of img shrunk to `size`, each new pixel the mean of the pixels it covers."""
    l, t, r, b = box
    w, h = size
    out = []
    for y in range(h):
        y0, y1 = t + (b - t) * y // h, t + (b - t) * (y + 1) // h
        line = []
        for x in range(w):
            x0, x1 = l + (r - l) * x // w, l + (r - l) * (x + 1) // w
            acc, n = [0, 0, 0], 0
            for yy in range(y0, max(y1, y0 + 1)):
                for xx in range(x0, max(x1, x0 + 1)):
                    p = pixel(img, xx, yy)
                    acc[0] += p[0]
                    acc[1] += p[1]
                    acc[2] += p[2]
                    n += 1
            line.append(tuple((v + n // 2) // n for v in acc))
        out.append(line)
    return out


def lay(ground, part, left, top, keep):
    """Copies the pixels of `part` that `keep` accepts onto `ground` at (left, top)."""
    for y, line in enumerate(part):
        for x, p in enumerate(line):
            if keep(p) and 0 <= top + y < len(ground) and 0 <= left + x < len(ground[0]):
                ground[top + y][left + x] = p


def logo_ink(p):
    """The logo's letters (purple and white), not the night sky or the moon behind them."""
    r, g, b = p
    return (b > 150 and r > 120 and b >= g + 30) or (r > 215 and g > 205 and b > 225)


def write_bmp(path, picture):
    h, w = len(picture), len(picture[0])
    pad = (4 - w * 3 % 4) % 4
    body = bytearray()
    for line in reversed(picture):
        for r, g, b in line:
            body += bytes((b, g, r))
        body += b"\0" * pad
    head = struct.pack("<2sIHHI", b"BM", 54 + len(body), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(head + info + body)


def main():
    if len(sys.argv) != 4:
        raise SystemExit(__doc__)
    img = read_png(sys.argv[1])
    if img[:2] != PREVIEW_SIZE:
        raise SystemExit("%s is %dx%d, not the %dx%d preview" % ((sys.argv[1],) + img[:2] + PREVIEW_SIZE))
    lw = LOGO[2] - LOGO[0]
    lh = LOGO[3] - LOGO[1]

    wizard = scaled(img, HERO, WIZARD_SIZE)
    logo = scaled(img, LOGO, (LOGO_WIDTH, LOGO_WIDTH * lh // lw))
    lay(wizard, logo, (WIZARD_SIZE[0] - LOGO_WIDTH) // 2, LOGO_TOP, logo_ink)
    write_bmp(sys.argv[2], wizard)

    header = scaled(img, SKY, HEADER_SIZE)
    small = scaled(img, LOGO, (HEADER_LOGO_HEIGHT * lw // lh, HEADER_LOGO_HEIGHT))
    lay(header, small, (HEADER_SIZE[0] - len(small[0])) // 2, (HEADER_SIZE[1] - HEADER_LOGO_HEIGHT) // 2, logo_ink)
    write_bmp(sys.argv[3], header)


if __name__ == "__main__":
    main()
