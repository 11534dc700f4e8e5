#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tohlu in a web browser: the core compiled to WebAssembly by Debian's
# emscripten, and the static page around it.
#
#   scripts/web.sh [build]   install what is missing, build the page into
#                            build-web/site (TOHLU_WEB_BUILD names another
#                            folder than build-web)
#   scripts/web.sh serve     the above, then serve the page on localhost
#                            (TOHLU_WEB_PORT, else 8211) and print its address
#   scripts/web.sh test      the above, then the page's checks in headless
#                            Chromium (installed for them, and Debian's npm
#                            where no npm is on the PATH; the command-line
#                            tool they compare with: TOHLU_SHEET, else
#                            build/sheet/tohlu-sheet; the sight window's table
#                            of its fields: TOHLU_SIGHT_FIELD_TABLE, else
#                            build/tests/web/sight_field_table);
#                            more words go to node --test, such as
#                            --test-name-pattern=axe
#   scripts/web.sh bench     the page's three targets, measured in Chromium
#
# The folder build-web/site is the whole page: any static web host serves it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
what="${1:-build}"
case "$what" in
    build | serve | test | bench) ;;
    *)
        echo "usage: scripts/web.sh [build | serve | test | bench]" >&2
        exit 2
        ;;
esac
out="${TOHLU_WEB_BUILD:-$root/build-web}"
site="$out/site"
say() { echo "web: $*"; }

# What building needs; what only the checks need comes after the build.
bash "$root/scripts/install_packages.sh" "$root/scripts/web-packages.txt"
# Debian's emscripten runs its JavaScript tools with the node on the PATH,
# which finds Debian's own node modules (acorn) only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# --- Swiss Ephemeris for the page --------------------------------------------

# The almanac's ephemeris: Debian's source of the host's libswe (only its
# upstream tarball, checked against the archive's signed index), its C files
# compiled by emscripten into a static library as its own Makefile compiles
# them, kept in a cache under the build folder (TOHLU_WEB_SWE_CACHE names
# another). Its data files are Debian's swe-basic-data, served by the page.
started=$SECONDS
swe_version="$(dpkg-query -W -f='${Version}' libswe-dev)"
swe_flags=(-O2 -Wall -ffp-contract=off)
swe_key="$(printf '%s\n' "$swe_version" "$(emcc --version | head -1)" "${swe_flags[@]}" |
    sha256sum | cut -c1-12)"
