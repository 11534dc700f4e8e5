#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tohlu for 64-bit Windows, cross-built on Debian 12.
#
#   scripts/windows.sh [build]   install what is missing, build the static Qt
#                                once (cached), cross-build Tohlu.exe and
#                                tohlu-sheet.exe, make the zip and installer
#   scripts/windows.sh test      the above, then check them under Wine
#
# The static Qt is Debian's own source of the host's Qt version, built with
# the host's Qt tools into a cache folder outside the tree
# (TOHLU_WINDOWS_CACHE, else ~/.cache/tohlu-windows) named by Qt's version,
# the compiler's and the configure options: a change of any builds a new
# one, and a folder is taken only when its build was whole (else built again).
# The programs and packages go to build-windows/ (TOHLU_WINDOWS_BUILD).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
what="${1:-build}"
case "$what" in
    build | test) ;;
    *)
        echo "usage: scripts/windows.sh [build | test]" >&2
        exit 2
        ;;
esac
jobs="$(nproc)"
cache="${TOHLU_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tohlu-windows}"
out="${TOHLU_WINDOWS_BUILD:-$root/build-windows}"
sudo=""
[[ "$(id -u)" == 0 ]] || sudo="sudo"
say() { echo "windows: $*"; }
source "$root/scripts/apt.sh"

bash "$root/scripts/install_packages.sh" "$root/scripts/windows-packages.txt"

# --- the static Qt for Windows -------------------------------------------------

qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
compiler_version="$(x86_64-w64-mingw32-g++-posix -dumpfullversion)"
host_cmake=/usr/lib/x86_64-linux-gnu/cmake
# What the window and the tool use, and no more; OpenGL and Direct2D stay on
# (the Windows platform plugin of this Qt does not build without them), and
# Debian's source has no tablet header.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
    -DFEATURE_tabletevent=OFF
    # The same bytes from any builder's cache, built at any time:
    # relocatable, Qt names no install prefix in its library (it finds its
    # folders from the program's); its own source and build folders are
    # mapped out of the file names the compiler records; and its MIME
    # database is compressed by its Perl script, whose gzip header holds no
    # time (CMake's archive writer stamps the time of the build).
    -DFEATURE_relocatable=ON -DQT_AVOID_CMAKE_ARCHIVING_API=ON
    "-DCMAKE_C_FLAGS=-ffile-prefix-map=@WORK@=qt"
    "-DCMAKE_CXX_FLAGS=-ffile-prefix-map=@WORK@=qt"
)
qt_key="$(printf '%s\n' "$qt_version" "$compiler_version" "${qt_options[@]}" \
    "$(sha256sum <"$root/cmake/mingw-w64-x86_64.cmake")" | sha256sum | cut -c1-12)"
qt_prefix="$cache/qt-${qt_version%%+*}-$qt_key"

deb_src_entry() {
    # The archive the host's Qt came from, as a source entry, when apt has
    # none for it yet.
    local line uri suite
    line="$(apt-cache policy qt6-base-dev | awk '/^ +[0-9]+ (http|https|file):/ {print $2, $3; exit}')"
    uri="${line%% *}"
    suite="${line#* }"
    suite="${suite%%/*}"
    [[ -n "$uri" && -n "$suite" ]] || { echo "windows: cannot tell where qt6-base-dev came from" >&2; exit 1; }
    if ! apt-get indextargets --format '$(CREATED_BY) $(SITE) $(RELEASE)' 2>/dev/null |
        grep -q "^Sources $uri/\? $suite\$"; then
        say "adding a deb-src entry for $uri $suite"
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$uri" "$suite" | $sudo tee /etc/apt/sources.list.d/tohlu-qt-source.sources >/dev/null
        apt_get update -qq
    fi
}

