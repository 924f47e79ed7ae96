#!/usr/bin/env bash
# Puts the game's help (game/help.md, as the game shows it on F1) into the README, between its two
# marks, in place of what stood there. Usage: scripts/readme-help.sh [BUILD_DIR] (default: build).
# test_help fails while the README's copy differs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build=${1:-build}
krevel_configure "$build"
krevel_build "$build" help_text

begin='<!-- The game'"'"'s help (game/help.md, F1 in the game), put here by scripts/readme-help.sh. -->'
end='<!-- End of the game'"'"'s help. -->'
help=$(mktemp)
trap 'rm -f "$help" "$help.readme"' EXIT
"$build/tools/help_text/help_text" >"$help"
grep -qxF -- "$begin" README.md && grep -qxF -- "$end" README.md || {
    echo "$0: the README has lost its marks for the help" >&2
    exit 1
}
awk -v begin="$begin" -v end="$end" -v help="$help" '
    $0 == begin { print; while ((getline line < help) > 0) print line; skipping = 1; next }
    $0 == end { skipping = 0 }
    !skipping { print }
' README.md >"$help.readme"
cat "$help.readme" >README.md
