#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench.sh: installs what is missing, builds optimised and runs the benchmarks: the scan
# engine, start-up with a large settings file, finding scale bars, "Start scan" in the window,
# the grab and following the map live (on virtual X servers of their own).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test bench
scripts/build.sh --preset bench
build-bench/bench/scan_bench "$@"
build-bench/bench/startup_bench
QT_QPA_PLATFORM=offscreen build-bench/bench/scalebar_bench
XVFB_SCREEN=3900x2200x24 tests/support/with-xserver.sh bare build-bench/bench/window_scan_bench
for session in bare openbox openbox-xcompmgr; do
    echo "=== the grab, $session"
    XVFB_SCREEN=1920x1080x24 tests/support/with-xserver.sh "$session" build-bench/bench/grab_bench
done
for session in openbox openbox-xcompmgr; do
    echo "=== following the map live, $session"
    XVFB_SCREEN=1920x1080x24 tests/support/with-xserver.sh "$session" build-bench/bench/live_bench
done
