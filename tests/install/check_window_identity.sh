#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The running window names itself as its launcher does, so a desktop shell
# ties the two together: on X11 the class of its WM_CLASS is the desktop
# entry's StartupWMClass. Needs an X server (the test suite runs on Xvfb);
# skipped without one.
# Then F1 must open the guide, and Ctrl+Q in it end the program as closing
# the window does; the exit status is read, so that under the sanitizers
# LeakSanitizer checks the program.
# Usage: check_window_identity.sh path/to/Tohlu path/to/org.tohlu.Tohlu.desktop
set -euo pipefail
program="$1"
desktop="$2"
[[ -n "${DISPLAY:-}" ]] || { echo "no X server: skipped"; exit 77; }

wanted="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
[[ -n "$wanted" ]] || { echo "the desktop entry has no StartupWMClass"; exit 1; }

"$program" -platform xcb &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT

# Other tests' windows may share the server: find this process's window by
# its _NET_WM_PID, waiting up to ten seconds for it to be mapped.
class=""
window=""
for _ in $(seq 100); do
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ && /"Tohlu Checker"/ {print $1}'); do
        if xprop -id "$id" _NET_WM_PID | grep -q "= $pid\$" &&
            xwininfo -id "$id" | grep -q "Map State: IsViewable"; then
            # WM_CLASS(STRING) = "instance", "class"
            class="$(xprop -id "$id" WM_CLASS | sed -n 's/.*= ".*", "\(.*\)"$/\1/p')"
            window="$id"
        fi
    done
    [[ -n "$class" ]] && break
    sleep 0.1
done
[[ -n "$class" ]] || { echo "no window of Tohlu (pid $pid) appeared"; exit 1; }
echo "WM_CLASS class: $class; StartupWMClass: $wanted"
[[ "$class" == "$wanted" ]] || exit 1

# F1 opens the guide, a window of its own; Ctrl+Q there ends the program
# (the guide must not keep it running).
xdotool windowfocus --sync "$window" key F1
guide=""
for _ in $(seq 100); do
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ && /"Tohlu Guide"/ {print $1}'); do
        # Made before it is shown: focused only once on the screen.
        xprop -id "$id" _NET_WM_PID | grep -q "= $pid\$" &&
            xwininfo -id "$id" | grep -q "Map State: IsViewable" && guide="$id"
    done
    [[ -n "$guide" ]] && break
    sleep 0.1
done
[[ -n "$guide" ]] || { echo "F1 opened no guide"; exit 1; }
echo "F1 opened the guide"
xdotool windowfocus --sync "$guide" key ctrl+q
for _ in $(seq 150); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { echo "Ctrl+Q did not end Tohlu"; exit 1; }
status=0
wait "$pid" || status=$?
echo "Tohlu ended on Ctrl+Q with status $status"
((status == 0))
