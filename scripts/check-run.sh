#!/usr/bin/env bash
# Checks ./run.sh as a player meets it: installs an X server, then runs ./run.sh on it and requires
# the game it builds to be up and running. Meant for a fresh root: scripts/fresh-debian.sh SUITE scripts/check-run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh
krevel_install_packages xvfb xauth

log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The game, once run.sh has built it and exec'd into it, is the same process; it is ended here.
xvfb-run -a bash -c '
    log=$1
    ./run.sh >"$log" 2>&1 &
    game=$!
    until [[ $(readlink "/proc/$game/exe" 2>/dev/null) == */build-game/Krevel ]]; do
        [ -e "/proc/$game" ] || exit 1
        sleep 1
    done
    sleep 5
    [ -e "/proc/$game" ] || exit 1
    kill "$game"
    wait "$game" || true
' _ "$log" || {
    echo "./run.sh did not start the game:" >&2
    tail -n 30 "$log" >&2
    exit 1
}
echo "./run.sh built the game and started it"
