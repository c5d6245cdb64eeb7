#!/bin/bash
# bench.sh: installs what is missing, builds optimised and runs the scan benchmarks (the
# window benchmark on a virtual X server).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test bench
scripts/build.sh --preset bench
build-bench/bench/scan_bench "$@"
XVFB_SCREEN=2560x1440x24 tests/support/with-xserver.sh bare build-bench/bench/window_scan_bench
