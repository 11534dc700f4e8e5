#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window program's command line: --help and --version print on standard
# output and exit 0 with no display at all, so without opening a window;
# misuse prints the usage on standard error and exits 2; Qt's own options
# still work. (tohlu-sheet's command line is tested with its other behaviour,
# in tests/sheet.)
# Usage: check_window_command_line.sh path/to/Tohlu
set -uo pipefail
tohlu="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export XDG_RUNTIME_DIR="$out"

# exit status | stream that holds the text | the text (grep -E) | arguments
# The other stream stays empty. A "window" row opens the window: it is still
# up when stopped, and its standard error never shows the text of a refusal.
# "nodisplay" runs without DISPLAY, WAYLAND_DISPLAY or a platform, where a
# program that tried to open its window would abort.
cases=(
    "0|stdout|^Usage: .*Tohlu \[options\]$|nodisplay --help"
    "0|stdout|^  -v, -V, --version  |nodisplay -h"
    "0|stdout|^Tohlu 1\.00$|nodisplay --version"
    "0|stdout|^Tohlu 1\.00$|nodisplay -v"
    "0|stdout|^Tohlu 1\.00$|nodisplay -V"
    "0|stdout|^Tohlu 1\.00$|nodisplay -platform offscreen --version"
    "0|stdout|^Usage: |nodisplay -style Fusion --help -reverse"
    "2|stderr|^Tohlu: Unknown option 'bogus'\.$|-platform offscreen --bogus"
    "2|stderr|^Usage: .*Tohlu \[options\]$|-platform offscreen --bogus"
    "2|stderr|^Tohlu: Unexpected argument 'sight\.csv'\.$|-platform offscreen sight.csv"
    "2|stderr|^Tohlu: Unknown option 'x'\.$|-platform offscreen -x"
    "124|window|^Tohlu: |-platform offscreen -style Fusion -reverse"
    "124|window|^Tohlu: |-platform offscreen -style=Fusion -qwindowtitle Sight"
    # Misuse is refused before a display is needed; no display at all is one
    # line and exit 1, never Qt's abort.
    "2|stderr|^Tohlu: Unknown option 'bogus'\.$|nodisplay --bogus"
    "2|stderr|^Tohlu: Unexpected argument 'sight\.csv'\.$|nodisplay sight.csv"
    "1|stderr|^Tohlu: no display to open the window on \(DISPLAY and WAYLAND_DISPLAY are unset\)$|nodisplay"
    "1|stderr|^Tohlu: no display to open the window on|nodisplay -style Fusion"
)

fail=0
for row in "${cases[@]}"; do
    IFS='|' read -r status stream text args <<<"$row"
    read -ra argv <<<"$args"
    env=()
    if [[ "${argv[0]:-}" == nodisplay ]]; then
        env=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
        argv=("${argv[@]:1}")
    fi
    timeout 3 env "${env[@]}" "$tohlu" "${argv[@]}" >"$out/stdout" 2>"$out/stderr"
    got=$?
    problems=()
    [[ $got == "$status" ]] || problems+=("exit status $got, not $status")
    if [[ $stream == window ]]; then
        grep -Eq -- "$text" "$out/stderr" && problems+=("refused: $(head -3 "$out/stderr")")
        [[ -s "$out/stdout" ]] && problems+=("unexpected stdout: $(head -3 "$out/stdout")")
    else
        for s in stdout stderr; do
            if [[ $s == "$stream" ]]; then
                grep -Eq -- "$text" "$out/$s" || problems+=("$s lacks /$text/")
            elif [[ -s "$out/$s" ]]; then
                problems+=("unexpected $s: $(head -3 "$out/$s")")
            fi
        done
    fi
    if ((${#problems[@]})); then
        printf 'FAIL Tohlu %s: %s\n' "$args" "${problems[*]}"
        fail=1
    else
        printf 'ok   Tohlu %s\n' "$args"
    fi
done
exit $fail
