#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What ./run.sh, scripts/package.sh and ./test.sh would install on a fresh
# minimal Debian 12: the number of packages, the download and the disk
# space, as apt itself counts them (--no-install-recommends, as
# install_packages.sh installs).
#
#   scripts/setup_size.sh      (as root: debootstrap and chroot)
#
# The minimal Debian is made once in $TOHLU_SETUP_ROOT (default
# /tmp/tohlu-setup-root) and kept; nothing is installed into it.
set -euo pipefail
[[ "$(id -u)" == 0 ]] || { echo "setup_size: needs root (debootstrap, chroot)" >&2; exit 2; }
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="${TOHLU_SETUP_ROOT:-/tmp/tohlu-setup-root}"
if [[ ! -f "$root/.tohlu-base-complete" ]]; then
    rm -rf "$root"
    echo "setup_size: making a minimal Debian 12 in $root"
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$root.log" 2>&1 ||
        { tail -20 "$root.log" >&2; exit 1; }
    touch "$root/.tohlu-base-complete"
fi
chroot "$root" env LC_ALL=C apt-get update -qq

# size LIST...: apt's own summary of installing every package of the lists.
size() {
    local packages
    packages="$(grep -hv '^#' "$@" | grep -v '^$' | sort -u)"
    # --assume-no answers apt's question, so apt stops there, with status 1.
    { chroot "$root" env LC_ALL=C apt-get install --no-install-recommends --assume-no $packages 2>&1 || true; } |
        sed -n 's/^0 upgraded, \([0-9]*\) newly installed.*/  \1 packages/p
                s/^Need to get \(.*\) of archives\./  \1 to download/p
                s/^After this operation, \(.*\) of additional disk space will be used\./  \1 of disk/p'
}
echo "./run.sh (scripts/packages.txt):"
size "$scripts/packages.txt"
echo "scripts/package.sh (scripts/packages.txt and scripts/package-packages.txt):"
size "$scripts/packages.txt" "$scripts/package-packages.txt"
echo "./test.sh (scripts/packages.txt and scripts/test-packages.txt, before the page's check):"
size "$scripts/packages.txt" "$scripts/test-packages.txt"
# The page's check (scripts/web.sh test) adds its lists, Debian's npm among
# them on a machine without one, as on this minimal Debian.
echo "./test.sh with the page's check (and scripts/web*-packages.txt):"
size "$scripts/packages.txt" "$scripts/test-packages.txt" "$scripts/web-packages.txt" \
    "$scripts/web-test-packages.txt" "$scripts/web-npm-packages.txt"
echo "scripts/windows.sh (scripts/windows-packages.txt):"
size "$scripts/windows-packages.txt"
