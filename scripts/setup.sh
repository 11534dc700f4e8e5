#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing, then configures and builds
# into build/ (all of it, or the targets TOHLU_BUILD_TARGETS names). Quick
# when nothing changed. Sourced by run.sh and test.sh.
#
# TOHLU_SETUP=window (run.sh) installs only scripts/packages.txt, what the
# window needs to build and run, and configures without the tests;
# TOHLU_SETUP=package (scripts/package.sh) adds scripts/package-packages.txt,
# what making the Debian package needs; else scripts/test-packages.txt is
# installed too and the tests are configured (a build folder that run.sh or
# package.sh made is configured again with them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

lists=("$root/scripts/packages.txt")
tests=OFF
case "${TOHLU_SETUP:-}" in
    window) ;;
    package) lists+=("$root/scripts/package-packages.txt") ;;
    *)
        lists+=("$root/scripts/test-packages.txt")
        tests=ON
        ;;
esac
bash "$root/scripts/install_packages.sh" "${lists[@]}"

build="${TOHLU_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOHLU_BUILD_TESTS=$tests \
        ${TOHLU_CMAKE_ARGS:-}
elif [[ $tests == ON ]] && grep -q '^TOHLU_BUILD_TESTS:BOOL=OFF$' "$build/CMakeCache.txt"; then
    cmake -S "$root" -B "$build" -DTOHLU_BUILD_TESTS=ON
fi
# TOHLU_BUILD_TARGETS names what to build (run.sh builds only the window);
# everything when unset.
targets=()
for target in ${TOHLU_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "${targets[@]}"