swe_cache="${TOHLU_WEB_SWE_CACHE:-$out/cache}"
swe_prefix="$swe_cache/swe-${swe_version%%-*}-$swe_key"
if [[ ! -f "$swe_prefix/.whole" ]]; then
    work="$swe_cache/work-swe-$swe_key"
    rm -rf "$work" "$swe_prefix"
    mkdir -p "$work/objects" "$swe_prefix/include" "$swe_prefix/lib" "$swe_prefix/share" "$swe_prefix/src"
    # The archive the host's libswe-dev came from, as a source entry, when
    # apt has none for it yet (as scripts/windows.sh adds one for Qt).
    line="$(apt-cache policy libswe-dev | awk '/^ +[0-9]+ (http|https|file):/ {print $2, $3; exit}')"
    uri="${line%% *}" suite="${line#* }"
    suite="${suite%%/*}"
    if [[ -n "$uri" && -n "$suite" ]] &&
        ! apt-get indextargets --format '$(CREATED_BY) $(SITE) $(RELEASE)' 2>/dev/null |
        grep -q "^Sources $uri/\? $suite\$"; then
        say "adding a deb-src entry for $uri $suite"
        sudo=""
        [[ "$(id -u)" == 0 ]] || sudo="sudo"
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$uri" "$suite" | $sudo tee /etc/apt/sources.list.d/tohlu-swe-source.sources >/dev/null
        source "$root/scripts/apt.sh"
        apt_get update -qq
    fi
    say "fetching Debian's source of Swiss Ephemeris $swe_version"
    if ! (cd "$work" && apt-get source -qq --download-only --tar-only "libswe=$swe_version" >/dev/null); then
        echo "web: cannot fetch Debian's source of libswe $swe_version (no deb-src entry for" \
            "the archive it came from?)" >&2
        exit 1
    fi
    tar -xzf "$work"/libswe_*.orig.tar.gz -C "$work"
    src="$(find "$work" -maxdepth 2 -name swephexp.h -printf '%h\n' | head -1)"
    [[ -n "$src" ]] || { echo "web: no swephexp.h in Swiss Ephemeris' source" >&2; exit 1; }
    say "building Swiss Ephemeris with emscripten"
    for file in swedate swehouse swejpl swemmoon swemplan sweph swephlib swecl swehel; do
        emcc "${swe_flags[@]}" -c "$src/$file.c" -o "$work/objects/$file.o" \
            2>>"$work/build.log" || { cat "$work/build.log" >&2; exit 1; }
    done
    emar rcsD "$swe_prefix/lib/libswe.a" "$work"/objects/*.o
    cp "$src"/swephexp.h "$src"/sweodef.h "$swe_prefix/include/"
    # The licences, and the source the page's module was built from, which
    # the page serves beside its own (the AGPL asks for it).
    cp "$src/LICENSE" "$src/agpl-3.0.txt" "$swe_prefix/share/"
    cp "$work"/libswe_*.orig.tar.gz "$swe_prefix/src/"
    touch "$swe_prefix/.whole"
    rm -rf "$work"
    say "Swiss Ephemeris built: $swe_prefix"
fi

# --- the modules ---------------------------------------------------------------

if [[ ! -f "$out/wasm/build.ninja" ]] ||
    ! grep -q "^TOHLU_WEB_SWE:PATH=$swe_prefix\$" "$out/wasm/CMakeCache.txt"; then
    emcmake cmake -S "$root/web" -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DTOHLU_WEB_SWE:PATH="$swe_prefix" >/dev/null
fi
cmake --build "$out/wasm" --parallel "${TOHLU_WEB_JOBS:-4}"

# --- the page ------------------------------------------------------------------

rm -rf "$site.partial"
mkdir -p "$site.partial"
# The version, from the one place it is set.
version="$(sed -n 's/^project(Tohlu VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[[ -n "$version" ]] || { echo "web: no version in CMakeLists.txt" >&2; exit 1; }
# The ephemeris files the almanac reads (Debian's swe-basic-data), cut into
# parts that the sight's worker fetches as the library reaches them: 16 KiB
# of the planets' and the Moon's files, the star catalogue whole (the
# library reads all of it).
ephe=/usr/share/libswe/ephe
mkdir -p "$site.partial/ephe"
for name in sepl_18.se1 semo_18.se1 sefstars.txt; do
    [[ -f "$ephe/$name" ]] || { echo "web: no $ephe/$name (package swe-basic-data)" >&2; exit 1; }
    part=16384
    [[ "$name" == *.txt ]] && part="$(stat -c %s "$ephe/$name")"
    split -b "$part" -a 4 -d "$ephe/$name" "$site.partial/ephe/$name."
done
# The files checked whole by the core (a damaged one stops the build here),
# the bodies of the sight's list and the dates the files cover, as the core
# reads them from these files, written into the page, and the core's
# checksum of each part, which the worker checks each part it fetches by.
facts="$(node "$root/web/almanac_facts.cjs" "$out/wasm/tohlu-sight.js" "$ephe" "$site.partial/ephe" \
    sepl_18.se1 semo_18.se1 sefstars.txt)"
FACTS="$facts" node -e '
    const fs = require("node:fs");
    const files = JSON.stringify(JSON.parse(process.env.FACTS).files);
    process.stdout.write(fs.readFileSync(0, "utf8").replace("@EPHE_FILES@", () => files));
' <"$root/web/sight_worker.js.in" >"$site.partial/sight_worker.js"
FACTS="$facts" VERSION="$version" node -e '
    const fs = require("node:fs");
    const {bodies, range} = JSON.parse(process.env.FACTS);
    const escape = (s) => s.replace(/&/g, "&amp;").replace(/</g, "&lt;");
    const options = bodies.map((b) => `<option data-kind="${b.kind}">${escape(b.name)}</option>`).join("");
    process.stdout.write(fs.readFileSync(0, "utf8")
        .replaceAll("@TOHLU_VERSION@", process.env.VERSION)
        .replace("@BODY_OPTIONS@", options)
        .replaceAll("@ALMANAC_FIRST@", range.first).replaceAll("@ALMANAC_LAST@", range.last));
' <"$root/web/index.html" >"$site.partial/index.html"
# The guide, the desktop program's own, as a page of the site.
cmark-gfm -e table --to html "$root/docs/guide.md" >"$out/guide-body.html"
GUIDE="$out/guide-body.html" VERSION="$version" node -e '
    const fs = require("node:fs");
    process.stdout.write(fs.readFileSync(0, "utf8").replace("@GUIDE@", fs.readFileSync(process.env.GUIDE, "utf8"))
        .replaceAll("@TOHLU_VERSION@", process.env.VERSION));
' <"$root/web/guide.html.in" >"$site.partial/guide.html"
# The complete source of what the page runs, as the AGPL asks of a page that
# links Swiss Ephemeris: Tohlu's files the build reads, packed the same way
# every time, and Debian's Swiss Ephemeris tarball the module was built from.
mkdir -p "$site.partial/source"
source_tar="tohlu-$version-web-source.tar.gz"
stamp="$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)"
(cd "$root" && tar --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner \
    --transform "s|^|tohlu-$version/|" -cf - \
    LICENSE README.md CMakeLists.txt web surface reduction worksheet almanac altitude sight plot slips \
    docs/guide.md scripts/web.sh scripts/web-packages.txt scripts/install_packages.sh \
    scripts/web_serve.mjs bench/web_bench.mjs tests/web/browser.mjs tests/web/page.test.mjs \
    tests/web/sight.test.mjs tests/web/site.test.mjs tests/web/charconv_floating_test.cpp \
    tests/web/package.json tests/web/package-lock.json \
    dist/icons/hicolor/scalable/apps/tohlu.svg dist/icons/hicolor/256x256/apps/tohlu.png) |
    gzip -9n >"$site.partial/source/$source_tar"
swe_tar="$(cd "$swe_prefix/src" && ls libswe_*.orig.tar.gz)"
cp "$swe_prefix/src/$swe_tar" "$site.partial/source/"
cp "$root/LICENSE" "$site.partial/source/COPYING-GPL-3.0.txt"
cp "$swe_prefix/share/agpl-3.0.txt" "$site.partial/source/agpl-3.0.txt"
cp "$swe_prefix/share/LICENSE" "$site.partial/source/swisseph-LICENSE.txt"
kib() { echo "$(( ($(stat -c %s "$1") + 1023) / 1024 )) KiB"; }
sed -e "s/@TOHLU_VERSION@/$version/g" -e "s/@SWE_VERSION@/${swe_version%%-*}/" \
    -e "s/@SOURCE_TAR@/$source_tar/g" -e "s/@SWE_TAR@/$swe_tar/g" \
    -e "s/@SOURCE_SIZE@/$(kib "$site.partial/source/$source_tar")/" \
    -e "s/@SWE_SIZE@/$(kib "$site.partial/source/$swe_tar")/" \
    -e "s/@EMSCRIPTEN_VERSION@/$(emcc --version | head -1 | sed 's/.* \([0-9][0-9.]*\) .*/\1/')/" \
    "$root/web/about.html.in" >"$site.partial/about.html"
