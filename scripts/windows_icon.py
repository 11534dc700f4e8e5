#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the Windows icon app/tohlu.ico from the window icon
app/tohlu_icon.xpm, so the two never drift apart: one 32x32 image in 16
colours. (The desktop icons are drawn from their own artwork by
scripts/icons.sh.)"""
import pathlib
import re
import struct

root = pathlib.Path(__file__).resolve().parent.parent
rows = re.findall(r'"([^"]*)"', (root / "app/tohlu_icon.xpm").read_text())
width, height, ncolors, cpp = map(int, rows[0].split())
colours = {}
for row in rows[1:1 + ncolors]:
    value = row[cpp:].split()[-1]
    colours[row[:cpp]] = None if value == "None" else tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
# One 32x32 entry in 16 colours: a 4-bit bitmap with its palette and a 1-bit
# transparency mask, rows bottom-up.
palette = sorted({c for c in colours.values() if c})
assert len(palette) <= 16, "a 16-colour icon holds at most 16 colours"
palette += [(0, 0, 0)] * (16 - len(palette))
pixels = []
for line in rows[1 + ncolors:1 + ncolors + height]:
    pixels.append([colours[line[x * cpp:(x + 1) * cpp]] for x in range(width)])
xor = b""
mask = b""
for row in reversed(pixels):
    indexes = [palette.index(c) if c else 0 for c in row]
    xor += bytes((indexes[x] << 4) | indexes[x + 1] for x in range(0, width, 2))
    bits = "".join("1" if c is None else "0" for c in row)
    mask += int(bits, 2).to_bytes(width // 8, "big")
header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
image = header + b"".join(bytes((b, g, r, 0)) for r, g, b in palette) + xor + mask
ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16) + image
(root / "app/tohlu.ico").write_bytes(ico)
