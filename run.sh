#!/usr/bin/env bash
# Installs what is missing, builds the game in build/ and starts it beside its pictures.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/common.sh
krevel_install_packages
krevel_configure build
# The game alone: a test that fails to build never stops a player.
krevel_build build Krevel
cd pictures
exec ../build/Krevel
