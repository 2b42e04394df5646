#!/usr/bin/env python3
"""The installer's licence page text, from the copyright file the Debian package carries (the same
terms, one source):

  licence.py COPYRIGHT OUT.txt

Each paragraph of the machine-readable copyright file becomes a block of plain text: its fields as
"Name: value", continuation lines without their indent and "." lines as empty ones. The format line
is left out. Written as UTF-8 with a byte-order mark and CRLF line ends, which the installer's text
box reads as they are.
"""
import sys

LEFT_OUT = ("Format",)


def blocks(text):
    """The paragraphs of a copyright file, each a list of its lines."""
    out, cur = [], []
    for line in text.splitlines():
        if line.strip():
            cur.append(line.rstrip())
        elif cur:
            out.append(cur)
            cur = []
    if cur:
        out.append(cur)
    return out


def plain(paragraph):
    lines, skip = [], False
    for line in paragraph:
        if line[:1] in (" ", "\t"):
            if not skip:
                body = line[1:]
                lines.append("" if body == "." else body)
            continue
        name = line.split(":", 1)[0]
        skip = name in LEFT_OUT
        if not skip:
            lines.append(line)
    return lines


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    text = open(sys.argv[1], encoding="utf-8").read()
    parts = [p for p in (plain(b) for b in blocks(text)) if p]
    if not any(line.startswith("License:") for p in parts for line in p):
        raise SystemExit(sys.argv[1] + " states no licence")
    body = "\r\n\r\n".join("\r\n".join(p) for p in parts) + "\r\n"
    with open(sys.argv[2], "w", encoding="utf-8-sig", newline="") as f:
        f.write(body)


if __name__ == "__main__":
    main()
