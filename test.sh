#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (scripts/packages.txt and scripts/test-packages.txt),
# builds everything, and runs the whole test suite. The window
# tests run on a real X server (Xvfb) on Qt's xcb platform.
#
# The X server is the run's own, and so is a folder for the run's temporary
# files (and its runtime folder, where the caller has none): both end with
# the run, however it ends.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
source scripts/setup.sh
build="${TOHLU_BUILD_DIR:-build}"

work="$(mktemp -d "${TMPDIR:-/tmp}/tohlu-test.XXXXXX")"
xvfb_pid=""
ctest_pid=""
# ctest runs in a process group of its own: what a test leaves running (a
# browser whose test was killed) is ended with it.
end_tests() {
    [[ -n "$ctest_pid" ]] || return 0
    if kill -0 -- "-$ctest_pid" 2>/dev/null; then
        kill -TERM -- "-$ctest_pid" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 -- "-$ctest_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL -- "-$ctest_pid" 2>/dev/null || true
    fi
    wait "$ctest_pid" 2>/dev/null || true
    ctest_pid=""
}
cleanup() {
    end_tests
    if [[ -n "$xvfb_pid" ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$work" || echo "test.sh: could not remove $work" >&2
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
    mkdir -m 0700 "$work/runtime"
    export XDG_RUNTIME_DIR="$work/runtime"
fi

# Xvfb picks a free display itself (-displayfd) and writes its number once it
# takes clients; only holders of the cookie may connect.
export XAUTHORITY="$work/Xauthority"
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"  # the server reads any entry's cookie
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" \
    3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do
    [[ -s "$work/display" ]] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
done
display="$(tr -dc 0-9 <"$work/display")"
if [[ -z "$display" ]]; then
    echo "test.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
xauth -q -f "$XAUTHORITY" add ":$display" . "$cookie"
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb

# Each test makes its temporary files in a folder of its own and removes it;
# they all lie in this one, so that none outlives the run.
mkdir "$work/tmp"
# In the background, so that a signal to this script is handled at once, and
# in a process group of its own (job control on for it alone), away from the
# terminal: the tests read no input.
set -m
TMPDIR="$work/tmp" ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" "$@" </dev/null &
ctest_pid=$!
set +m
status=0
wait "$ctest_pid" || status=$?
if kill -0 -- "-$ctest_pid" 2>/dev/null; then
    echo "test.sh: the tests left processes running; ending them:" >&2
    pgrep -a -g "$ctest_pid" | cut -c1-120 >&2 || true
fi
end_tests
left="$(cd "$work/tmp" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort | head -20)"
[[ -z "$left" ]] || echo "test.sh: the tests left these temporary files (now removed):"$'\n'"$left" >&2
exit "$status"
