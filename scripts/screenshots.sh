#!/usr/bin/env bash
# Remakes docs/screenshot-game.png and docs/screenshot-over.png: builds the screenshot tool and runs
# it in a private Xvfb. Usage: scripts/screenshots.sh [BUILD_DIR] (default: build).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build=${1:-build}
krevel_install_packages "${KREVEL_GAME_PACKAGES[@]}" "${KREVEL_TEST_PACKAGES[@]}"
krevel_configure "$build"
krevel_build "$build" screenshot

scratch=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# -displayfd: the server picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
[ -s "$scratch/display" ] || { echo "Xvfb named no display" >&2; exit 1; }

mkdir -p docs
runtime=$(mktemp -d "$scratch/runtime.XXXXXX")
# Fixed scale and font resolution, so the pictures do not depend on the machine that makes them.
DISPLAY=":$(head -n1 "$scratch/display")" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 QT_FONT_DPI=96 \
    XDG_RUNTIME_DIR="$runtime" \
    "$build/tools/screenshot/screenshot" pictures docs
echo "Wrote docs/screenshot-game.png and docs/screenshot-over.png"
