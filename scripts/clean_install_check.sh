#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian package into a fresh minimal Debian 12 (debootstrap, as
# root) the way a careful user does, with --no-install-recommends, starts the
# installed Tohlu there on a virtual X server and compares a picture of its
# screen with the same picture of the build tree's Tohlu on this machine. A
# font the package fails to pull in shows as clipped or reflowed captions
# ("lear except D"), so any pixel that differs fails the check.
#
#   scripts/clean_install_check.sh BUILD/tohlu_1.00_amd64.deb [BUILD]
#
# BUILD (default: the .deb's folder) holds the app/Tohlu to compare with.
# The base system is kept in $CLEAN_ROOT (default /tmp/tohlu-clean-root) and
# reused while it is intact; each run installs into a throwaway overlay on
# it, so runs never see each other's packages. Downloaded packages are kept
# beside it. TOHLU_CLEAN_REMOVE="fonts-wine" removes packages after the
# install, to show the check catches a missing font. Pictures of a failed
# run are left in $TOHLU_CLEAN_OUT (default /tmp/tohlu-clean-check).
set -euo pipefail
[[ $# == 1 || $# == 2 ]] || { echo "usage: $0 TOHLU.deb [BUILD_DIR]" >&2; exit 2; }
[[ "$(id -u)" == 0 ]] || { echo "clean-install check: needs root (debootstrap, chroot, mount)" >&2; exit 2; }
deb="$(realpath "$1")"
build="$(realpath "${2:-$(dirname "$deb")}")"
root="${CLEAN_ROOT:-/tmp/tohlu-clean-root}"
cache="$root.apt"
out="${TOHLU_CLEAN_OUT:-/tmp/tohlu-clean-check}"
stamp=".tohlu-base-complete"
for tool in debootstrap xvfb-run xwd python3; do
    command -v "$tool" >/dev/null || { echo "clean-install check: $tool missing (scripts/packages.txt)" >&2; exit 2; }
done
[[ -x "$build/app/Tohlu" ]] || { echo "clean-install check: no $build/app/Tohlu to compare with" >&2; exit 2; }
started=$SECONDS

# One picture of the whole screen once Tohlu has painted and is still:
# PROGRAM OUT.xwd. Defined once and sent into the chroot, so both sides take
# it the same way. No window manager, so no frame or focus differs.
take_screenshot() {
    local program=$1 shot=$2 dir rc=0
    # status 2: no picture could be taken at all, the program not started
    dir="$(mktemp -d)" || { echo "no temporary folder for the picture (TMPDIR: ${TMPDIR:-unset})" >&2; return 2; }
    HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_RUNTIME_DIR="$dir" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
        timeout 90 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
            program=$1 dir=$2 shot=$3
            xwd -root -silent >"$dir/blank.xwd"
            "$program" & pid=$!
            prev="$dir/blank.xwd"
            for i in $(seq 60); do
                sleep 0.5
                kill -0 "$pid" 2>/dev/null || { echo "$program exited before it showed a settled window" >&2; exit 1; }
                timeout 10 xwd -root -silent >"$dir/$i.xwd"
                if ! cmp -s "$dir/blank.xwd" "$dir/$i.xwd" && cmp -s "$prev" "$dir/$i.xwd"; then
                    cp "$dir/$i.xwd" "$shot"; kill "$pid"; wait "$pid" 2>/dev/null; exit 0
                fi
                prev="$dir/$i.xwd"
            done
            echo "$program showed no settled window within 30 s" >&2; kill "$pid"; exit 1' _ "$program" "$dir" "$shot" ||
        rc=$?
    rm -rf "$dir"
    return $rc
}

# The base system: reused only when debootstrap finished and dpkg is sound.
base_intact() {
    [[ -f "$root/$stamp" ]] && chroot "$root" /bin/true 2>/dev/null &&
        [[ -z "$(chroot "$root" dpkg --audit 2>&1)" ]]
}
if ! base_intact; then
    echo "== clean-install check: making a minimal Debian 12 in $root"
    for dir in "$root" "$root.partial"; do
        if [[ -e "$dir" ]]; then
            # a proc left mounted by an interrupted older run: deepest first
            awk -v d="$dir/" 'index($2, d) == 1 {print $2}' /proc/mounts | sort -r | xargs -r -n1 umount || true
            if grep -q " $dir/" /proc/mounts; then
                echo "clean-install check: FAIL: $dir has mounts left, not removing it" >&2; exit 1
            fi
            rm -rf "$dir"
        fi
    done
    timeout 1200 debootstrap --variant=minbase bookworm "$root.partial" http://deb.debian.org/debian \
        >"$root.debootstrap.log" 2>&1 || {
        tail -20 "$root.debootstrap.log" >&2; echo "clean-install check: FAIL: debootstrap failed" >&2; exit 1
    }
    touch "$root.partial/$stamp"
    mv "$root.partial" "$root"
else
    echo "== clean-install check: reusing the minimal Debian 12 in $root"
fi

# This run's system: an overlay on the base, with proc and the package cache.
run="$(mktemp -d /tmp/tohlu-clean-run.XXXXXX)"
sys="$run/merged"
cleanup() {
    for mnt in "$sys/proc" "$sys/var/cache/apt/archives" "$sys/var/lib/apt/lists" "$sys"; do
        if mountpoint -q "$mnt" 2>/dev/null; then umount "$mnt" 2>/dev/null || umount -l "$mnt"; fi
    done
    rm -rf "$run"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
mkdir -p "$run"/{upper,work,merged} "$cache"/{archives/partial,lists/partial}
mount -t overlay overlay -o "lowerdir=$root,upperdir=$run/upper,workdir=$run/work" "$sys"
mount --bind "$cache/archives" "$sys/var/cache/apt/archives"
mount --bind "$cache/lists" "$sys/var/lib/apt/lists"
mount -t proc proc "$sys/proc"
cp "$deb" "$sys/tmp/"
cp /etc/resolv.conf "$sys/etc/"
# as an installed Debian 12 has it, so its libraries match this machine's
cat >"$sys/etc/apt/sources.list" <<'EOF'
deb http://deb.debian.org/debian bookworm main
deb http://deb.debian.org/debian bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
EOF

echo "== clean-install check: apt-get install --no-install-recommends ./$(basename "$deb")"
# The caller's TMPDIR is a folder of this machine, not of the chroot.
chroot "$sys" env -u TMPDIR TOHLU_DEB="/tmp/$(basename "$deb")" TOHLU_CLEAN_REMOVE="${TOHLU_CLEAN_REMOVE:-}" bash -c '
    set -euo pipefail
    export DEBIAN_FRONTEND=noninteractive
    apt_get() { timeout 900 apt-get -y -q -o Dpkg::Use-Pty=0 --no-install-recommends "$@" >>/tmp/apt.log 2>&1 ||
        { tail -30 /tmp/apt.log >&2; echo "apt-get $* failed" >&2; exit 1; }; }
    fonts() { find /usr/share/fonts /usr/local/share/fonts /usr/share/wine -type f 2>/dev/null | sort || true; }
    apt_get update
    apt_get install "$TOHLU_DEB"
    fonts >/tmp/fonts.package
    echo "fonts after installing the package: $(wc -l </tmp/fonts.package) files"
    # the X server and the screen grabber, which must bring no font of their own
    apt_get install xvfb xauth x11-apps
    fonts >/tmp/fonts.check
    if ! diff /tmp/fonts.package /tmp/fonts.check >&2; then
        echo "the check'"'"'s own tools brought fonts (above), so the picture would not show the package alone" >&2; exit 1
    fi
    if [[ -n "$TOHLU_CLEAN_REMOVE" ]]; then
        echo "removing $TOHLU_CLEAN_REMOVE on purpose"
        dpkg --force-depends --purge $TOHLU_CLEAN_REMOVE >>/tmp/apt.log 2>&1
    fi' || { echo "clean-install check: FAIL: the package did not install in a minimal Debian 12" >&2; exit 1; }
echo "== clean-install check: picture of the installed Tohlu, and of $build/app/Tohlu"
# Why no picture was taken: the program's fault, or the check's.
no_picture() {
    if (($1 == 2)); then
        echo "clean-install check: FAIL: no picture of $2 could be taken (above: why)" >&2
    else
        echo "clean-install check: FAIL: $2 showed no window (above: what it did)" >&2
    fi
    exit 1
}
rc=0
chroot "$sys" env -u TMPDIR bash -c "$(declare -f take_screenshot); take_screenshot /usr/bin/Tohlu /tmp/installed.xwd" ||
    rc=$?
((rc == 0)) || no_picture "$rc" "the installed Tohlu"
take_screenshot "$build/app/Tohlu" "$run/built.xwd" || rc=$?
((rc == 0)) || no_picture "$rc" "the build tree's Tohlu"

mkdir -p "$out"
rm -f "$out"/*.png
# Pixels compared, not files: an XWD header names the dump and may differ.
same_picture() {
    python3 - "$@" <<'EOF'
import struct, sys, zlib
def read_rgb(path):  # the screen as rows of red, green, blue bytes
    data = open(path, "rb").read()
    head = struct.unpack(">25I", data[:100])
    size, width, height, byte_order, bpp, stride, ncolors = (head[i] for i in (0, 4, 5, 7, 11, 12, 19))
    if byte_order != 0 or bpp not in (24, 32): sys.exit(f"{path}: {bpp}-bit pixels, byte order {byte_order}: not read here")
    step, start = bpp // 8, size + 12 * ncolors
    rows = []
    for y in range(height):
        line = data[start + y * stride:start + y * stride + step * width]
        rgb = bytearray(3 * width)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[2::step], line[1::step], line[0::step]
        rows.append(bytes(rgb))
    return width, height, rows
def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + row for row in rows)
    chunk = lambda kind, body: struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                          + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
installed, built, out = sys.argv[1:]
a, b = read_rgb(installed), read_rgb(built)
if a[:2] != b[:2]: sys.exit(f"screens differ in size: {a[:2]} and {b[:2]}")
width, height = a[:2]
background = b[2][0][0:3]
painted = sum(1 for row in b[2] for x in range(width) if row[3 * x:3 * x + 3] != background)
differ = [(x, y) for y, (ra, rb) in enumerate(zip(a[2], b[2])) if ra != rb
          for x in range(width) if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3]]
print(f"{width} x {height} screen: the built Tohlu paints {painted} pixels, "
      f"{len(differ)} pixels differ between the installed and the built Tohlu")
if painted < 10000: sys.exit("the build tree's picture is nearly empty: no window to compare")
if differ:
    xs, ys = [p[0] for p in differ], [p[1] for p in differ]
    print(f"the differing pixels lie within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}")
    write_png(f"{out}/installed.png", width, height, a[2])
    write_png(f"{out}/built.png", width, height, b[2])
    sys.exit(1)
EOF
}
if same_picture "$sys/tmp/installed.xwd" "$run/built.xwd" "$out"; then
    echo "clean-install check: PASS: every caption of the installed Tohlu is drawn as in the build tree ($((SECONDS - started)) s)"
else
    echo "clean-install check: FAIL: the installed Tohlu draws differently from the build tree; pictures in $out ($((SECONDS - started)) s)"
    exit 1
fi
