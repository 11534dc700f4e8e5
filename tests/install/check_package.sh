#!/usr/bin/env bash
# Builds the Debian package into a temporary folder and checks its files and
# its control data.
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb="$(ls "$out"/tohlu_1.00_*.deb)"
echo "built $(basename "$deb")"

fail=0
contents="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/Tohlu ./usr/share/applications/org.tohlu.Tohlu.desktop \
         ./usr/share/icons/hicolor/32x32/apps/tohlu.png ./usr/share/metainfo/org.tohlu.Tohlu.metainfo.xml; do
    if grep -q " $f\$" <<<"$contents"; then echo "ok: $f"; else echo "missing: $f"; fail=1; fi
done

field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == tohlu ]] || { echo "Package: $(field Package)"; fail=1; }
[[ "$(field Version)" == 1.00 ]] || { echo "Version: $(field Version)"; fail=1; }
depends="$(field Depends)"
echo "Depends: $depends"
for dep in fonts-liberation libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    grep -q "\b$dep\b" <<<"$depends" || { echo "Depends lacks $dep"; fail=1; }
done
[[ "$(field Recommends)" == *fonts-wine* ]] || { echo "Recommends: $(field Recommends)"; fail=1; }
exit $fail
