"""Builds the page font VOQPixel (TrueType) from the glyph table of game/js/font.js.

usage: build_font.py <font.js> <out.ttf>

The page draws canvas text from that table, so the font file is made from the
same rows: one font pixel is a 100 x 100 unit square, and each glyph's set pixels
are traced into clean outlines (holes included) rather than stacked squares.
"""
import ast
import os
import re
import sys

from fontTools.agl import UV2AGL
from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampFromString
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNIT = 100          # font units per font pixel
COLS, ROWS = 5, 7
ADVANCE = 600
ASCENT, DESCENT = 800, 200
FAMILY = "VOQPixel"
STAMP = timestampFromString("Thu Jan  1 00:00:00 2026")   # fixed: same bytes on every build


def read_table(js_path):
    """The [char, rows] pairs between the glyphs:begin/end marker lines."""
    src = open(js_path, encoding="utf-8").read()
    m = re.search(r"//\s*glyphs:begin\s*\n(.*?)//\s*glyphs:end", src, re.S)
    if not m:
        raise SystemExit(f"{js_path}: glyph table markers not found")
    body = m.group(1).strip()
    body = re.sub(r"^const\s+GLYPHS\s*=\s*", "", body).rstrip().rstrip(";")
    table = ast.literal_eval(body)
    glyphs = []
    for ch, rows in table:
        bits = [int(h, 16) for h in rows.split()]
        if len(ch) != 1 or len(bits) != ROWS or any(b >> COLS for b in bits):
            raise SystemExit(f"{js_path}: bad glyph {ch!r}: {rows!r}")
        glyphs.append((ch, bits))
    return glyphs


def pixels(bits):
    """Set pixels as (x, y) grid cells, y counted upwards from the baseline."""
    out = set()
    for r, row in enumerate(bits):
        for k in range(COLS):
            if row & (16 >> k):
                out.add((k, ROWS - 1 - r))
    return out


def trace(cells):
    """Closed contours around the cells: outer ones clockwise, holes counter-clockwise
    (TrueType's direction, with y up). Corners where two cells only touch diagonally
    stay separate contours."""
    edges = set()
    for x, y in cells:
        for e in (((x, y), (x, y + 1)), ((x, y + 1), (x + 1, y + 1)),
                  ((x + 1, y + 1), (x + 1, y)), ((x + 1, y), (x, y))):
            rev = (e[1], e[0])
            if rev in edges:
                edges.remove(rev)      # shared by two cells: inside the shape
            else:
                edges.add(e)
    outgoing = {}
    for a, b in edges:
        outgoing.setdefault(a, []).append(b)

    contours = []
    while edges:
        start = min(edges)
        a, b = start
        loop = [a]
        edges.discard(start)
        outgoing[a].remove(b)
        prev = a
        while b != start[0]:
            d = (b[0] - prev[0], b[1] - prev[1])
            # right turn first, then straight, then left
            for t in ((d[1], -d[0]), d, (-d[1], d[0])):
                nxt = (b[0] + t[0], b[1] + t[1])
                if nxt in outgoing.get(b, ()):
                    break
            else:
                raise RuntimeError("open contour")
            loop.append(b)
            edges.discard((b, nxt))
            outgoing[b].remove(nxt)
            prev, b = b, nxt
        contours.append(simplify(loop))
    return contours


def simplify(loop):
    """Drops the points that lie on a straight run."""
    n = len(loop)
    keep = []
    for i in range(n):
        p, q, r = loop[i - 1], loop[i], loop[(i + 1) % n]
        if (q[0] - p[0]) * (r[1] - q[1]) != (q[1] - p[1]) * (r[0] - q[0]):
            keep.append(q)
    return keep


def draw_contours(contours):
    pen = TTGlyphPen(None)
    for c in contours:
        pen.moveTo((c[0][0] * UNIT, c[0][1] * UNIT))
        for x, y in c[1:]:
            pen.lineTo((x * UNIT, y * UNIT))
        pen.closePath()
    return pen.glyph()


def notdef():
    box = {(x, y) for x in range(COLS) for y in range(ROWS)}
    inner = {(x, y) for x in range(1, COLS - 1) for y in range(1, ROWS - 1)}
    return draw_contours(trace(box - inner))


def glyph_name(ch):
    return UV2AGL.get(ord(ch), f"uni{ord(ch):04X}")


def build(js_path, out_path):
    table = read_table(js_path)
    order = [".notdef"]
    cmap = {}
    glyf = {".notdef": notdef()}
    for ch, bits in table:
        name = glyph_name(ch)
        order.append(name)
        cmap[ord(ch)] = name
        glyf[name] = draw_contours(trace(pixels(bits)))
    for c in range(ord("a"), ord("z") + 1):   # lower case shares the capitals
        cmap[c] = cmap[ord(chr(c).upper())]

    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyf)
    metrics = {}
    for name in order:
        g = glyf[name]
        g.recalcBounds(fb.font["glyf"])
        metrics[name] = (ADVANCE, getattr(g, "xMin", 0) if g.numberOfContours else 0)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable({
        "familyName": FAMILY,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"{FAMILY}-Regular 1.000",
        "fullName": FAMILY,
        "psName": f"{FAMILY}-Regular",
        "version": "Version 1.000",
    })
    fb.setupOS2(
        version=4, usWeightClass=400, fsType=0, achVendID="VOQ ",
        fsSelection=0x40 | 0x80,   # regular, use the typo metrics
        sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
        usWinAscent=ASCENT, usWinDescent=DESCENT,
        sxHeight=ROWS * UNIT, sCapHeight=ROWS * UNIT,
        yStrikeoutSize=UNIT, yStrikeoutPosition=3 * UNIT,
    )
    fb.setupPost(isFixedPitch=1, underlinePosition=-UNIT, underlineThickness=UNIT)
    fb.setupHead(unitsPerEm=1000, created=STAMP, modified=STAMP, fontRevision=1.0, lowestRecPPEM=7)
    fb.font.recalcTimestamp = False

    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    tmp = out_path + ".tmp"
    fb.save(tmp)
    os.replace(tmp, out_path)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    build(sys.argv[1], sys.argv[2])
