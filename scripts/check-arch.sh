#!/usr/bin/env bash
# check-arch.sh ARCH...: the game on other Debian architectures (s390x, big-endian; armhf, 32-bit; any
# other that qemu-user emulates), as Debian builds it there. In a fresh Debian 12 root (made with
# scripts/fresh-debian.sh), for each ARCH, with Debian's packages
# alone: cross-builds the game and the tests that need only Qt Test and the offscreen platform, and
# runs them with ctest through qemu-user; then cross-builds the Debian package, checks it with
# lintian, and starts the game it holds, unpacked in an empty folder, under the emulator on a virtual
# X server, where it must show its first game and no error box. Needs root, as fresh-debian.sh does,
# which asks sudo for it when a user starts it.
#
# No binfmt handler is registered, here or in the root (the kernel's table is shared by the whole
# machine): every foreign program is started through the emulator by name, and the table is checked
# to be as it was.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

usage() {
    echo "usage: $0 ARCH...   (for example: $0 s390x armhf)" >&2
    exit 2
}

binfmt_table() {
    ls -A /proc/sys/fs/binfmt_misc 2>/dev/null || true
}

# host_value ARCH VARIABLE: dpkg-architecture's VARIABLE for a build whose host is ARCH. Its warning
# that the build machine's compiler makes code for another system is the point of a cross build.
host_value() {
    dpkg-architecture -a"$1" -q"$2" 2>/dev/null
}

# The emulator's name for a Debian architecture's CPU.
qemu_cpu() {
    case $1 in
        armhf | armel) echo arm ;;
        arm64) echo aarch64 ;;
        i386) echo i386 ;;
        ppc64el) echo ppc64le ;;
        *) host_value "$1" DEB_HOST_GNU_CPU ;;
    esac
}

if [ "${1:-}" != --here ]; then
    [ $# -gt 0 ] && [[ $1 != -* ]] || usage
    before=$(binfmt_table)
    status=0
    scripts/fresh-debian.sh bookworm scripts/check-arch.sh --here "$@" || status=$?
    if [ "$(binfmt_table)" != "$before" ]; then
        echo "$0: the kernel's binfmt_misc table changed during the check" >&2
        exit 1
    fi
    exit "$status"
fi
shift
[ $# -gt 0 ] || usage

# The build machine's tools: the package's build, lintian, and the desktop the game is shown on
# (an X server, a session bus with the accessibility bus, and the AT-SPI client in scripts/shown-game.py).
krevel_install_packages "${KREVEL_PACKAGING_PACKAGES[@]}" "${KREVEL_SHOWN_PACKAGES[@]}"

repo=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for arch in "$@"; do
    started=$SECONDS
    binfmt_before=$(binfmt_table)
    triplet=$(host_value "$arch" DEB_HOST_GNU_TYPE)
    cpu=$(host_value "$arch" DEB_HOST_GNU_CPU)
    emulator=/usr/bin/qemu-$(qemu_cpu "$arch")-static
    echo "== $arch ($triplet), through $emulator"

    # The target's Qt through multiarch beside the build machine's tools.
    krevel_as_root dpkg --add-architecture "$arch"
    mapfile -t cross < <(krevel_cross_packages "$arch")
    krevel_install_packages "${cross[@]}" >/dev/null
    [ -x "$emulator" ] || {
        echo "$0: no emulator $emulator for $arch" >&2
        exit 1
    }

    # The same CTest list as natively, each test started through the emulator; the tests that need a
    # desktop (an X server, the AT-SPI bus, weston) or the linters are not looked up, as in the package.
    build=build-$arch
    krevel_configure "$build" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR="$cpu" \
        -DCMAKE_CXX_COMPILER="$triplet-g++" -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
        -DKREVEL_TEST_TOOLS=OFF -DKREVEL_BUILD_TOOLS=OFF
    krevel_build "$build"
    (cd "$build" && ctest --output-on-failure --parallel "$(nproc)")
    echo "== $arch: the tests passed under the emulator ($((SECONDS - started)) s so far)"

    # The package as a cross-building daemon makes it: what runs at build time is built for this machine.
    source=$work/$arch/krevel
    krevel_copy_source "$source"
    krevel_apt_get -qq build-dep --host-architecture "$arch" --build-profiles=cross,nocheck "$source" >/dev/null
    DEB_BUILD_OPTIONS=nocheck krevel_build_package "$source" "$work/$arch/build.log" --host-arch "$arch" -Pcross,nocheck
    changes=$(ls "$work/$arch"/krevel_*_"$arch".changes)
    deb=$(ls "$work/$arch"/krevel_*_"$arch".deb)
    # With test_package's settings; as the native package, it may carry no tag at all, down to the
    # experimental ones (a 32-bit build without large-file support is one).
    lintian --display-info --pedantic --display-experimental \
        --fail-on error,warning,info,pedantic,experimental "$changes"
    echo "== $arch: the package cross-builds and lintian passes it"

    # The packaged game, unpacked and started from an empty folder: it finds its pictures by itself.
    # Under qemu-user, Qt's X11 shared-memory images cannot pass their file descriptor.
    unpacked=$work/$arch/unpacked
    dpkg-deb -x "$deb" "$unpacked"
    # Qt wants a runtime folder of the game's own, which only its user may enter.
    mkdir "$work/$arch/empty"
    runtime=$(mktemp -d "$work/$arch/runtime.XXXXXX")
    (cd "$work/$arch/empty" && QT_XCB_NO_MITSHM=1 krevel_on_private_desktop "$runtime" \
        "$repo/scripts/shown-game.py" "$emulator" "$unpacked/usr/games/Krevel")

    if [ "$(binfmt_table)" != "$binfmt_before" ]; then
        echo "$0: the binfmt_misc table changed while $arch was checked" >&2
        exit 1
    fi
    echo "== $arch: done in $((SECONDS - started)) s"
done
