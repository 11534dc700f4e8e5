#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks on a virtual X server: the core, a press of the reduce
# command, and start-up against a bare Qt window (time and peak memory).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/setup.sh
build="${TOHLU_BUILD_DIR:-build}"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

echo "== machine"
echo "$(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"

echo "== core"
"$build/bench/core_bench" --benchmark_min_time=1

echo "== a fix of three lines beside two sights' reduction"
"$build/bench/plot_bench" --benchmark_min_time=1

echo "== tohlu-sheet --batch, in process"
"$build/bench/batch_bench" --benchmark_min_time=1
echo "== tohlu-sheet --batch, whole process on files of realistic sights"
echo "sights output seconds sights/s peak-KiB"
sights_dir="$(mktemp -d)"
for n in 10000 100000 1000000; do
    "$build/bench/batch_bench" --write "$n" >"$sights_dir/sights.csv"
    for output in worksheets summary; do
        flag=""
        [[ "$output" == summary ]] && flag="--summary"
        /usr/bin/time -f "%e %M" -o "$sights_dir/time" \
            "$build/sheet/tohlu-sheet" --batch "$sights_dir/sights.csv" $flag >/dev/null
        read -r seconds kib <"$sights_dir/time"
        echo "$n $output $seconds $(awk -v n="$n" -v s="$seconds" 'BEGIN { printf "%.0f", n / s }') $kib"
    done
done
rm -r "$sights_dir"

echo "== instructions beside the floors (the table CONTRIBUTING shows)"
scripts/instructions.sh

echo "== whole sights from the sextant and the clock, beside their floor and PyEphem"
bench/whole_sight.sh

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$build" <<'INNER'
set -euo pipefail
build="$1"
echo "== window"
"$build/bench/window_bench" --benchmark_min_time=1
echo "== the plot window opened beside an empty window of its size"
"$build/bench/plot_window_bench" 41
echo "== start-up, whole processes"
hyperfine --warmup 5 --runs 40 -N "$build/bench/startup_form8" "$build/bench/startup_minimal" \
    "$build/bench/startup_minimal_text"
echo "== peak memory (maximum resident set, KiB, median of 9)"
for prog in startup_form8 startup_minimal startup_minimal_text; do
    for _ in $(seq 9); do
        /usr/bin/time -f "%M" "$build/bench/$prog" 2>&1 >/dev/null | tail -1
    done | sort -n | sed -n 5p | sed "s/^/$prog /"
done
INNER
