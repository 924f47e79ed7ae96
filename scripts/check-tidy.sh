#!/usr/bin/env bash
# Runs clang-tidy with the repo's .clang-tidy over every one of our sources that the build in $1
# compiles: check-tidy.sh BUILD [CLANG_TIDY], with the clang-tidy the configure found, or the one on PATH.
set -euo pipefail
build=$(cd "$1" && pwd)
clang_tidy=${2:-clang-tidy}
cd "$(dirname "$0")/.."
top=$PWD
# The build's own compile commands name what it compiles; what the build generates (moc, resources)
# is not ours to lint.
mapfile -t files < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" |
    sed -n "s|^$top/||p" | grep -E '^(game|tests|bench|tools|pictures)/|^Krevel\.cpp$' | LC_ALL=C sort -u)
[ ${#files[@]} -gt 0 ] || {
    echo "no sources of ours in $build/compile_commands.json" >&2
    exit 1
}
# Its count of the warnings it left out of our headers is noise; every other line it writes is shown.
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 1 "$clang_tidy" --quiet -p "$build" 2> >(
    grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2)
echo "clang-tidy clean: ${#files[@]} files"
