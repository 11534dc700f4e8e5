#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package into a temporary folder and checks it as a
# packager would: lintian with no error and no warning, the files a user
# expects, the control data, the hardening and stripping of the programs,
# and that the programs unpacked from it run.
set -euo pipefail
build="$1"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null
deb="$(ls "$out"/tohlu_*.deb)"
echo "built $(basename "$deb")"

fail=0
complain() { echo "$*"; fail=1; }

sanitized=0
grep -q '^TOHLU_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt" && sanitized=1

# Every tag lintian gives is shown (information too); an error or a warning
# fails the check, and so does any hardening tag (those are information).
lintian_ok=1
# Lintian leaves its temporary files (mldbm-*) behind: in this folder, removed
# with it.
mkdir "$out/lintian-tmp"
report="$(TMPDIR="$out/lintian-tmp" lintian --fail-on error,warning --display-info "$deb" 2>&1)" || lintian_ok=0
echo "lintian:"
grep -v '^running with root privileges' <<<"$report" || true
((lintian_ok)) || complain "lintian reports an error or a warning"
if ((sanitized)); then
    echo "a sanitizer build: its hardening is not checked"
else
    grep -q 'hardening' <<<"$report" && complain "lintian reports a hardening tag"
    # Each hardening flag dpkg-buildflags gives is on every compile of the
    # programs' sources.
    flags="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS)
$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CXXFLAGS)"
    hardening=($(tr ' ' '\n' <<<"$flags" | grep -E '^-(fstack-protector|Wformat|Werror=format|D_FORTIFY_SOURCE|Wdate-time)' | sort -u))
    echo "hardening flags of dpkg-buildflags: ${hardening[*]}"
    commands="$(grep -E '"command": .*/(app|sheet|reduction|worksheet|surface)/[^/"]*\.cpp"' "$build/compile_commands.json")"
    [[ -n "$commands" ]] || complain "no compile commands of the programs' sources"
    for flag in "${hardening[@]}"; do
        missing="$(grep -cv -- " $flag " <<<"$commands" || true)"
        ((missing == 0)) || complain "$missing compiles of the programs lack $flag"
    done
fi

# Reproducible: made again later from the same tree (its programs touched as
# a rebuild would), the package is the same byte for byte, and its time
# stamps are the last commit's.
sleep 1
touch "$build/app/Tohlu" "$build/sheet/tohlu-sheet"
again="$out/again"
env -u SOURCE_DATE_EPOCH cpack --config "$build/CPackConfig.cmake" -B "$again" >/dev/null
cmp -s "$deb" "$again"/tohlu_*.deb || complain "a second build of the package differs from the first"
if commit="$(git -C "$(dirname "${BASH_SOURCE[0]}")" log -1 --format=%ct 2>/dev/null)"; then
    stamp="$(date -u -d "@$commit" '+%Y-%m-%d %H:%M')"
    times="$(dpkg-deb -c "$deb" | awk '{print $4" "$5}' | sort -u)"
    [[ "$times" == "$stamp" ]] || complain "file times in the package: $times, not the last commit's $stamp"
fi

# Reproducible from any clone: the last commit cloned twice, into folders of
# other names and depths, built there and packaged, gives the same package
# byte for byte (the source and build folders' names, the checkout's file
# times and the order files were made in are all out of it). diffoscope
# shows where two differ. A sanitizer build leaves this to the plain one.
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if ((sanitized)); then
    echo "a sanitizer build: the package from two clones is compared by the plain build's check"
elif ! commit_id="$(git -C "$source_dir" rev-parse --verify HEAD 2>/dev/null)"; then
    echo "not a git checkout: no two clones to compare"
else
    started=$SECONDS
    clones=("$out/clone-one/tohlu" "$out/clone-two/a/longer/path/to/another-tohlu")
    for clone in "${clones[@]}"; do
        git clone --quiet --no-checkout "$source_dir" "$clone"
        git -C "$clone" -c advice.detachedHead=false checkout --quiet --detach "$commit_id"
        cmake -S "$clone" -B "$clone/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOHLU_BUILD_TESTS=OFF \
            -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$clone.log" 2>&1 &&
            cmake --build "$clone/build" --target Tohlu tohlu-sheet compressed_docs >>"$clone.log" 2>&1 &&
            env -u SOURCE_DATE_EPOCH cpack --config "$clone/build/CPackConfig.cmake" -B "$clone/package" \
                >>"$clone.log" 2>&1 || { tail -20 "$clone.log"; complain "a clone did not build"; }
    done
    one="$(ls "${clones[0]}"/package/tohlu_*.deb 2>/dev/null || true)"
    two="$(ls "${clones[1]}"/package/tohlu_*.deb 2>/dev/null || true)"
    if [[ -n "$one" && -n "$two" ]]; then
        if cmp -s "$one" "$two"; then
            echo "two clones of $commit_id in other folders give the same package ($((SECONDS - started)) s)"
        else
            complain "two clones of $commit_id in other folders give different packages"
            if command -v diffoscope >/dev/null; then
                diffoscope --no-progress --text - "$one" "$two" | head -60 || true
            fi
        fi
    fi
    rm -rf "$out/clone-one" "$out/clone-two"
