#!/usr/bin/env bash
# Fails when debian/control's Build-Depends and scripts/common.sh's package lists disagree, as
# debian/control cannot read the lists itself: every package the Debian package's build needs must be
# one that ./test.sh installs (test_package builds the package there, and dpkg-buildpackage refuses
# unmet Build-Depends), and the game's packages that Debian's build-essential does not give must be
# Build-Depends, so that the package builds what ./run.sh builds.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# What build-essential gives every Debian build, which a package's Build-Depends never name.
build_essential=(make g++)

# The source stanza's Build-Depends, one a line, alternatives joined by "|": its continuation lines
# joined, versions, architectures, build profiles and multiarch qualifiers dropped.
mapfile -t build_depends < <(awk '
    /^$/ { exit }
    /^[^ \t]/ { field = tolower($0); sub(/:.*/, "", field); reading = field == "build-depends" }
    reading { line = $0; if (/^[^ \t]/) sub(/^[^:]*:/, "", line); print line }
' debian/control | tr ',' '\n' | sed -E 's/\([^)]*\)|\[[^]]*\]|<[^>]*>//g; s/:[a-z]+//g; s/[[:space:]]//g' |
    sed '/^$/d' | LC_ALL=C sort -u)
[ ${#build_depends[@]} -gt 0 ] || {
    echo "$0: debian/control names no Build-Depends" >&2
    exit 1
}

status=0
installed=" ${KREVEL_GAME_PACKAGES[*]} ${KREVEL_TEST_PACKAGES[*]} "
for depends in "${build_depends[@]}"; do
    met=false
    for package in ${depends//|/ }; do
        # debhelper-compat is a level of debhelper that the package's build asks for.
        [ "$package" = debhelper-compat ] && package=debhelper
        [[ $installed == *" $package "* ]] && met=true
    done
    $met || {
        echo "Build-Depends names $depends, which no list of scripts/common.sh that ./test.sh installs holds" >&2
        status=1
    }
done
named=" ${build_depends[*]//|/ } "
for package in "${KREVEL_GAME_PACKAGES[@]}"; do
    [[ " ${build_essential[*]} " == *" $package "* ]] && continue
    [[ $named == *" $package "* ]] || {
        echo "KREVEL_GAME_PACKAGES holds $package, which debian/control's Build-Depends lack" >&2
        status=1
    }
done
[ "$status" -ne 0 ] || echo "debian/control's Build-Depends agree with scripts/common.sh: ${build_depends[*]}"
exit "$status"
