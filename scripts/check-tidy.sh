#!/usr/bin/env bash
# Runs clang-tidy with the repo's .clang-tidy over every source file of the build in $1.
set -euo pipefail
build=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
mapfile -t files < <(source scripts/lint-files.sh | grep '\.cpp$')
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 1 clang-tidy --quiet -p "$build" 2>/dev/null
echo "clang-tidy clean: ${#files[@]} files"
