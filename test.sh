#!/usr/bin/env bash
# Installs what is missing, builds in build/ and runs the whole test suite with CTest.
# With --sanitize: the same in build-sanitize/ under AddressSanitizer, UBSan and LeakSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh

build=build
# Every test there is: a tool a test needs that is missing fails the configure instead of leaving it out;
# and a warning is an error, in a folder configured otherwise before too.
options=(-DKREVEL_TEST_TOOLS=REQUIRED -DKREVEL_WERROR=ON)
case "${1:-}" in
    "") ;;
    --sanitize)
        build=build-sanitize
        options+=(-DKREVEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
        export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1
        export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
        export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
        ;;
    *)
        echo "usage: $0 [--sanitize]" >&2
        exit 2
        ;;
esac

krevel_install_packages "${KREVEL_GAME_PACKAGES[@]}" "${KREVEL_TEST_PACKAGES[@]}"
krevel_configure "$build" "${options[@]}"
krevel_build "$build"
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
