#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build.sh [--preset NAME | cmake options]: configures and builds. With a preset (see
# CMakePresets.json) into that preset's folder, otherwise into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--preset" ]; then
    cmake --preset "$2" >/dev/null
    cmake --build --preset "$2"
else
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build build
fi
