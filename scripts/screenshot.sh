#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes docs/screenshot.png, the README's picture of the window after the
# first worked sight, from the real program on a virtual X server. Run it
# again after any change of the layout. Extra arguments go to Xvfb's
# environment, e.g. QT_SCALE_FACTOR=2 for a high-density check:
#   scripts/screenshot.sh /tmp/x2.png QT_SCALE_FACTOR=2
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/setup.sh
out="${1:-docs/screenshot.png}"
shift || true
mkdir -p "$(dirname "$out")"
env QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}" "$@" \
    xvfb-run -a -s "-screen 0 1600x1200x24" "${TOHLU_BUILD_DIR:-build}/tools/tohlu-screenshot" "$out"
echo "wrote $out"
