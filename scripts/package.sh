#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, with only what it needs: installs what is missing of
# scripts/packages.txt and scripts/package-packages.txt (not the tests'
# packages), builds into build/ (or TOHLU_BUILD_DIR) and makes
# build/tohlu_VERSION_amd64.deb.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TOHLU_SETUP=package TOHLU_BUILD_TARGETS=package source "$root/scripts/setup.sh"
build="${TOHLU_BUILD_DIR:-$root/build}"
debs=("$build"/tohlu_*_amd64.deb)
[[ -f "${debs[0]}" ]] || { echo "package: no tohlu_*_amd64.deb in $build" >&2; exit 1; }
echo "package: ${debs[*]}"
