#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the Windows build under Wine, beside the Linux build of the same
# tree:   scripts/windows_check.sh BUILD-WINDOWS VERSION
# (run by scripts/windows.sh test). tohlu-sheet.exe must give the Linux
# tool's bytes, status and messages (with CRLF line ends) on the worked
# sights, misuse, a generated batch and awkward files; Tohlu.exe must answer
# --version, open as the fixed "Tohlu Checker" window, print the first worked
# sight typed into it (read back through the clipboard) with every caption
# and worksheet line drawn whole and in its columns, and say --version and
# --help in a message box where no file or pipe takes them; both must work
# the almanac from folders named outside the code page, from the zip and
# installed either way (the user is named Zoë); the installer must install
# and uninstall silently, for all users and for one, into the folder /D=
# names, refuse a second installation in the other mode, and each
# uninstaller remove exactly its own installation. A picture of the window
# is kept as BUILD-WINDOWS/windows-window.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$(cd "$1" && pwd)"
version="$2"
linux="${TOHLU_LINUX_BUILD:-$root/build}"
say() { echo "windows check: $*"; }
failures=0
fail() {
    echo "windows check: FAIL $*" >&2
    failures=$((failures + 1))
}

# The Linux side, built as the suite builds it (quick when up to date).
TOHLU_BUILD_DIR="$linux" TOHLU_BUILD_TARGETS="tohlu-sheet Tohlu tohlu-screenshot tohlu-window-check batch_bench tohlu-almanac-lines" \
    bash "$root/scripts/setup.sh" >/dev/null

