#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/apt.sh's apt_get against a stand-in apt-get that answers as apt
# does while another apt holds a lock (in English only under LC_ALL=C, as
# apt's messages are translated): a refused lock, the lists' or dpkg's, is
# waited for and tried again; any other failure ends at once with apt's
# status and message. A user who is not root and has no sudo is told so.
set -euo pipefail
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# The stand-in: refuses REFUSALS times with MESSAGE, then exits with FINAL.
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/bash
count=$(($(cat "$FAKE_DIR/count" 2>/dev/null || echo 0) + 1))
echo "$count" >"$FAKE_DIR/count"
if ((count <= FAKE_REFUSALS)); then
    if [[ "${LC_ALL:-}" == C ]]; then echo "E: $FAKE_MESSAGE" >&2; else echo "E: Sperre konnte nicht erlangt werden" >&2; fi
    exit 100
fi
echo "apt-get $*"
exit "$FAKE_FINAL"
FAKE
printf '#!/bin/bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/apt-get" "$work/bin/sudo"

failures=0
# case NAME REFUSALS MESSAGE FINAL EXPECTED-STATUS EXPECTED-CALLS
case_() {
    local name="$1" status=0 calls
    rm -f "$work/count"
    (
        export PATH="$work/bin:$PATH" FAKE_DIR="$work" FAKE_REFUSALS="$2" FAKE_MESSAGE="$3" FAKE_FINAL="$4"
        export LANG=de_DE.UTF-8 TOHLU_APT_RETRY_SECONDS=0.1
        source "$scripts/apt.sh"
        apt_get update -qq
    ) >"$work/out" 2>"$work/err" || status=$?
    calls="$(cat "$work/count")"
    if [[ $status != "$5" || $calls != "$6" ]]; then
        echo "FAIL $name: status $status after $calls calls, expected $5 after $6"
        sed 's/^/  /' "$work/err"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}
case_ "the lists' lock, held a while" 3 \
    "Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" 0 0 4
case_ "the lists' folder locked" 2 "Unable to lock directory /var/lib/apt/lists/" 0 0 3
case_ "the downloads' lock" 1 \
    "Could not get lock /var/cache/apt/archives/lock. It is held by process 4242 (apt-get)" 0 0 2
case_ "another failure" 1 "The repository 'http://example.invalid bookworm Release' does not have a Release file." \
    0 100 1
case_ "no lock at all, a failure of its own" 0 "" 7 7 1
grep -q "apt-get -o DPkg::Lock::Timeout=300 update -qq" "$work/out" ||
    { echo "FAIL: apt-get was not given dpkg's lock timeout"; failures=$((failures + 1)); }
# A user who is not root, on a machine without sudo: told what to do, and a
# failure, before any apt-get.
mkdir "$work/nosudo"
printf '#!/bin/bash\n[[ "$1" == -un ]] && echo navigator || echo 1000\n' >"$work/nosudo/id"
chmod +x "$work/nosudo/id"
rm -f "$work/count"
status=0
(PATH="$work/nosudo" && source "$scripts/apt.sh" && apt_get install -y cmake) 2>"$work/err" || status=$?
if ((status == 0)) || [[ -e "$work/count" ]] || ! grep -q "run this again as root, or install sudo" "$work/err"; then
    echo "FAIL no sudo: status $status, apt-get called: $([[ -e "$work/count" ]] && echo yes || echo no)"
    sed 's/^/  /' "$work/err"
    failures=$((failures + 1))
else
    echo "ok   not root and no sudo: $(head -1 "$work/err")"
fi
((failures == 0))
