#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# without_tzdata.sh COMMAND...: runs COMMAND as on a system without tzdata,
# in a mount namespace of its own where /usr/share/zoneinfo is empty (so
# /etc/localtime, a link into it, leads nowhere). Needs root (unshare);
# exit 77, a skip, elsewhere, and in a chroot.
set -euo pipefail
if [[ "$(id -u)" != 0 ]] || ! command -v unshare >/dev/null; then
    echo "SKIP: hiding tzdata needs root and unshare"
    exit 77
fi
# In a chroot, whose root is no mount point, the namespace's mounts cannot be
# made private; with the host's propagation the empty zoneinfo would show on
# the host as well, so none is made there.
if ! probe="$(unshare --mount --propagation private true 2>&1)"; then
    echo "SKIP: no private mount namespace here (in a chroot?): $probe"
    exit 77
fi
exec unshare --mount --propagation private bash -c '
    set -euo pipefail
    mount -t tmpfs -o size=1m tohlu-no-tzdata /usr/share/zoneinfo
    if [[ -e /etc/localtime ]]; then
        echo "SKIP: /etc/localtime is not a link into /usr/share/zoneinfo"
        exit 77
    fi
    exec "$@"' without-tzdata "$@"
