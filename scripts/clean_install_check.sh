#!/usr/bin/env bash
# Installs the Debian package into a fresh minimal Debian 12 (debootstrap,
# as root) and starts the installed Tohlu on an X server there, to show the
# package pulls in everything it needs. Not part of the test suite: it
# downloads a base system. Usage: scripts/clean_install_check.sh build/tohlu_1.00_amd64.deb
set -euo pipefail
deb="$(realpath "$1")"
root="${CLEAN_ROOT:-/tmp/tohlu-clean-root}"
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
[[ -x "$root/bin/bash" ]] || debootstrap --variant=minbase bookworm "$root"
cp "$deb" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/"
mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
chroot "$root" bash -c "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq &&
    apt-get install -y -qq /tmp/$(basename "$deb") xvfb xauth >/dev/null"
chroot "$root" bash -c 'xvfb-run -a bash -c "QT_QPA_PLATFORM=xcb timeout 5 /usr/bin/Tohlu"; rc=$?
    if [[ $rc == 124 ]]; then echo "the installed Tohlu started and ran until stopped"; exit 0; fi
    echo "the installed Tohlu exited with $rc"; exit 1'
