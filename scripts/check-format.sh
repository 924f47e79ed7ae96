#!/usr/bin/env bash
# Fails when a source file differs from what clang-format makes of it: check-format.sh [CLANG_FORMAT],
# with the clang-format the configure found, or the one on PATH.
set -euo pipefail
clang_format=${1:-clang-format}
cd "$(dirname "$0")/.."
mapfile -t files < <(source scripts/lint-files.sh)
"$clang_format" --dry-run --Werror "${files[@]}"
echo "formatting clean: ${#files[@]} files"