fi

contents="$(dpkg-deb -c "$deb")"
files=(./usr/bin/Tohlu ./usr/bin/tohlu-sheet
       ./usr/share/applications/org.tohlu.Tohlu.desktop ./usr/share/metainfo/org.tohlu.tohlu.metainfo.xml
       ./usr/share/icons/hicolor/scalable/apps/tohlu.svg
       ./usr/share/man/man1/Tohlu.1.gz ./usr/share/man/man1/tohlu-sheet.1.gz
       ./usr/share/doc/tohlu/copyright ./usr/share/doc/tohlu/changelog.gz ./usr/share/doc/tohlu/guide.md)
for size in 16 22 24 32 48 64 128 256; do files+=("./usr/share/icons/hicolor/${size}x${size}/apps/tohlu.png"); done
for f in "${files[@]}"; do
    grep -q " $f\$" <<<"$contents" || complain "missing: $f"
done

field() { dpkg-deb -f "$deb" "$1"; }
version="$(field Version)"
[[ "$(field Package)" == tohlu ]] || complain "Package: $(field Package)"
[[ "$version" == 1.00 ]] || complain "Version: $version"
depends="$(field Depends)"
echo "Depends: $depends"
for dep in fonts-wine fonts-liberation libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || complain "Depends lacks $dep"
done
recommends="$(field Recommends)"
echo "Recommends: $recommends"
for dep in qt6-wayland qt6-translations-l10n; do
    grep -Eq "(^|, )$dep( |,|$)" <<<"$recommends" || complain "Recommends lacks $dep"
done

root="$out/root"
dpkg-deb -x "$deb" "$root"
doc="$root/usr/share/doc/tohlu"
# A program linked with Swiss Ephemeris needs its library and data files.
for program in Tohlu tohlu-sheet; do
    if readelf -dW "$root/usr/bin/$program" | grep -q 'NEEDED.*libswe'; then
        for dep in libswe2.0 swe-basic-data; do
            grep -Eq "(^|, )$dep( |,|$)" <<<"$depends" || complain "Depends lacks $dep ($program links libswe)"
        done
    fi
done
head -1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    complain "copyright is not in the machine-readable format"
grep -q '^License: GPL-3+$' "$doc/copyright" || complain "copyright does not name GPL-3+"
gzip -t "$doc/changelog.gz" || complain "changelog.gz is not gzip"
changelog_version="$(zcat "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version)"
[[ "$changelog_version" == "$version" ]] || complain "changelog's version $changelog_version, package's $version"

# Every place that names the version names the package's.
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.tohlu.tohlu.metainfo.xml" ||
    complain "metainfo lacks release $version"
for page in Tohlu tohlu-sheet; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH .* \"Tohlu $version\"" ||
        complain "$page.1 is not of Tohlu $version"
done

# Full RELRO (a GNU_RELRO segment and immediate binding), and stripped of
# symbols, .comment and .note.
for program in Tohlu tohlu-sheet; do
    elf="$root/usr/bin/$program"
    readelf -lW "$elf" | grep -q GNU_RELRO || complain "$program: no RELRO segment"
    readelf -dW "$elf" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || complain "$program: not bound at start-up"
    sections="$(readelf -SW "$elf")"
    for section in .symtab .comment .note; do
        grep -q " $section " <<<"$sections" && complain "$program: has $section"
    done
done

# The programs unpacked from the package run: the window's answers its
# version with no display, the command line reduces the first worked sight.
installed_version="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/Tohlu" --version)" ||
    complain "Tohlu --version failed"
[[ "$installed_version" == "Tohlu $version" ]] || complain "Tohlu --version: $installed_version"
sheet="$("$root/usr/bin/tohlu-sheet" 350 41.7 3 29.8 N 18 25.3 8 15 N 62 30 W)" || complain "tohlu-sheet failed"
grep -q 'Zn 089.1°' <<<"$sheet" || complain "tohlu-sheet does not give Zn 089.1° for the first worked sight"

((fail == 0)) && echo "the package is whole"
exit $fail
