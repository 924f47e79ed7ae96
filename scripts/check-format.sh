#!/usr/bin/env bash
# Fails when a source file differs from what clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(source scripts/lint-files.sh)
clang-format --dry-run --Werror "${files[@]}"
echo "formatting clean: ${#files[@]} files"
