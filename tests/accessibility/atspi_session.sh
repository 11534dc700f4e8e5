#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command the way a screen reader's session has it: a session bus of
# its own, the AT-SPI bus launcher on it (the registry starts on demand) and
# the screen reader's switch turned on, so that a Qt program started by the
# command on the X server of DISPLAY joins the accessibility bus.
#
#   atspi_session.sh COMMAND [ARGUMENT...]
#
# Every step has a time limit; the whole run ends within 100 seconds.
set -euo pipefail

(($# > 0)) || { echo "usage: atspi_session.sh COMMAND [ARGUMENT...]" >&2; exit 2; }
[[ -n "${DISPLAY:-}" ]] || { echo "atspi: needs an X server (DISPLAY)" >&2; exit 1; }
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x "$launcher" ]] || { echo "atspi: $launcher missing (package at-spi2-core)" >&2; exit 1; }

if [[ -z "${TOHLU_ATSPI_SESSION:-}" ]]; then
    export TOHLU_ATSPI_SESSION=1
    exec timeout --kill-after=5 100 dbus-run-session -- bash "$0" "$@"
fi

# From here on inside the private session bus.
log="$(mktemp)"
launcher_pid=""
cleanup() {
    [[ -n "$launcher_pid" ]] && kill "$launcher_pid" 2>/dev/null
    wait 2>/dev/null || true
    rm -f "$log"
}
trap cleanup EXIT

# The switch is kept in memory, never in the user's settings; without DISPLAY
# the launcher announces its bus on the session bus only and leaves the X
# server's root window, which other tests share, alone.
GSETTINGS_BACKEND=memory env -u DISPLAY "$launcher" --launch-immediately >"$log" 2>&1 &
launcher_pid=$!

bus_up=""
for _ in $(seq 50); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
    then
        bus_up=1
        break
    fi
    sleep 0.1
done
if [[ -z "$bus_up" ]]; then
    echo "atspi: the accessibility bus did not start" >&2
    cat "$log" >&2
    exit 1
fi

# What a screen reader does when it starts; Qt's bridge waits for it.
timeout 10 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null

status=0
QT_QPA_PLATFORM=xcb timeout --kill-after=5 80 "$@" || status=$?
exit "$status"
