#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test.sh: installs what is missing, builds and runs every check, printing each stage's time:
#  - the format of the C++ sources and shellcheck over the scripts;
#  - GCC build (warnings as errors) with every test, the screen tests on virtual X servers of
#    their own, among them Ringwacht over a map page in chromium at device scale 1 and 2, and
#    the Wayland grab through the screenshot portal in headless sway sessions;
#  - the layers of src/: no include runs upward, no two folders use each other;
#  - the Debian package made of that build: lintian, AppStream and the desktop entry clean, and
#    the program unpacked from it started on a virtual X server with a fresh home;
#  - the Windows build (MinGW-w64 against the prebuilt Qt for MinGW beside the repository, see
#    scripts/build-qt-mingw.sh) with its tests under Wine: the window tests, the grab end to end
#    and the zip a user downloads. Without the prebuilt Qt these stages are skipped with a note;
#    --windows builds Qt from source first (about 50 minutes on 2 cores) and runs them;
#  - Clang build with AddressSanitizer and UndefinedBehaviorSanitizer (warnings as errors)
#    running the window and unit tests and each fuzz target for 20 s, its compile commands
#    serving clang-tidy.
set -euo pipefail
cd "$(dirname "$0")/.."
windows=auto
if [ "${1:-}" = --windows ]; then
    windows=yes
fi

started=$(date +%s)
stage() {
    local name=$1 t0
    shift
    t0=$(date +%s)
    echo "=== $name"
    "$@"
    echo "=== $name: $(($(date +%s) - t0)) s"
}

stage "packages" scripts/install-deps.sh build test package windows wayland lint
stage "format" scripts/check-format.sh
stage "layers" scripts/check-layers.sh
stage "shellcheck" shellcheck -x scripts/*.sh scripts/lib/*.sh scripts/scalebar/*.sh scripts/accuracy/*.sh tests/support/*.sh tests/e2e/*.sh .ci/run
stage "GCC build" scripts/build.sh --preset dev
stage "GCC tests" ctest --preset dev
stage "Debian package" scripts/package-deb.sh
stage "Debian package test" tests/support/with-xserver.sh openbox tests/e2e/debian-package.sh \
    "$(scripts/package-deb.sh --path)"
if [ "$windows" = yes ] || scripts/build-qt-mingw.sh --available >/dev/null; then
    stage "Qt for Windows" scripts/build-qt-mingw.sh
    RINGWACHT_QT_MINGW=$(scripts/build-qt-mingw.sh)
    stage "Tesseract for Windows" scripts/build-tesseract-mingw.sh
    RINGWACHT_TESSERACT_MINGW=$(scripts/build-tesseract-mingw.sh)
    export RINGWACHT_QT_MINGW RINGWACHT_TESSERACT_MINGW
    stage "Windows build" scripts/build.sh --preset windows
    stage "Windows tests under Wine" scripts/test-windows.sh
else
    echo "=== Windows build and tests skipped: no prebuilt Qt for MinGW beside the repository" \
        "(../shared/toolchains/). Run scripts/test.sh --windows to build Qt from source" \
        "(about 50 minutes) and run them."
fi
stage "Clang ASan+UBSan build" scripts/build.sh --preset asan
stage "Clang ASan+UBSan tests" ctest --preset asan
stage "fuzz smoke" scripts/fuzz.sh 20
stage "clang-tidy" scripts/check-tidy.sh build-asan
echo "=== all checks passed in $(($(date +%s) - started)) s"
