#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The table of instructions beside their floors that CONTRIBUTING shows, as
# Markdown (callgrind counts instructions, and so repeats exactly on a
# shared machine). Each batch figure is the difference of two runs of
# different length, divided by the difference in items, so that start-up
# is not counted: the text of a sight in process (core_bench --count);
# tohlu-sheet --batch and --summary as whole processes on files of
# realistic sights (batch_bench --write) against the floor program
# (batch_bench --floor); a fix of three lines in --summary, its three
# sights with it (batch_bench --write-fixes, --floor-fixes), and the fix's
# own part of that row: the same file less its three sights, given without
# the Fix column, on either side (a share of the row above, with no target
# of its own); and a fix beside two sights reduced, in process (plot_bench
# --count). The windows:
# F2's and F3's windows opened from the main window after a press, to
# their first paint, each beside a bare copy with the same widgets showing
# the same drawing (window_open_bench; the copy's count is less the reading
# of its description), and the main window's start beside its bare copy
# (startup_form8, startup_widgets), whole processes on a virtual X server.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
# Built first; the windows' rows, run again on a virtual X server, need not.
[[ "${1:-}" == --windows ]] || source scripts/setup.sh >/dev/null
build="${TOHLU_BUILD_DIR:-build}"
small="${TOHLU_SIGHTS_SMALL:-10000}"
large="${TOHLU_SIGHTS_LARGE:-40000}"
fixes="${TOHLU_FIXES:-2000}"
if [[ "${1:-}" != --windows ]]; then
    work="$(mktemp -d)"
    trap 'rm -r "$work"' EXIT
fi

# The instructions of the process itself (Qt may fork a child, which
# callgrind counts apart).
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Command:/ && !pid { pid = $1 } $1 == pid && /Collected :/ { print $4 }'
}

# per_item COMMAND-WITH-@N@ SMALL LARGE: instructions an item between the two
per_item() {
    local a b
    a="$(instructions ${1//@N@/$2})"
    b="$(instructions ${1//@N@/$3})"
    echo $(((b - a) / ($3 - $2)))
}

# row WHAT NOW FLOOR TARGET: TARGET "-" for a row that has none
row() {
    awk -v w="$1" -v a="$2" -v b="$3" -v t="$4" 'function group(n,  s, out) {
            s = sprintf("%d", n)
            while (length(s) > 3) { out = "," substr(s, length(s) - 2) out; s = substr(s, 1, length(s) - 3) }
            return s out }
        BEGIN { r = a / b; printf "| %s | %s | %s | %.2f | %s |\n", w, group(a), group(b), r,
                (t == "-" ? "none (a share of the row above)" : t ": " (r <= t + 0 ? "met" : "not met")) }'
}

# The windows' rows (run on a virtual X server of their own unless one is
# given).
windows() {
    local b="$1/bench" work="$2" none
    export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
    for w in main sight plot; do "$b/window_open_bench" describe "$w" "$work/$w.widgets"; done
    none="$(instructions "$b/window_open_bench" open none)"
    for w in "sight F2" "plot F3"; do
        set -- $w
        local target=1.5
        [[ $1 == plot ]] && target=2
        row "$2 (the $1 window) opened after a press, to its first paint" \
            $(($(instructions "$b/window_open_bench" open "$1") - none)) \
            $(($(instructions "$b/window_open_bench" floor "$work/$1.widgets") -
                $(instructions "$b/window_open_bench" read "$work/$1.widgets"))) "$target"
    done
    row "The main window's start to its first paint, whole process" \
        "$(instructions "$b/startup_form8")" \
        "$(instructions "$b/startup_widgets" "$work/main.widgets")" 1.06
}
if [[ "${1:-}" == --windows ]]; then
    windows "$2" "$3"
    exit
fi
"$build/bench/batch_bench" --write "$small" >"$work/$small.csv"
"$build/bench/batch_bench" --write "$large" >"$work/$large.csv"
"$build/bench/batch_bench" --write-fixes "$fixes" >"$work/f$fixes.csv"
"$build/bench/batch_bench" --write-fixes $((2 * fixes)) >"$work/f$((2 * fixes)).csv"
# The same sights without their Fix column: no fix is made of them.
for n in "$fixes" $((2 * fixes)); do cut -d, -f2- "$work/f$n.csv" >"$work/n$n.csv"; done

echo "| Instructions | Now | Floor | Ratio | Target |"
echo "|---|---|---|---|---|"
row "A sight, entries to its worksheet's text (\`core_bench --count\`), a sight" \
    "$(per_item "$build/bench/core_bench --count sight @N@" "$small" "$large")" \
    "$(per_item "$build/bench/core_bench --count floor @N@" "$small" "$large")" 2
row "\`tohlu-sheet --batch\`, whole process, a sight" \
    "$(per_item "$build/sheet/tohlu-sheet --batch $work/@N@.csv" "$small" "$large")" \
    "$(per_item "$build/bench/batch_bench --floor $work/@N@.csv" "$small" "$large")" 2
row "\`tohlu-sheet --batch --summary\`, sights given by GHA, Dec and Ho, a sight" \
    "$(per_item "$build/sheet/tohlu-sheet --batch $work/@N@.csv --summary" "$small" "$large")" \
    "$(per_item "$build/bench/batch_bench --floor $work/@N@.csv --summary" "$small" "$large")" 3
fix="$(per_item "$build/sheet/tohlu-sheet --batch $work/f@N@.csv --summary" "$fixes" $((2 * fixes)))"
fix_floor="$(per_item "$build/bench/batch_bench --floor-fixes $work/f@N@.csv" "$fixes" $((2 * fixes)))"
row "A fix of three lines in \`--summary\`, its three sights with it, a fix" "$fix" "$fix_floor" 1.5
row "The fix's own part of it: less the same three sights without the Fix column, a fix" \
    $((fix - $(per_item "$build/sheet/tohlu-sheet --batch $work/n@N@.csv --summary" "$fixes" $((2 * fixes))))) \
    $((fix_floor - $(per_item "$build/bench/batch_bench --floor $work/n@N@.csv --summary" "$fixes" $((2 * fixes))))) -
row "A fix of three lines and its row beside two sights reduced (\`plot_bench --count\`), in process" \
    "$(per_item "$build/bench/plot_bench --count fix @N@" "$small" "$large")" \
    "$(per_item "$build/bench/plot_bench --count sights @N@" "$small" "$large")" 1

if [[ -n "${DISPLAY:-}" ]]; then
    windows "$build" "$work"
else
    xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --windows "$build" "$work"
fi
