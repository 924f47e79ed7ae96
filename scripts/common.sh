# Shared by the project's scripts: the Debian packages each purpose needs, the one way to install
# them, the build folders' configure and build, the package's build from a copy of the source, and
# the private desktop the game is shown on.
# shellcheck shell=bash disable=SC2034 # the lists are for the scripts that source this

# Building and playing the game. The Debian package's Build-Depends name the same, less what Debian's
# build-essential gives (make, g++) and with debhelper's compatibility level: the lint test
# package_lists (scripts/check-package-lists.sh) holds the two together.
KREVEL_GAME_PACKAGES=(cmake make g++ qt6-base-dev fonts-dejavu-core)
# Building the Debian package and checking it.
KREVEL_PACKAGING_PACKAGES=(build-essential dpkg-dev debhelper lintian)
# A virtual X server with a screen reader's side of a desktop, on which scripts/shown-game.py reads
# the game over AT-SPI.
KREVEL_SHOWN_PACKAGES=(xvfb xauth dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0)
# The tools the tests need beyond the game's: X11, AT-SPI, weston, AppStream, the linters, the package's.
KREVEL_TEST_PACKAGES=(libx11-dev xvfb xauth fonts-liberation
    appstream clang-format clang-tidy desktop-file-utils
    pkg-config libatspi2.0-dev libxtst-dev at-spi2-core dbus-daemon
    weston qt6-wayland groff-base "${KREVEL_PACKAGING_PACKAGES[@]}")

# krevel_cross_packages ARCH: the packages that cross-build the game for ARCH and run what it built,
# one a line: the build machine's tools, the target's compiler and Qt through multiarch (ARCH must
# have been added to dpkg), the emulator, and the fonts the tests need.
krevel_cross_packages() {
    printf '%s\n' cmake make qemu-user-static "crossbuild-essential-$1" "qt6-base-dev:$1" fonts-dejavu-core
}

# krevel_as_root COMMAND...: runs COMMAND as root, through sudo when not root already.
krevel_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo -- "$@"
    fi
}

# krevel_apt_get ARGS...: apt-get as root, asking nothing and leaving out what packages only recommend.
krevel_apt_get() {
    krevel_as_root env DEBIAN_FRONTEND=noninteractive apt-get -y --no-install-recommends "$@"
}

# krevel_install_packages PACKAGES...: installs those of them that are missing.
krevel_install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    krevel_apt_get update
    krevel_apt_get install "${missing[@]}"
}

# krevel_configure DIR [cmake options...]: configures DIR, the first time as RelWithDebInfo with
# warnings as errors, and sets the options given on every call, so that a build folder made before an
# option existed gets it too. A folder configured otherwise before keeps its build type and warning
# setting unless the options set them, with a line on stderr saying so: changing them unasked would
# rebuild the whole of someone's folder.
krevel_configure() {
    local dir=$1
    shift
    local defaults=(CMAKE_BUILD_TYPE=RelWithDebInfo KREVEL_WERROR=ON)
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S . -B "$dir" "${defaults[@]/#/-D}" "$@"
        return
    fi
    [ $# -eq 0 ] || cmake -S . -B "$dir" "$@" >/dev/null
    local default name value wanted option given
    for default in "${defaults[@]}"; do
        name=${default%%=*}
        given=false
        for option in "$@"; do
            [[ $option == -D${name}[:=]* ]] && given=true
        done
        $given && continue
        value=$(sed -n "s/^$name:[A-Z]*=//p" "$dir/CMakeCache.txt")
        wanted=${default#*=}
        [ "${value^^}" = "${wanted^^}" ] && continue
        echo "$dir keeps $name=${value:-(none)} from an earlier configure, not $default:" \
            "remove $dir or configure it with -D$default to change that" >&2
    done
}

# krevel_build DIR [targets...]: builds what changed in DIR, all of it or only the targets named.
krevel_build() {
    local dir=$1 targets=()
    shift
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}

# krevel_copy_source DIR: copies the source, run from its top, into DIR (made if need be) as a packager
# unpacks it: without the version control and the build folders.
krevel_copy_source() {
    mkdir -p "$1"
    tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$1"
}

# krevel_build_package DIR LOG [dpkg-buildpackage options...]: builds the binary package from the
# source in DIR, its output in LOG, and says how long it took. On a failure shows the log's tail and
# returns 1.
krevel_build_package() {
    local dir=$1 log=$2 started=$SECONDS
    shift 2
    (cd "$dir" && dpkg-buildpackage -us -uc -b "$@") >"$log" 2>&1 || {
        tail -n 60 "$log" >&2
        echo "dpkg-buildpackage${*:+ $*} failed; its log above" >&2
        return 1
    }
    echo "dpkg-buildpackage${*:+ $*}: $((SECONDS - started)) s"
}

# krevel_on_private_desktop RUNTIME COMMAND...: runs COMMAND on a virtual X server of its own with a
# session bus of its own, on which the accessibility bus can start. RUNTIME is Qt's runtime folder,
# which only this user may enter; GSettings keeps what it is told in memory.
krevel_on_private_desktop() {
    local runtime=$1
    shift
    XDG_RUNTIME_DIR=$runtime GSETTINGS_BACKEND=memory xvfb-run -a -s "-screen 0 1024x768x24" dbus-run-session -- "$@"
}
