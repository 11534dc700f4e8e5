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
#                            build/sheet/tohlu-sheet);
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

# --- the module --------------------------------------------------------------

started=$SECONDS
if [[ ! -f "$out/wasm/build.ninja" ]]; then
    emcmake cmake -S "$root/web" -B "$out/wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$out/wasm" --parallel "${TOHLU_WEB_JOBS:-4}"

# --- the page ------------------------------------------------------------------

rm -rf "$site.partial"
mkdir -p "$site.partial"
# The version, from the one place it is set.
version="$(sed -n 's/^project(Tohlu VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
[[ -n "$version" ]] || { echo "web: no version in CMakeLists.txt" >&2; exit 1; }
sed "s/@TOHLU_VERSION@/$version/" "$root/web/index.html" >"$site.partial/index.html"
cp "$root/web/tohlu.css" "$root/web/tohlu.js" \
    "$root/web/manifest.webmanifest" "$out/wasm/tohlu-core.js" "$out/wasm/tohlu-core.wasm" \
    "$site.partial/"
cp "$root/dist/icons/hicolor/scalable/apps/tohlu.svg" "$site.partial/tohlu.svg"
cp "$root/dist/icons/hicolor/256x256/apps/tohlu.png" "$site.partial/tohlu-256.png"
# The service worker keeps every file of the page, under a version made of
# their contents.
files=(./ index.html tohlu.css tohlu.js tohlu-core.js tohlu-core.wasm manifest.webmanifest
    tohlu.svg tohlu-256.png)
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
if [[ "$what" == bench ]]; then
    exec node "$root/bench/web_bench.mjs"
fi
[[ -x "$TOHLU_SHEET" ]] || { echo "web: no $TOHLU_SHEET to compare with (build it first)" >&2; exit 1; }
exec node --test "${@:2}" "$root/tests/web/page.test.mjs"
