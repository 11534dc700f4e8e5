#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole sights, each at its own instant, the bodies mixed (bench/
# whole_sight_bench --write): tohlu-sheet --batch --summary beside its floor
# (whole_sight_bench --floor: one swe_calc_ut or swe_fixstar2_ut, one
# swe_sidtime, the corrections by formulas and direct trigonometry) in
# instructions a sight (callgrind; (cost at 2N - cost at N) / N, so that
# start-up is not counted), then in wall time beside a PyEphem script doing
# the same sights (bench/whole_sight_pyephem.py), runs interleaved, the
# median of each; and the peak memory at N and 2N sights. The tool works the
# almanac of a batch on up to four threads: its time is taken on all the
# processors it may use and on two alone (taskset -c 0,1, as a CI machine
# has), and PyEphem's on one, which is all it uses.
#
#   bench/whole_sight.sh [N]      (N 20000 by default; the build in build/ or
#                                  TOHLU_BUILD_DIR)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${TOHLU_BUILD_DIR:-build}"
n="${1:-20000}"
runs="${TOHLU_WALL_RUNS:-7}"
work="$(mktemp -d)"
trap 'rm -r "$work"' EXIT
sheet="$build/sheet/tohlu-sheet"
bench="$build/bench/whole_sight_bench"
python=/usr/bin/python3  # Debian's, with python3-ephem

"$bench" --write "$n" >"$work/n.csv"
"$bench" --write $((2 * n)) >"$work/2n.csv"

# tohlu-sheet exits 1 when the method refuses a sight of the file (a few,
# near the pole, as in any season's sights): the count is taken all the same.
instructions() {
    local count
    count="$( (valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null || true) |
        sed -n 's/.*Collected : //p')"
    [[ -n "$count" ]] || { echo "whole_sight.sh: callgrind counted nothing for $*" >&2; exit 1; }
    echo "$count"
}
per_sight() {  # COMMAND-WITH-@FILE@: the instructions a sight between N and 2N
    local a b
    a="$(instructions ${1//@FILE@/$work/n.csv})"
    b="$(instructions ${1//@FILE@/$work/2n.csv})"
    echo $(((b - a) / n))
}
# The two at once: callgrind counts each alone.
per_sight "$sheet --batch @FILE@ --summary" >"$work/ours.i" &
per_sight "$bench --floor @FILE@" >"$work/floor.i"
wait
ours="$(cat "$work/ours.i")"
floor="$(cat "$work/floor.i")"
printf '%-52s %9s %9s %6s\n' "instructions a whole sight ($n and $((2 * n)))" ours floor ratio
awk -v a="$ours" -v b="$floor" 'BEGIN { printf "%-52s %9d %9d %6.2f\n", "tohlu-sheet --batch --summary", a, b, a / b }'

seconds() {  # the wall time of a command, in seconds
    /usr/bin/time -f "%e" -o "$work/time" "$@" >/dev/null 2>/dev/null || true
    tail -1 "$work/time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
two=()
one=()
taskset -c 0,1 true 2>/dev/null && two=(taskset -c 0,1) && one=(taskset -c 0)
: >"$work/ours.t"
: >"$work/two.t"
: >"$work/one.t"
: >"$work/peer.t"
: >"$work/floor.t"
for _ in $(seq "$runs"); do
    seconds "$sheet" --batch "$work/n.csv" --summary >>"$work/ours.t"
    [[ ${#two[@]} -eq 0 ]] || seconds "${two[@]}" "$sheet" --batch "$work/n.csv" --summary >>"$work/two.t"
    [[ ${#one[@]} -eq 0 ]] || seconds "${one[@]}" "$sheet" --batch "$work/n.csv" --summary >>"$work/one.t"
    seconds "$python" bench/whole_sight_pyephem.py "$work/n.csv" >>"$work/peer.t"
    seconds "$bench" --floor "$work/n.csv" >>"$work/floor.t"
done
ours_t="$(median <"$work/ours.t")"
peer_t="$(median <"$work/peer.t")"
floor_t="$(median <"$work/floor.t")"
printf '%-52s %9s %9s %9s\n' "wall time, $n whole sights (median of $runs)" ours PyEphem floor
printf '%-52s %8ss %8ss %8ss\n' "" "$ours_t" "$peer_t" "$floor_t"
awk -v a="$ours_t" -v b="$peer_t" 'BEGIN { printf "%-52s %9.2f\n", "PyEphem time / ours (above 1: ours faster)", b / a }'
if [[ ${#two[@]} -gt 0 ]]; then
    two_t="$(median <"$work/two.t")"
    printf '%-52s %8ss\n' "ours on two processors (taskset -c 0,1)" "$two_t"
    awk -v a="$two_t" -v b="$peer_t" 'BEGIN { printf "%-52s %9.2f\n", "PyEphem time / ours on two", b / a }'
    one_t="$(median <"$work/one.t")"
    printf '%-52s %8ss\n' "ours on one processor (taskset -c 0)" "$one_t"
    awk -v a="$one_t" -v b="$peer_t" 'BEGIN { printf "%-52s %9.2f\n", "PyEphem time / ours on one", b / a }'
fi

peak() {
    /usr/bin/time -f "%M" -o "$work/peak" "$sheet" --batch "$1" --summary >/dev/null 2>/dev/null ||
        true
    tail -1 "$work/peak"
}
printf '%-52s %9s %9s\n' "peak memory, KiB" "$n" $((2 * n))
printf '%-52s %9s %9s\n' "tohlu-sheet --batch --summary" "$(peak "$work/n.csv")" "$(peak "$work/2n.csv")"