work="$(mktemp -d)"
pids=()
cleanup() {
    [[ -n "${WINEPREFIX:-}" ]] && timeout 20 "$wineserver" -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEARCH=win64 WINEPREFIX="$work/prefix" WINEDEBUG=-all
# Wine reads the command line and file names in the locale's character set:
# UTF-8, as a Windows user's text is Unicode.
export LC_ALL=C.UTF-8
# No .NET or HTML engine to fetch: the programs need neither.
export WINEDLLOVERRIDES="mscoree,mshtml="
# A user whose name is outside the ANSI code page's plain ASCII: the profile
# is C:\users\Zoë, and an installation for one user goes under it.
export USER=Zoë LOGNAME=Zoë
unset WAYLAND_DISPLAY

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
exec 3>&-
export DISPLAY=":$(cat "$work/display")"
openbox >/dev/null 2>&1 &
pids+=($!)

say "a new Wine prefix"
"$wine" wineboot -i >/dev/null 2>&1
"$wineserver" -w
# The fonts as Windows has them: Tahoma (Wine's own) installed as a system
# font, and Courier New answered by Liberation Mono, which has its metrics.
fonts="$WINEPREFIX/drive_c/windows/Fonts"
system_fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
for face in tahoma:Tahoma tahomabd:"Tahoma Bold"; do
    cp "/usr/share/wine/fonts/${face%%:*}.ttf" "$fonts/"
    "$wine" reg add "$system_fonts" /v "${face#*:} (TrueType)" /t REG_SZ /d "${face%%:*}.ttf" /f >/dev/null 2>&1
done
"$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "Courier New" /t REG_SZ \
    /d "Liberation Mono" /f >/dev/null 2>&1

sheet_linux="$linux/sheet/tohlu-sheet"
sheet_windows="$out/stage/tohlu-sheet.exe"
crlf() { perl -pe 's/\n/\r\n/'; }

# Runs both tools with the same arguments and input; the Windows one
# (sheet_exe, else the staged one) must give the same status and the same
# bytes, each line ending in CRLF.
same() {
    local name="$1" input="$2"
    shift 2
    local status_l=0 status_w=0
    (cd "$work" && "$sheet_linux" "$@" <"$input" >"$work/l.out" 2>"$work/l.err") || status_l=$?
    (cd "$work" && "$wine" "${sheet_exe:-$sheet_windows}" "$@" <"$input" >"$work/w.out" 2>"$work/w.err") ||
        status_w=$?
    if ((status_l != status_w)); then
        fail "$name: exit $status_w, on Linux $status_l"
    elif ! cmp -s <(crlf <"$work/l.out") "$work/w.out"; then
        fail "$name: the output differs from Linux's"
    elif ! cmp -s <(crlf <"$work/l.err") "$work/w.err"; then
        fail "$name: the messages differ from Linux's"
    fi
    checked=$((checked + 1))
}
checked=0

say "tohlu-sheet.exe beside the Linux tool"
fixtures=("$root"/tests/worksheet/fixtures/*.txt)
for fixture in "${fixtures[@]}"; do
    mapfile -t fields < <(sed -n '/^worksheet:/q; /^[A-Za-z]*: /s/^[A-Za-z]*: //p' "$fixture")
    same "$(basename "$fixture")" /dev/null "${fields[@]}"
    same "$(basename "$fixture") --record" /dev/null --record "${fields[@]}"
done
# The whole sight, the almanac read from the zip's ephemeris files beside
# the program.
same "a sight from the sextant" /dev/null --sight Body=Sun Date=2026-12-26 UT=14:23:05 \
    "Hs=27 15.9" IE=2.0 HE=3 LDeg=8 LMin=15 LName=S LoDeg=62 LoMin=30 LoName=W
same "a star's sight" /dev/null --sight "Body=Rigil Kentaurus" Date=2030-06-01 UT=23:59:59 \
    "Hs=40 00" HE=12ft LDeg=30 LMin=0 LName=S LoDeg=20 LoMin=0 LoName=E
# A fix's plotting sheets written into a folder named outside the code
# page, and the same files as on Linux (each run writes them afresh).
printf '%s\n' "Fix,UT,GHADeg,GHAMin,DecDeg,DecMin,DecName,HoDeg,HoMin,LDeg,LMin,LName,LoDeg,LoMin,LoName" \
    "A,20:00,40,0,20,0,N,57,20.0,40,0,N,70,0,W" "A,20:00,110,0,30,0,N,56,10.7,40,0,N,70,0,W" \
    >"$work/fix.csv"
mkdir -p "$work/πλοήγηση"
same "a fix plotted into a Unicode folder" /dev/null --batch fix.csv --summary --plot πλοήγηση
[[ -s "$work/πλοήγηση/fix-2-A.svg" && -s "$work/πλοήγηση/fix-2-A.pdf" ]] ||
    fail "the plots were not written into the Unicode folder"
# A folder that is not there yet, with the trailing separator PowerShell's
# Tab completion writes: made, with the one above it.
same "a fix plotted into a folder to be made" /dev/null --batch fix.csv --summary \
    --plot 'plots\νέα\'
[[ -s "$work/plots/νέα/fix-2-A.svg" ]] || fail "the plots were not written into the folder made"
same "--version" /dev/null --version
same "--help" /dev/null --help
same "an unknown option" /dev/null --bogus
same "twelve field texts" /dev/null 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30
same "a degrees field beyond its limit" /dev/null 999 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W
same "a comma for the point" /dev/null 350 41,7 3 29.8 N 18 25.3 8 15 N 62 30 W

"$linux/bench/batch_bench" --write 5000 >"$work/sights.csv"
crlf <"$work/sights.csv" >"$work/sights-crlf.csv"
same "5000 sights, CRLF" /dev/null --batch sights-crlf.csv
same "5000 sights, summary" /dev/null --batch sights-crlf.csv --summary
same "5000 sights, LF" /dev/null --batch sights.csv
same "5000 sights from standard input" "$work/sights-crlf.csv" --batch - --summary
# The record prints the unrounded azimuth (Z, and the cosine it came from)
# to 17 digits, where Windows' C library differs from glibc in the last
# digit or two now and then; every other figure must be the same.
(cd "$work" && "$sheet_linux" --batch sights.csv --record | grep -v '^\(Z\|CosVal\) ' >l.rec) || true
(cd "$work" && "$wine" "$sheet_windows" --batch sights.csv --record | tr -d '\r' |
    grep -v '^\(Z\|CosVal\) ' >w.rec) || true
cmp -s "$work/l.rec" "$work/w.rec" || fail "5000 sights, record: a figure differs from Linux's"
for file in "$root"/fuzz/corpus/batch/*; do
    same "$(basename "$file")" "$file" --batch -
    same "$(basename "$file") summary" "$file" --batch - --summary --totals
done
# A Ctrl-Z is a byte like any other, not the end of the file; a CR alone
# ends a line.
head -1 "$work/sights.csv" >"$work/awkward.csv"
printf '350,41.7,3,29.8,N,18,25.3,8,\x1a15,N,62,30,W\r\n\x1a\r350,41.7,3,29.8,N,18,25.3,8,15,N,62,30,W\r' \
    >>"$work/awkward.csv"
same "a Ctrl-Z and CR line ends" /dev/null --batch awkward.csv
same "a folder" /dev/null --batch .
same "a file that is not there" /dev/null --batch missing.csv

# Unicode: the arguments and file names as the user typed them, never
# through the ANSI code page (which turns ３ into 3, − into -, and a Greek
# name into ?s??s?): the same look-alikes refused as on Linux, with the same
# bytes of every message, and a file opened by its Unicode name.
cp "$work/sights.csv" "$work/άσκηση.csv"
sight=(350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W)
same "fullwidth digits" /dev/null ３５０ "${sight[@]:1}"
same "a fullwidth full stop" /dev/null 350 41．7 "${sight[@]:2}"
same "a fullwidth N" /dev/null "${sight[@]:0:4}" Ｎ "${sight[@]:5}"
same "a minus sign" /dev/null "${sight[@]:0:5}" −5 "${sight[@]:6}"
same "a degree sign" /dev/null 350 "41°" "${sight[@]:2}"
same "a Greek file name" /dev/null --batch άσκηση.csv --summary
same "a missing file, named with an umlaut" /dev/null --batch fehlt-ü.csv
# In a console (a terminal here, which Wine gives the program as one) the
# worksheet shows as on Linux: its degree signs as °, not as Â°.
# A console as wide as the longest line: a narrower one wraps it.
visible() { script -qec "stty cols 200 rows 50; $1" /dev/null </dev/null | perl -pe 's/\e\[[0-9;?]*[A-Za-z]|\e\][^\a]*\a|\r//g'; }
visible "$(printf '%q ' "$sheet_linux" "${sight[@]}")" >"$work/l.console"
visible "$(printf '%q ' "$wine" "$sheet_windows" "${sight[@]}")" >"$work/w.console"
grep -q "°" "$work/l.console" || fail "the Linux worksheet in a terminal shows no degree sign"
cmp -s "$work/l.console" "$work/w.console" || fail "a console shows other text than a Linux terminal"
checked=$((checked + 1))
# Through a pipe from a console the text is in the console's code page (437
# here), which the programs reading it there (more, findstr, PowerShell)
# take it in: the degree sign as its ° (byte F8), not as UTF-8's two bytes,
# which they would show as ┬░. Into a file it is UTF-8, as above.
script -qec "$(printf '%q ' "$wine" "$sheet_windows" "${sight[@]}") | cat >$(printf '%q' "$work/w.piped")" \
    /dev/null </dev/null >/dev/null
"$sheet_linux" "${sight[@]}" >"$work/l.piped"
iconv -f CP437 -t UTF-8 <"$work/w.piped" | tr -d '\r' | cmp -s - "$work/l.piped" ||
    fail "a pipe from a console has other text than in the console's code page 437: $(head -c 300 "$work/w.piped" | od -c | sed -n 9,12p)"
checked=$((checked + 1))

say "the almanac from the zip's ephemeris files beside the Linux build's"
mkdir -p "$work/zip"
unzip -q "$out/Tohlu-$version-windows-x64.zip" -d "$work/zip"
status=0
"$wine" "$out/tools/tohlu-almanac-lines.exe" "$("$wine" winepath -w "$work/zip/ephe" 2>/dev/null | tr -d '\r')" \
    >"$work/almanac-w.txt" 2>"$work/almanac-w.err" || status=$?
"$linux/tools/tohlu-almanac-lines" >"$work/almanac-l.txt"
if ((status != 0)); then
    fail "tohlu-almanac-lines.exe: exit $status: $(head -3 "$work/almanac-w.err")"
elif ! cmp -s <(crlf <"$work/almanac-l.txt") "$work/almanac-w.txt"; then
    fail "the almanac's lines differ from Linux's: $(diff <(crlf <"$work/almanac-l.txt") "$work/almanac-w.txt" | head -4)"
else
    say "$(wc -l <"$work/almanac-l.txt") almanac lines the same"
fi

# The almanac wherever the programs are: Swiss Ephemeris opens its files by
# their Unicode names. From the zip unpacked into a folder of the user named
# Zoë and into one named in Greek and Chinese, the Sun's sight and a batch
# of the Sun, the Moon, a planet and a star (the planets', the Moon's files
# and the star catalogue) as on Linux. A copy of tohlu-sheet.exe without its
# resources, and so without the manifest's UTF-8 code page (which Windows
# before 10 version 1903 does not read), too.
whole_sight=(--sight Body=Sun Date=2026-12-26 UT=14:23:05 "Hs=27 15.9" IE=2.0 HE=3 LDeg=8 LMin=15 LName=S
    LoDeg=62 LoMin=30 LoName=W)
printf '%s\n' "Body,Date,UT,Hs,IE,HE,Limb,LDeg,LMin,LName,LoDeg,LoMin,LoName" \
    "Sun,2026-12-26,14:23:05,27 15.9,2.0,3,L,8,15,S,62,30,W" "Moon,2026-12-26,20:10:00,35 12.0,0,3,U,8,15,S,62,30,W" \
    "Jupiter,2026-12-26,23:10:00,40 05.0,0,3,,8,15,S,62,30,W" "Vega,2026-12-26,22:30:00,20 05.0,0,3,,40,15,N,62,30,W" \
    >"$work/bodies.csv"
almanac_from() {
    local name="$1"
    sheet_exe="$2"
    same "$name: the Sun's sight" /dev/null "${whole_sight[@]}"
    same "$name: the bodies of a batch" /dev/null --batch bodies.csv --summary
    grep -q "Swiss\|ephemeris" "$work/w.err" && fail "$name: $(head -2 "$work/w.err")"
    sheet_exe=""
}
drive_c="$WINEPREFIX/drive_c"
for folder in "users/Zoë/Tohlu" "航海/Ωμέγα"; do
    mkdir -p "$drive_c/$folder"
    unzip -q "$out/Tohlu-$version-windows-x64.zip" -d "$drive_c/$folder"
    almanac_from "$folder" "$drive_c/$folder/tohlu-sheet.exe"
done
plain="$drive_c/航海/Ωμέγα"
x86_64-w64-mingw32-objcopy --remove-section=.rsrc "$plain/tohlu-sheet.exe" "$plain/tohlu-sheet-plain.exe"
x86_64-w64-mingw32-objcopy --remove-section=.rsrc "$plain/Tohlu.exe" "$plain/Tohlu-plain.exe"
almanac_from "without the manifest" "$plain/tohlu-sheet-plain.exe"
say "$checked runs compared"

say "the programs' manifests and version information"
# Whether the file holds the text in UTF-16 (as Windows' resources do).
holds_utf16() {
    perl -MEncode -0777 -ne 'BEGIN { $t = encode("UTF-16LE", decode("UTF-8", shift)) } exit(index($_, $t) < 0)' \
        "$1" "$2"
}
for exe in Tohlu tohlu-sheet; do
    for text in '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' \
        '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>' \
        '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' '<requestedExecutionLevel level="asInvoker"'; do
        grep -qaF "$text" "$out/stage/$exe.exe" || fail "$exe.exe's manifest lacks $text"
    done
    # UTF-16, as the version information holds its texts.
    holds_utf16 "OriginalFilename" "$out/stage/$exe.exe" && holds_utf16 "$exe.exe" "$out/stage/$exe.exe" ||
        fail "$exe.exe has no version information naming it"
    # The builder's folders (the Qt and Swiss Ephemeris caches, the tree)
    # are nowhere in a program, which is the same from any builder.
    for folder in "$(dirname "$(sed -n 's/^TOHLU_WINDOWS_QT:PATH=//p' "$out/CMakeCache.txt")")" "$root" "$HOME"; do
        if grep -qaF "$folder" "$out/stage/$exe.exe" || holds_utf16 "$folder" "$out/stage/$exe.exe"; then
            fail "$exe.exe names the builder's folder $folder"
        fi
    done
done

say "Tohlu.exe"
status=0
"$wine" "$out/stage/Tohlu.exe" --version >"$work/version" 2>&1 || status=$?
[[ $status == 0 ]] && cmp -s "$work/version" <("$linux/app/Tohlu" --version | crlf) ||
    fail "Tohlu.exe --version: \"$(cat "$work/version")\", exit $status"
# With nowhere to write, the answer is a message box, which Enter closes,
# and the exit status is the same: started with no handles (from Explorer,
# or a Command Prompt, which gives a window's program none and goes on to
# its prompt), or with a console's it was not started in (PowerShell's).
# Wine's trace of the box gives its text.
box_answer() {
    local name="$1" want_status="$2" want_text="$3" command="$4" status=0
    (cd "$out/stage" && export WINEDEBUG=trace+msgbox && eval "$command") >"$work/box.out" 2>&1 &
    local runner=$!
    if box="$(timeout 30 xdotool search --sync --name '^Tohlu$' | head -1)" && [[ -n "$box" ]]; then
        xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
        xdotool key Return
    else
        fail "$name: no message box"
    fi
    wait "$runner" || status=$?
    # (script gives the status of what it ran)
    ((status == want_status)) || fail "$name: exit $status, not $want_status"
    grep -qF "MSGBOX_OnInit L\"$want_text" "$work/box.out" ||
        fail "$name: the box does not begin \"$want_text\": $(grep -o 'MSGBOX_OnInit.\{0,60\}' "$work/box.out")"
}
box_answer "--version with no handles" 0 "Tohlu $version\"" '"$wine" start /wait /unix Tohlu.exe --version'
box_answer "a misuse with no handles" 2 "Tohlu: Unknown option 'bogus'.\\nUsage: " \
    '"$wine" start /wait /unix Tohlu.exe --bogus'
box_answer "--help in a console" 0 "Usage: " \
    'script -qec "$wine cmd /c Tohlu.exe --help" /dev/null </dev/null'

"$wine" "$out/stage/Tohlu.exe" >/dev/null 2>&1 &
if ! window="$(timeout 60 xdotool search --sync --name '^Tohlu Checker$' | head -1)" || [[ -z "$window" ]]; then
    fail "Tohlu.exe showed no window \"Tohlu Checker\""
else
    sleep 2
    geometry="$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
    [[ "$geometry" == 672x363 ]] || fail "the window is $geometry, not 672x363"
    # Centred on the 1280 x 1024 screen (its title bar above it).
    read -r left top < <(xwininfo -id "$window" |
        awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
    if ((left + 336 < 636 || left + 336 > 644 || top + 181 < 490 || top + 181 > 540)); then
        fail "the window is not centred: its corner is at $left, $top"
    fi
    # Fixed: the window manager is offered neither maximise nor resize.
    if xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | grep -q 'MAXIMIZE\|RESIZE'; then
        fail "the window may be maximised or resized"
    fi
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    sleep 0.5
    # The first worked sight, typed as a user types it: the lists keep their
    # first items (N, N, W).
    # (by name: the folder holds others, some with a warning after them)
    first_sight="$root/tests/worksheet/fixtures/example1_east_of_meridian.txt"
    mapfile -t fields < <(sed -n '/^worksheet:/q; /^[A-Za-z]*: /s/^[A-Za-z]*: //p' "$first_sight")
    for i in 0 1 2 3 5 6 7 8 10 11; do
        xdotool type --delay 20 "${fields[$i]}"
        xdotool key Tab
        [[ $i == 3 || $i == 8 ]] && xdotool key Tab
    done
    xdotool key alt+h
    sleep 1.5
    "$linux/tools/tohlu-window-check" grab "$window" "$out/windows-window.png" 2>/dev/null ||
        fail "no picture of the window"
    # Copy worksheet, from the window's menu opened by the keyboard.
    xdotool key shift+F10
    sleep 0.5
    xdotool key Down Return
    sleep 0.5
    "$linux/tools/tohlu-window-check" clipboard 2>/dev/null | tr -d '\r' >"$work/copied.txt" || true
    "$sheet_linux" "${fields[@]}" >"$work/sheet.txt"
    cmp -s "$work/copied.txt" "$work/sheet.txt" ||
        fail "Copy worksheet gave other text than the worksheet of the first worked sight"
    QT_QPA_PLATFORM=xcb "$linux/tools/tohlu-screenshot" "$work/linux-window.png" 2>/dev/null
    if ! "$linux/tools/tohlu-window-check" compare "$out/windows-window.png" "$work/sheet.txt" \
        "$work/linux-window.png" >"$work/compare.txt" 2>/dev/null; then
        grep FAIL "$work/compare.txt" >&2 || true
        fail "the window is not drawn as on Linux"
    fi
    grep -v '^ok   caption' "$work/compare.txt" | sed 's/^/  /'
    # A sight the method stops on (all empty: a meridian angle of zero) is
    # answered by a message box, which Enter closes.
    xdotool key alt+a alt+h
    if box="$(timeout 10 xdotool search --sync --name '^Tohlu$' | head -1)" && [[ -n "$box" ]]; then
        xdotool key Return
        sleep 0.5
        ! xdotool search --onlyvisible --name '^Tohlu$' >/dev/null 2>&1 || fail "Enter left the message box open"
    else
        fail "an empty sight gave no message box"
    fi
    xdotool key ctrl+q
fi
timeout 30 "$wineserver" -w || fail "Tohlu.exe did not end on Ctrl+Q"

say "F2's sight worked by Tohlu.exe in a folder named in Greek and Chinese"
# The copy without its manifest, whose UTF-8 code page would open the files
# by their names too: the almanac's own opening must.
(cd "$plain" && "$wine" Tohlu-plain.exe >/dev/null 2>&1) &
if ! window="$(timeout 60 xdotool search --sync --name '^Tohlu Checker$' | head -1)" || [[ -z "$window" ]]; then
    fail "Tohlu-plain.exe showed no window"
else
    sleep 2
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key F2
    if ! sight_window="$(timeout 30 xdotool search --sync --name '^Tohlu Sight$' | head -1)" ||
        [[ -z "$sight_window" ]]; then
        fail "F2 opened no window \"Tohlu Sight\""
    else
        xdotool windowactivate --sync "$sight_window" >/dev/null 2>&1 || true
        sleep 0.5
        # The Sun's sight in tab order from the Body list (which keeps the
        # Sun), the lists kept (on the arc, m, Lower limb).
        for text in "" 2026-12-26 14:23:05 27 15.9 2.0 "" 3; do
            [[ -n "$text" ]] && xdotool type --delay 20 "$text"
            xdotool key Tab
        done
        xdotool key alt+w
        sleep 1.5
        # A refusal would be a message box and no sheet to copy.
        if xdotool search --onlyvisible --name '^Tohlu$' >/dev/null 2>&1; then
            fail "Work gave a message, not the sheet"
            xdotool key Return
        fi
        xdotool key alt+c
        sleep 0.5
        "$linux/tools/tohlu-window-check" clipboard 2>/dev/null | tr -d '\r' >"$work/sight-copied.txt" || true
        "$sheet_linux" "${whole_sight[@]}" 2>/dev/null | sed '/INTERCEPT and AZIMUTH/,$d' |
            sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' >"$work/sight-sheet.txt"
        sed -i -e :a -e '/^\n*$/{$d;N;ba' -e '}' "$work/sight-copied.txt"
        [[ -s "$work/sight-sheet.txt" ]] && cmp -s "$work/sight-copied.txt" "$work/sight-sheet.txt" ||
            fail "F2's Work and Copy gave other lines than the Linux tool's sheet: $(head -4 "$work/sight-copied.txt")"
    fi
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key ctrl+q
fi
timeout 30 "$wineserver" -w || fail "Tohlu-plain.exe did not end on Ctrl+Q"

say "the installer, for all users and for one"
setup="$out/Tohlu-$version-setup.exe"
menu_all="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tohlu Checker.lnk"
[[ -d "$drive_c/users/Zoë" ]] || fail "the user's folder is not C:\\users\\Zoë"
menu_user="$drive_c/users/Zoë/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tohlu Checker.lnk"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tohlu'
installed_files=(Tohlu.exe tohlu-sheet.exe LICENSE.txt README.txt guide.txt "Uninstall Tohlu.exe"
    ephe/sepl_18.se1 ephe/semo_18.se1 ephe/sefstars.txt ephe/LICENSE.txt ephe/AGPL-3.0.txt)
# The folder the list's entry names, exported as Unicode (reg query says
# it in the ANSI code page, which holds no Ω).
install_location() {
    "$wine" reg export "$1\\$key" 'C:\entry.reg' /y >/dev/null 2>&1 || return 0
    iconv -f UTF-16 -t UTF-8 <"$drive_c/entry.reg" | tr -d '\r' |
        sed -n 's/^"InstallLocation"="\(.*\)"$/\1/p' | sed 's/\\\\/\\/g'
}
in_prefix() { "$wine" winepath -u "$1" 2>/dev/null | tr -d '\r' | sed 's:/$::'; }
# The installation of a mode: all users (HKLM, the Start menu of all) or
# the one user (HKCU, the user's own Start menu).
menu_of() { if [[ "$1" == HKLM ]]; then echo "$menu_all"; else echo "$menu_user"; fi; }
# Installs silently in the mode, into the folder if one is given (/D=);
# the installer's exit status in installer_status.
install() {
    local mode="$1" folder="${2:-}"
    installer_status=0
    "$wine" "$setup" /S "/$mode" ${folder:+"/D=$folder"} >/dev/null 2>&1 || installer_status=$?
    timeout 120 "$wineserver" -w || fail "$mode: the installer did not end"
}
# The uninstaller of the installation in the folder, started directly, as a
# user may start it (no mode named: it must know its own).
uninstall() {
    "$wine" "$1\\Uninstall Tohlu.exe" /S >/dev/null 2>&1 || fail "$1: the uninstaller failed"
    timeout 120 "$wineserver" -w || fail "$1: the uninstaller did not end"
}
installed() {
    local what="$1" hive="$2" folder="$3" unix
    unix="$(in_prefix "$folder")"
    for file in "${installed_files[@]}"; do
        [[ -f "$unix/$file" ]] || fail "$what: $file not installed in $folder"
    done
    [[ -f "$(menu_of "$hive")" ]] || fail "$what: no Start-menu entry \"Tohlu Checker\""
    "$wine" reg query "$hive\\$key" /v DisplayName 2>/dev/null | grep -q "Tohlu Checker" ||
        fail "$what: not in Windows' list of programs"
    [[ "$(install_location "$hive")" == "$folder" ]] ||
        fail "$what: the list's entry names $(install_location "$hive"), not $folder"
}
not_installed() {
    local what="$1" hive="$2" folder="$3"
    [[ ! -e "$(in_prefix "$folder")" ]] || fail "$what: $folder is there: $(ls "$(in_prefix "$folder")")"
    [[ ! -e "$(menu_of "$hive")" ]] || fail "$what: a Start-menu entry is there"
    ! "$wine" reg query "$hive\\$key" >/dev/null 2>&1 || fail "$what: in Windows' list of programs"
}
# An installation in the other mode made as another user would make it
# (whose installer cannot see this one's entry): the entry of this mode
# put aside while it is installed.
install_beside() {
    local mode="$1" aside="$2"
    "$wine" reg export "$aside\\$key" 'C:\aside.reg' /y >/dev/null 2>&1 && "$wine" reg delete "$aside\\$key" /f >/dev/null 2>&1 ||
        fail "the entry in $aside could not be put aside"
    install "$mode"
    ((installer_status == 0)) || fail "$mode beside the other mode: the installer failed ($installer_status)"
    "$wine" reg import 'C:\aside.reg' >/dev/null 2>&1 || fail "the entry in $aside could not be put back"
}
programs_all='C:\Program Files\Tohlu'
programs_user='C:\users\Zoë\AppData\Local\Programs\Tohlu'
navigation='C:\Navigation\Ωμέγα'

# For all users into the folder /D= names (not Program Files), where the
# almanac works; then no installation for one user beside it.
install AllUsers "$navigation"
((installer_status == 0)) || fail "AllUsers /D=: the installer failed ($installer_status)"
installed "AllUsers into $navigation" HKLM "$navigation"
[[ ! -e "$(in_prefix "$programs_all")" ]] || fail "AllUsers /D=: installed into Program Files"
almanac_from "installed into $navigation" "$(in_prefix "$navigation")/tohlu-sheet.exe"
install CurrentUser
((installer_status == 2)) || fail "CurrentUser beside AllUsers: exit $installer_status, not 2"
not_installed "CurrentUser beside AllUsers" HKCU "$programs_user"
# Interactively the refusal is a message on leaving the folder's page, which
# stays (Back leads to the other mode); cancelled, nothing is installed.
(export WINEDEBUG=trace+msgbox && "$wine" "$setup" /CurrentUser) >"$work/setup.out" 2>&1 &
setup_runner=$!
if page="$(timeout 60 xdotool search --sync --name '^Tohlu Checker Setup' | head -1)" && [[ -n "$page" ]]; then
    xdotool windowactivate --sync "$page" >/dev/null 2>&1 || true
    sleep 0.5
    # I Agree, Next (for the user alone, as /CurrentUser chose), Install;
    # then the message's OK, and Cancel.
    for press in Return Return Return Return Escape; do
        xdotool key "$press"
        sleep 2
    done
else
    fail "the installer showed no window"
fi
wait "$setup_runner" || true
timeout 60 "$wineserver" -w || fail "the cancelled installer did not end"
[[ "$(grep -c 'MSGBOX_OnInit L"Tohlu Checker is already installed for all users, in C:\\\\Navigation\\\\' "$work/setup.out")" == 1 ]] ||
    fail "CurrentUser beside AllUsers, interactively: not one message naming the installation: $(grep -o 'MSGBOX_OnInit.\{0,90\}' "$work/setup.out")"
not_installed "CurrentUser beside AllUsers, cancelled" HKCU "$programs_user"
installed "AllUsers, after a refused CurrentUser" HKLM "$navigation"
uninstall "$navigation"
not_installed "AllUsers uninstalled" HKLM "$navigation"

# For the one user, by default under C:\users\Zoë, where the almanac works;
# then no installation for all users beside it.
install CurrentUser
((installer_status == 0)) || fail "CurrentUser: the installer failed ($installer_status)"
installed CurrentUser HKCU "$programs_user"
almanac_from "installed for Zoë" "$(in_prefix "$programs_user")/tohlu-sheet.exe"
install AllUsers
((installer_status == 2)) || fail "AllUsers beside CurrentUser: exit $installer_status, not 2"
not_installed "AllUsers beside CurrentUser" HKLM "$programs_all"

# Both, as two users may have made them: each uninstaller, started
# directly, removes its own installation and leaves the other whole.
install_beside AllUsers HKCU
installed "AllUsers beside CurrentUser's" HKLM "$programs_all"
uninstall "$programs_user"
not_installed "CurrentUser's uninstaller" HKCU "$programs_user"
installed "AllUsers after CurrentUser's uninstaller" HKLM "$programs_all"
install_beside CurrentUser HKLM
installed "CurrentUser beside AllUsers'" HKCU "$programs_user"
uninstall "$programs_all"
not_installed "AllUsers' uninstaller" HKLM "$programs_all"
installed "CurrentUser after AllUsers' uninstaller" HKCU "$programs_user"
uninstall "$programs_user"
not_installed "CurrentUser uninstalled" HKCU "$programs_user"

say "the zip"
unzip -Z1 "$out/Tohlu-$version-windows-x64.zip" | sort >"$work/zip-list"
printf '%s\n' LICENSE.txt README.txt Tohlu.exe guide.txt tohlu-sheet.exe ephe/LICENSE.txt \
    ephe/AGPL-3.0.txt ephe/sepl_18.se1 ephe/semo_18.se1 ephe/sefstars.txt | sort | cmp -s - "$work/zip-list" ||
    fail "the zip holds: $(tr '\n' ' ' <"$work/zip-list")"

# Reproducible from any clone: the last commit cloned twice, into folders of
# other names and depths, cross-built there with the same static Qt, gives
# the same zip and the same installer byte for byte.
if commit_id="$(git -C "$root" rev-parse --verify HEAD 2>/dev/null)"; then
    say "the zip and the installer from two clones of $commit_id"
    started=$SECONDS
    clones=("$work/clone-one/tohlu" "$work/clone-two/a/longer/path/to/another-tohlu")
    for clone in "${clones[@]}"; do
        git clone --quiet --no-checkout "$root" "$clone"
        git -C "$clone" -c advice.detachedHead=false checkout --quiet --detach "$commit_id"
        TOHLU_WINDOWS_BUILD="$clone/build-windows" bash "$clone/scripts/windows.sh" build >"$clone.log" 2>&1 ||
            { tail -20 "$clone.log" >&2; fail "a clone did not build"; }
    done
    for file in "Tohlu-$version-windows-x64.zip" "Tohlu-$version-setup.exe"; do
        one="${clones[0]}/build-windows/$file" two="${clones[1]}/build-windows/$file"
        if [[ ! -f "$one" || ! -f "$two" ]]; then
            fail "a clone made no $file"
        elif ! cmp -s "$one" "$two"; then
            fail "two clones in other folders give different $file"
            command -v diffoscope >/dev/null && { diffoscope --no-progress --text - "$one" "$two" | head -60 >&2 || true; }
        fi
    done
    say "two clones built and compared in $((SECONDS - started)) s"
else
    say "not a git checkout: no two clones to compare"
fi

if ((failures)); then
    say "$failures failed"
    exit 1
fi
say "all passed; the window's picture: $out/windows-window.png"
