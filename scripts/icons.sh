#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the desktop icons from their one artwork, the scalable icon
# dist/icons/hicolor/scalable/apps/tohlu.svg: a PNG at every size a desktop
# or software centre asks for, into the same hicolor tree, which is installed
# as it stands. Run it after any change of the artwork and commit the PNGs.
# (The window's own 32x32 16-colour icon is app/tohlu_icon.xpm; the Windows
# icon is made from that by scripts/windows_icon.py.)
set -euo pipefail
hicolor="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/dist/icons/hicolor"
command -v rsvg-convert >/dev/null || { echo "icons.sh: needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$hicolor/${size}x${size}/apps"
    rsvg-convert --width "$size" --height "$size" --format png \
        --output "$hicolor/${size}x${size}/apps/tohlu.png" "$hicolor/scalable/apps/tohlu.svg"
done
