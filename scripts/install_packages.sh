#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs whichever Debian packages of a list file (one a line, # comments)
# are missing. Used by setup.sh for the Linux build and by windows.sh for the
# cross build.
set -euo pipefail
list="$1"

missing=()
while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    status="$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)"
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done < "$list"
((${#missing[@]})) || exit 0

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
