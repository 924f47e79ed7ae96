# Shared by run.sh and test.sh: installs the packages the project needs and builds it.

# Debian packages that building and playing the game needs, and those only the tests need.
KREVEL_GAME_PACKAGES=(cmake make g++ qt6-base-dev fonts-dejavu-core)
KREVEL_TEST_PACKAGES=(libx11-dev xvfb xauth fonts-liberation
    appstream dpkg-dev clang-format clang-tidy desktop-file-utils
    pkg-config libatspi2.0-dev libxtst-dev at-spi2-core dbus-daemon
    build-essential debhelper lintian weston qt6-wayland groff-base)

# krevel_install_packages PACKAGES...: installs those of them that are missing.
krevel_install_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# krevel_configure DIR [cmake options...]: configures DIR the first time; later only sets the options
# given, so that a build folder made before an option existed gets it too.
krevel_configure() {
    local dir=$1
    shift
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKREVEL_WERROR=ON "$@"
    elif [ $# -gt 0 ]; then
        cmake -S . -B "$dir" "$@" >/dev/null
    fi
}

# krevel_build DIR [targets...]: builds what changed in DIR, all of it or only the targets named.
krevel_build() {
    local dir=$1 targets=()
    shift
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
}
