#!/usr/bin/env bash
# Installs into a temporary prefix and checks what a desktop needs is there
# and valid.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
for f in bin/Tohlu share/applications/org.tohlu.Tohlu.desktop share/icons/hicolor/32x32/apps/tohlu.png \
         share/metainfo/org.tohlu.Tohlu.metainfo.xml; do
    if [[ -e "$prefix/$f" ]]; then echo "ok: $f"; else echo "missing: $f"; fail=1; fi
done
[[ -x "$prefix/bin/Tohlu" ]] || { echo "not executable: bin/Tohlu"; fail=1; }
file "$prefix/share/icons/hicolor/32x32/apps/tohlu.png" | grep -q "32 x 32" ||
    { echo "icon is not 32 x 32"; fail=1; }
grep -qx "Name=Tohlu Checker" "$prefix/share/applications/org.tohlu.Tohlu.desktop" ||
    { echo "desktop entry is not named Tohlu Checker"; fail=1; }
grep -q '<release version="1.00"' "$prefix/share/metainfo/org.tohlu.Tohlu.metainfo.xml" ||
    { echo "metainfo lacks release 1.00"; fail=1; }
desktop-file-validate "$prefix/share/applications/org.tohlu.Tohlu.desktop" || fail=1
appstreamcli validate --no-net "$prefix/share/metainfo/org.tohlu.Tohlu.metainfo.xml" || fail=1
exit $fail
