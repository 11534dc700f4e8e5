#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing, then configures and builds
# into build/ (all of it, or the targets TOHLU_BUILD_TARGETS names). Quick
# when nothing changed. Sourced by run.sh and test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

bash "$root/scripts/install_packages.sh" "$root/scripts/packages.txt"

build="${TOHLU_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TOHLU_CMAKE_ARGS:-}
fi
# TOHLU_BUILD_TARGETS names what to build (run.sh builds only the window);
# everything when unset.
targets=()
for target in ${TOHLU_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "${targets[@]}"
