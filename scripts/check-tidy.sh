#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-tidy.sh <build dir>: clang-tidy with the checked-in .clang-tidy over every tracked
# C++ source that the build compiles; any finding fails. The build must exist (its compile
# commands and generated sources are used).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: check-tidy.sh <build dir>}
mapfile -t sources < <(git ls-files 'src/*.cpp' 'tests/*.cpp' 'tools/*.cpp' 'bench/*.cpp' |
    while read -r f; do
        grep -q "\"file\": \"$PWD/$f\"" "$build/compile_commands.json" && echo "$f"
    done)
printf '%s\n' "${sources[@]}" |
    xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>&1 |
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed|^Use -header-filter|^Error while processing' |
    tee "$build/clang-tidy.log" || true
if grep -q -E '(warning|error):' "$build/clang-tidy.log"; then
    echo "clang-tidy: findings above" >&2
    exit 1
fi
echo "clang-tidy: ${#sources[@]} files clean"
