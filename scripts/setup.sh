#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing, then configures and builds
# into build/ (all of it, or the targets TOHLU_BUILD_TARGETS names). Quick
# when nothing changed. Sourced by run.sh and test.sh.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < "$root/scripts/packages.txt"

if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo=""
    [[ "$(id -u)" == 0 ]] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    # Another apt may be at work (an upgrade, another checkout's setup): wait
    # for its lock, up to five minutes, rather than fail.
    wait_lock=(-o DPkg::Lock::Timeout=300)
    for try in $(seq 30); do
        if err="$($sudo apt-get "${wait_lock[@]}" update -qq 2>&1 >/dev/null)"; then break; fi
        if [[ "$err" != *"Could not get lock"* || $try == 30 ]]; then
            echo "$err" >&2
            exit 1
        fi
        echo "setup: apt is busy, waiting for its lock"
        sleep 10
    done
    $sudo apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi

build="${TOHLU_BUILD_DIR:-$root/build}"
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TOHLU_CMAKE_ARGS:-}
fi
# TOHLU_BUILD_TARGETS names what to build (run.sh builds only the window);
# everything when unset.
targets=()
for target in ${TOHLU_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" --parallel "${targets[@]}"
