#!/usr/bin/env bash
# Checks the Debian package as Debian builds and tests it: with only its Build-Depends installed,
# dpkg-buildpackage builds it and runs the build-time tests, skips them under nocheck, and the
# autopkgtest passes on the built package with the null runner. Meant for a fresh root, before
# anything else is installed there: scripts/fresh-debian.sh SUITE scripts/check-package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# The package is built in copies: dpkg-buildpackage writes into its source and beside it.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
krevel_copy_source "$work/nocheck"
krevel_copy_source "$work/check"

krevel_apt_get -qq update
# Under nocheck the Build-Depends marked <!nocheck> are left out, and no test is built or run.
krevel_apt_get build-dep --build-profiles=nocheck "$work/nocheck"
DEB_BUILD_OPTIONS=nocheck krevel_build_package "$work/nocheck" "$work/nocheck.log" --build-profiles=nocheck
if grep -E 'tests passed|tests failed|Test +#' "$work/nocheck.log"; then
    echo "the nocheck build ran tests" >&2
    exit 1
fi

# The whole package: its tests run at build time, and their summary is in the log.
krevel_apt_get build-dep "$work/check"
krevel_build_package "$work/check" "$work/check.log"
grep -E '^ *[0-9]+/[0-9]+ Test +#|tests passed|Total Test time' "$work/check.log"
grep -q '100% tests passed' "$work/check.log"
# Those that need Qt Test and the offscreen platform alone: no tool the others need was looked up.
if grep -E 'Test +#[0-9]+: (test_executable|test_screen_reader|test_wayland|test_install|test_package|format|clang_tidy) ' \
    "$work/check.log"; then
    echo "the package's build ran a test that needs more than Qt Test" >&2
    exit 1
fi
cache=$(ls "$work"/check/obj-*/CMakeCache.txt)
grep -qx 'BUILD_TESTING:BOOL=ON' "$cache"
grep -qx 'KREVEL_TEST_TOOLS:STRING=OFF' "$cache"
grep -qx 'KREVEL_BUILD_TOOLS:BOOL=OFF' "$cache"
# Qt's features (QT_FEATURE_*) describe the installed Qt, not a lookup.
if grep -vE '^(//|#|QT_FEATURE_)' "$cache" | grep -iE '^[^:]*(atspi|x11|xtst|glib|gobject|xvfb|weston|lintian|appstream|clang)[^:]*:'; then
    echo "the package's configure looked up the tools of tests it does not run" >&2
    exit 1
fi

# The installed package, tested as Debian's CI tests it.
krevel_install_packages autopkgtest
deb=$(ls "$work"/krevel_*.deb)
status=0
(cd "$work/check" && krevel_as_root autopkgtest "$deb" ./ -- null) || status=$?
# What runs after in the same root finds no installed game.
krevel_apt_get purge krevel >/dev/null
[ "$status" -eq 0 ] || {
    echo "autopkgtest failed with $status" >&2
    exit 1
}
echo "the package builds with its tests, without them under nocheck, and passes its autopkgtest"
