#!/usr/bin/env bash
# Installs what is missing, builds the game in build-game/ and starts it beside its pictures.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
krevel_install_packages "${KREVEL_GAME_PACKAGES[@]}"
# The game alone, in a folder of its own: no test's package is needed, and a test that fails to
# build never stops a player.
krevel_configure build-game -DBUILD_TESTING=OFF
krevel_build build-game Krevel
cd pictures
exec ../build-game/Krevel