build_qt() {
    local work="$cache/work-$qt_key"
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work"
    deb_src_entry
    say "fetching Debian's source of Qt $qt_version"
    # apt checks each file against the archive's signed index.
    (cd "$work" && apt-get source -qq --download-only "qt6-base=$qt_version" >/dev/null)
    (cd "$work" && dpkg-source --no-check -x ./*.dsc src >/dev/null)
    say "building the static Qt for Windows with $jobs jobs (the first time only)"
    local started=$SECONDS
    cmake -S "$work/src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]//@WORK@/$work}" >"$work/configure.log" 2>&1 ||
        { tail -40 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
        { grep -m20 -B2 -A10 'error' "$work/build.log" >&2 || tail -40 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >/dev/null
    # Only a whole install is marked as one (Qt names its own prefix inside
    # its files, so it is installed where it stays).
    touch "$qt_prefix/.whole"
    rm -rf "$work"
    say "static Qt built in $((SECONDS - started)) s: $qt_prefix"
}

# One build at a time for each cache folder: a second run waits for the
# first and then takes its Qt and Swiss Ephemeris (the lock is let go once
# both are there).
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9
if [[ ! -f "$qt_prefix/.whole" ]]; then
    build_qt
else
    say "static Qt for Windows: $qt_prefix"
fi

# --- Swiss Ephemeris for Windows -----------------------------------------------

# The almanac's ephemeris: Debian's source of the host's libswe, its C files
# compiled for Windows into a static library as its own Makefile compiles
# them, cached as Qt is. Only the upstream tarball is fetched (--tar-only,
# checked against the archive's signed index): Debian's packaging of it
# builds the Linux shared library and names the Linux folder of the data
# files, which the Windows programs set for themselves. The library opens
# its files with the narrow fopen, which reads a name in the ANSI code page:
# dist/windows/swe_utf8_fopen.h, forced into each of its files, opens them
# by their Unicode names instead, from the folder the programs give in UTF-8,
# so the almanac works in any folder (C:\users\Zoë\...). Its source is as
# Debian has it.
swe_version="$(dpkg-query -W -f='${Version}' libswe-dev)"
swe_wrapper="$root/dist/windows/swe_utf8_fopen.h"
swe_flags=(-O2 -Wall -ffp-contract=off -include "$swe_wrapper")
swe_key="$(printf '%s\n' "$swe_version" "$compiler_version" "${swe_flags[@]//$root/}" \
    "$(sha256sum <"$swe_wrapper")" | sha256sum | cut -c1-12)"
swe_prefix="$cache/swe-${swe_version%%-*}-$swe_key"

build_swe() {
    local work="$cache/work-swe-$swe_key"
    rm -rf "$work" "$swe_prefix"
    mkdir -p "$work/objects" "$swe_prefix/include" "$swe_prefix/lib" "$swe_prefix/share"
    deb_src_entry
    say "fetching Debian's source of Swiss Ephemeris $swe_version"
    (cd "$work" && apt-get source -qq --download-only --tar-only "libswe=$swe_version" >/dev/null)
    tar -xzf "$work"/libswe_*.orig.tar.gz -C "$work"
    local src
    src="$(find "$work" -maxdepth 2 -name swephexp.h -printf '%h\n' | head -1)"
    [[ -n "$src" ]] || { echo "windows: no swephexp.h in Swiss Ephemeris' source" >&2; exit 1; }
    say "building Swiss Ephemeris for Windows"
    local file
    for file in swedate swehouse swejpl swemmoon swemplan sweph swephlib swecl swehel; do
        x86_64-w64-mingw32-gcc-posix "${swe_flags[@]}" -c "$src/$file.c" -o "$work/objects/$file.o" \
            2>>"$work/build.log" || { cat "$work/build.log" >&2; exit 1; }
    done
    x86_64-w64-mingw32-ar rcsD "$swe_prefix/lib/libswe.a" "$work"/objects/*.o
    cp "$src"/swephexp.h "$src"/sweodef.h "$swe_prefix/include/"
    # The licences the zip and the installer carry beside the data files:
    # Astrodienst's conditions and the AGPL-3.0 they name.
    cp "$src/LICENSE" "$src/agpl-3.0.txt" "$swe_prefix/share/"
    touch "$swe_prefix/.whole"
    rm -rf "$work"
    say "Swiss Ephemeris built: $swe_prefix"
}

if [[ ! -f "$swe_prefix/.whole" ]]; then
    build_swe
else
    say "Swiss Ephemeris for Windows: $swe_prefix"
fi
exec 9>&-

# --- Tohlu.exe and tohlu-sheet.exe, the zip and the installer ---------------

say "cross-building Tohlu.exe and tohlu-sheet.exe into $out"
if [[ ! -f "$out/build.ninja" ]] || ! grep -q "^TOHLU_WINDOWS_QT:PATH=$qt_prefix\$" "$out/CMakeCache.txt" ||
    ! grep -q "^TOHLU_WINDOWS_SWE:PATH=$swe_prefix\$" "$out/CMakeCache.txt"; then
    rm -rf "$out"
    cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOHLU_BUILD_TESTS=OFF \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
        -DTOHLU_WINDOWS_QT:PATH="$qt_prefix" -DCMAKE_PREFIX_PATH="$qt_prefix" \
        -DTOHLU_WINDOWS_SWE:PATH="$swe_prefix" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" >/dev/null
fi
# Both programs work the almanac; tohlu-almanac-lines prints its lines for
# the check to compare with the Linux build's.
cmake --build "$out" --parallel "$jobs" --target Tohlu tohlu-sheet tohlu-almanac-lines
rm -rf "$out/stage"
cmake --install "$out" --prefix "$out/stage" >/dev/null

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/CMakeCache.txt")"
zip_name="Tohlu-$version-windows-x64.zip"
setup_name="Tohlu-$version-setup.exe"
# The same tree makes the same zip: fixed times, no extra attributes, a
# fixed order.
(
    cd "$out/stage"
    epoch="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800)"
    touch -d "@$epoch" ./* ./ephe/*
    rm -f "../$zip_name.partial"
    TZ=UTC zip -X -q -D "../$zip_name.partial" Tohlu.exe tohlu-sheet.exe LICENSE.txt README.txt guide.txt \
        ephe/LICENSE.txt ephe/AGPL-3.0.txt ephe/sepl_18.se1 ephe/semo_18.se1 ephe/sefstars.txt
)
mv "$out/$zip_name.partial" "$out/$zip_name"
rm -f "$out/$setup_name"
makensis -V2 -INPUTCHARSET UTF8 "$out/tohlu.nsi"
[[ -s "$out/$setup_name" ]] || { echo "windows: makensis made no installer" >&2; exit 1; }
say "made $out/$zip_name and $out/$setup_name"

[[ "$what" == test ]] || exit 0
exec bash "$root/scripts/windows_check.sh" "$out" "$version"
