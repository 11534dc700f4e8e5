#!/usr/bin/env python3
"""Writes dist/tohlu.png (the desktop entry's icon) and app/tohlu.ico from the
window icon app/tohlu_icon.xpm, so the two never drift apart."""
import pathlib
import re
import struct
import zlib

root = pathlib.Path(__file__).resolve().parent.parent
rows = re.findall(r'"([^"]*)"', (root / "app/tohlu_icon.xpm").read_text())
width, height, ncolors, cpp = map(int, rows[0].split())
colours = {}
for row in rows[1:1 + ncolors]:
    value = row[cpp:].split()[-1]
    colours[row[:cpp]] = None if value == "None" else tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
raw = b""
for line in rows[1 + ncolors:1 + ncolors + height]:
    raw += b"\0"
    for x in range(width):
        c = colours[line[x * cpp:(x + 1) * cpp]]
        raw += bytes(c + (255,)) if c else b"\0\0\0\0"


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
(root / "dist/tohlu.png").write_bytes(png)

# The same image as a Windows icon (one PNG-compressed 32x32 entry), for the
# executable's resources.
ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 32, len(png), 6 + 16) + png
(root / "app/tohlu.ico").write_bytes(ico)
