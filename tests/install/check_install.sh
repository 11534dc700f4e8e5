#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs into a temporary prefix and checks what a desktop and a shell need
# is there and valid: the programs, the launcher and its metadata, every icon
# at its size, and man pages that man reads without a warning.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
complain() { echo "$*"; fail=1; }
desktop="$prefix/share/applications/org.tohlu.Tohlu.desktop"
metainfo="$prefix/share/metainfo/org.tohlu.tohlu.metainfo.xml"

for program in Tohlu tohlu-sheet; do
    [[ -x "$prefix/bin/$program" ]] || complain "not installed or not executable: bin/$program"
done

# The hicolor set, each PNG the size its folder names, all from the one
# scalable artwork.
icons="$prefix/share/icons/hicolor"
for size in 16 22 24 32 48 64 128 256; do
    png="$icons/${size}x${size}/apps/tohlu.png"
    if [[ ! -f "$png" ]]; then complain "missing: ${size}x${size} icon"; continue; fi
    file "$png" | grep -q "PNG image data, $size x $size," || complain "not a $size x $size PNG: $(file -b "$png")"
done
grep -q '<svg' "$icons/scalable/apps/tohlu.svg" 2>/dev/null || complain "missing: scalable icon"
# The metainfo's icons are the theme's, at sizes it holds.
for size in 64 128; do
    grep -q "<icon type=\"stock\" width=\"$size\" height=\"$size\">tohlu</icon>" "$metainfo" ||
        complain "metainfo does not name the $size x $size icon"
done
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    complain "metainfo does not give the licence GPL-3.0-or-later"

grep -qx "Name=Tohlu Checker" "$desktop" || complain "desktop entry is not named Tohlu Checker"
grep -qx "Icon=tohlu" "$desktop" || complain "desktop entry's icon is not tohlu"
desktop-file-validate "$desktop" || fail=1
# Clean even to the pedantic checks: not one remark. Its verdict in UTF-8
# whatever the caller's locale (under C its tick is a question mark).
remarks="$(LC_ALL=C.UTF-8 appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)" || fail=1
echo "$remarks"
grep -q '^✔ Validation was successful\.$' <<<"$remarks" || complain "appstreamcli has remarks"
grep -qx "StartupNotify=true" "$desktop" || complain "desktop entry lacks StartupNotify=true"
sed -n '/<releases>/,/<\/releases>/p' "$metainfo" | grep -q '<description>' ||
    complain "metainfo has no release notes"

# man reads the installed (compressed) pages, and groff finds nothing to
# warn about in them.
for page in Tohlu tohlu-sheet; do
    gz="$prefix/share/man/man1/$page.1.gz"
    if [[ ! -f "$gz" ]]; then complain "missing: man page $page.1"; continue; fi
    warnings="$(zcat "$gz" | groff -ww -t -man -z 2>&1)"
    [[ -z "$warnings" ]] || complain "groff on $page.1: $warnings"
    text="$(MANWIDTH=80 man --warnings -l "$gz" 2>"$prefix/man.err")"
    [[ -s "$prefix/man.err" ]] && complain "man on $page.1: $(cat "$prefix/man.err")"
    grep -Eq "^ +$page +- " <<<"$text" || complain "$page.1 has no NAME line for $page"
    # Each option the program takes is described.
    options=(--help --version)
    [[ $page == tohlu-sheet ]] && options+=(--record --batch --summary)
    for option in "${options[@]}"; do
        grep -Eq -- "^ +(-[a-zA-Z], )*$option( |,|$)" <<<"$text" || complain "$page.1 does not describe $option"
    done
done

((fail == 0)) && echo "the install tree is whole"
exit $fail
