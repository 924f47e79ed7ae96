#!/usr/bin/env bash
# Checks ./run.sh as a player meets it: installs an X server and a screen reader's side of a desktop,
# then runs ./run.sh there; the game it builds must come up with its first game dealt and no error
# box, as scripts/shown-game.py reads it over AT-SPI. Meant for a fresh root:
# scripts/fresh-debian.sh SUITE scripts/check-run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
krevel_install_packages "${KREVEL_SHOWN_PACKAGES[@]}"

log=$(mktemp)
runtime=$(mktemp -d)
trap 'rm -rf "$log" "$runtime"' EXIT
# run.sh installs what the game needs, builds it and execs into it, so the game is the process that
# shown-game.py started; its time includes the build. The game is ended afterwards.
krevel_on_private_desktop "$runtime" scripts/shown-game.py --within 1800 ./run.sh >"$log" 2>&1 || {
    echo "./run.sh did not start the game:" >&2
    tail -n 30 "$log" >&2
    exit 1
}
echo "./run.sh built the game and started it: $(grep '^shown-game:' "$log")"