cp "$root/web/tohlu.css" "$root/web/tohlu.js" \
    "$root/web/manifest.webmanifest" "$out/wasm/tohlu-core.js" "$out/wasm/tohlu-core.wasm" \
    "$out/wasm/tohlu-sight.js" "$out/wasm/tohlu-sight.wasm" \
    "$site.partial/"
cp "$root/dist/icons/hicolor/scalable/apps/tohlu.svg" "$site.partial/tohlu.svg"
cp "$root/dist/icons/hicolor/256x256/apps/tohlu.png" "$site.partial/tohlu-256.png"
# The service worker keeps every file of the page, under a version made of
# their contents; the ephemeris' parts it keeps as they are fetched.
files=(./ index.html tohlu.css tohlu.js tohlu-core.js tohlu-core.wasm manifest.webmanifest
    tohlu.svg tohlu-256.png sight_worker.js tohlu-sight.js tohlu-sight.wasm guide.html about.html)
cache="$(cd "$site.partial" && cat "${files[@]:1}" "$root/web/sw.js.in" | sha256sum | cut -c1-16)"
list="$(printf "'%s', " "${files[@]}")"
sed -e "s/@VERSION@/$cache/" -e "s|@FILES@|${list%, }|" "$root/web/sw.js.in" >"$site.partial/sw.js"
rm -rf "$site"
mv "$site.partial" "$site"
say "built $site in $((SECONDS - started)) s (Tohlu $version, cache $cache)"

# --- serving, checks and measurements ------------------------------------------

case "$what" in
    build) exit 0 ;;
    serve) exec node "$root/scripts/web_serve.mjs" "$site" "${TOHLU_WEB_PORT:-8211}" ;;
esac

# What the checks and measurements need: Chromium, and npm where the machine
# has none. A Node installed from elsewhere (such as NodeSource's, which
# brings its own npm) is used as it is: Debian's npm would have apt replace
# that Node with Debian's.
bash "$root/scripts/install_packages.sh" "$root/scripts/web-test-packages.txt"
if ! command -v npm >/dev/null; then
    say "no npm on the PATH: installing Debian's"
    bash "$root/scripts/install_packages.sh" "$root/scripts/web-npm-packages.txt"
fi

# The checks' npm packages, as the lock file pins them, in the build folder.
deps="$out/node"
mkdir -p "$deps"
if ! cmp -s "$root/tests/web/package-lock.json" "$deps/package-lock.json" ||
    [[ ! -d "$deps/node_modules" ]]; then
    cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$deps/"
    (cd "$deps" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error)
fi
export NODE_PATH="$deps/node_modules:$NODE_PATH"
export TOHLU_WEB_SITE="$site" TOHLU_WEB_OUT="$out"
export TOHLU_SHEET="${TOHLU_SHEET:-${TOHLU_BUILD_DIR:-$root/build}/sheet/tohlu-sheet}"
export TOHLU_SIGHT_FIELD_TABLE="${TOHLU_SIGHT_FIELD_TABLE:-${TOHLU_BUILD_DIR:-$root/build}/tests/web/sight_field_table}"
if [[ "$what" == bench ]]; then
    exec node "$root/bench/web_bench.mjs"
fi
[[ -x "$TOHLU_SHEET" ]] || { echo "web: no $TOHLU_SHEET to compare with (build it first)" >&2; exit 1; }
[[ -x "$TOHLU_SIGHT_FIELD_TABLE" ]] ||
    { echo "web: no $TOHLU_SIGHT_FIELD_TABLE to compare with (build it first)" >&2; exit 1; }
exec node --test "${@:2}" "$root/tests/web/page.test.mjs" "$root/tests/web/sight.test.mjs" \
    "$root/tests/web/site.test.mjs"
