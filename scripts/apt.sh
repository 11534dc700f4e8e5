# SPDX-License-Identifier: GPL-3.0-or-later
# apt_get ARGUMENTS...: apt-get as root (through sudo when not root), which
# waits for another apt at work (an upgrade, another checkout's set-up)
# rather than fails. DPkg::Lock::Timeout waits only for dpkg's lock; the
# lock of the package lists (apt-get update) and of the downloads is
# refused at once, so a refusal for a lock is tried again, every
# TOHLU_APT_RETRY_SECONDS (10) for up to five minutes. Sourced by
# install_packages.sh and windows.sh.
apt_get() {
    local sudo="" pause="${TOHLU_APT_RETRY_SECONDS:-10}" deadline=$((SECONDS + 300)) err status
    if [[ "$(id -u)" != 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "setup: installing Debian packages needs root, and there is no sudo here." >&2
            echo "setup: run this again as root, or install sudo as root (apt-get install sudo) and add" \
                "yourself to the group sudo (adduser $(id -un) sudo), then log in again." >&2
            echo "setup: the packages wanted: apt-get $*" >&2
            return 1
        fi
        sudo="sudo"
    fi
    while :; do
        status=0
        # The messages in English, whatever the user's language, to tell a
        # lock from another fault.
        { err="$($sudo env LC_ALL=C DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=300 "$@" 2>&1 >&3)" || status=$?; } 3>&1
        if ((status == 0)); then
            [[ -z "$err" ]] || echo "$err" >&2
            return 0
        fi
        if [[ "$err" != *"Could not get lock"* && "$err" != *"Unable to lock"* ]] || ((SECONDS >= deadline)); then
            echo "$err" >&2
            return "$status"
        fi
        echo "setup: another apt holds its lock, waiting: ${err%%$'\n'*}" >&2
        sleep "$pause"
    done
}
