#!/bin/bash
# test.sh: installs what is missing, builds with warnings as errors and runs every test
# (the screen tests on virtual X servers of their own).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh build test
scripts/build.sh -DRINGWACHT_WERROR=ON -DRINGWACHT_TESTS=ON
cd build
ctest --output-on-failure -j2
