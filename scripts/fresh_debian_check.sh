#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The set-up as a new user meets it: a fresh minimal Debian 12 (mmdebstrap
# --variant=minbase, with git and nothing else: no Node, no npm, no
# compiler), a clone of this repository's HEAD in it, and the clone's own
# command run there as root, with a bare environment.
#
#   scripts/fresh_debian_check.sh [COMMAND]    (as root; default ./test.sh)
#
# The root is made under TOHLU_FRESH_DIR (default /var/tmp), and removed
# afterwards unless TOHLU_FRESH_KEEP=1. Needs mmdebstrap (apt-get install
# mmdebstrap) and the network to Debian's and npm's registries. Takes long:
# the packages of scripts/*packages.txt are installed and everything built.
set -euo pipefail
[[ "$(id -u)" == 0 ]] || { echo "fresh check: needs root (mmdebstrap, chroot, mount)" >&2; exit 2; }
command -v mmdebstrap >/dev/null || { echo "fresh check: needs mmdebstrap (apt-get install mmdebstrap)" >&2; exit 2; }
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
command=${1:-./test.sh}
dir="$(mktemp -d "${TOHLU_FRESH_DIR:-/var/tmp}/tohlu-fresh.XXXXXX")"
sys="$dir/root"
cleanup() {
    # deepest first; a busy one lazily
    awk -v d="$sys/" 'index($2, d) == 1 {print $2}' /proc/mounts | sort -r |
        while read -r mnt; do umount "$mnt" 2>/dev/null || umount -l "$mnt"; done
    if [[ "${TOHLU_FRESH_KEEP:-}" == 1 ]]; then
        echo "fresh check: the root is kept in $sys"
    elif grep -q " $sys/" /proc/mounts; then
        echo "fresh check: $sys has mounts left, not removed" >&2
    else
        rm -rf "$dir"
    fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

echo "== fresh check: a minimal Debian 12 with git, in $sys"
mmdebstrap --variant=minbase --include=git bookworm "$sys" http://deb.debian.org/debian \
    >"$dir/mmdebstrap.log" 2>&1 || { tail -20 "$dir/mmdebstrap.log" >&2; exit 1; }
for tool in node npm nodejs g++ cmake; do
    if chroot "$sys" sh -c "command -v $tool" >/dev/null; then
        echo "fresh check: the new root has $tool already" >&2
        exit 1
    fi
done
mount -t proc proc "$sys/proc"
mount -t sysfs sysfs "$sys/sys"
mount --rbind /dev "$sys/dev"
mount --make-rslave "$sys/dev"
cp /etc/resolv.conf "$sys/etc/resolv.conf"
# The certificate authorities this machine adds to Debian's (a network behind
# a TLS-inspecting proxy has one), for npm's downloads: the root's
# ca-certificates takes them in when it is installed. Node is told of them as
# the caller's Node is.
if compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
    mkdir -p "$sys/usr/local/share/ca-certificates"
    cp /usr/local/share/ca-certificates/*.crt "$sys/usr/local/share/ca-certificates/"
fi
extra_ca=()
[[ -z "${NODE_EXTRA_CA_CERTS:-}" ]] || extra_ca=("NODE_EXTRA_CA_CERTS=$NODE_EXTRA_CA_CERTS")
git clone -q --no-local "$repo" "$sys/root/tohlu"
echo "== fresh check: $command in a clone of $(git -C "$repo" rev-parse --short HEAD)"
started=$SECONDS
status=0
chroot "$sys" env -i HOME=/root USER=root LOGNAME=root TERM=dumb "${extra_ca[@]}" \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd /root/tohlu && '"$command" </dev/null || status=$?
echo "== fresh check: $command exited $status after $((SECONDS - started)) s"
exit "$status"
